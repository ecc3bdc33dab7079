#pragma once
// Whom a test's session acts for, as the engine's rights checks see it.
#include <QList>

namespace db {
class Connection;
}

namespace orvotest {

// The connection acts for a new person in the administrators' group, who
// holds every right; he has no log-in, so the lists of users stay as the test
// builds them. Returns his ID.
int ActAsAdministrator(db::Connection& Db);

// The person gains the rights through a group of his own, as an administrator
// gives a user the commands he works with.
void GrantRights(db::Connection& Db, int ContactID, const QList<int>& Rights);

// The connection acts for the person.
void ActAs(db::Connection& Db, int ContactID);

// The connection acts for a new person who holds the rights (and no other),
// as a user of the windows behind them. Returns his ID.
int ActWithRights(db::Connection& Db, const QList<int>& Rights);

// The connection acts for a new person in the group GroupID, which gains the
// right (for tests that keep groups of their own only). Returns his ID.
int ActWithRight(db::Connection& Db, int GroupID, int Right);

} // namespace orvotest
