#include "ActingUser.h"
#include "PeopleFixture.h"
#include "platform/data/Connection.h"

namespace orvotest {

int ActAsAdministrator(db::Connection& Db)
{
    constexpr int AdministratorsGroup = 1;
    PeopleFixture people(Db);
    const int admin = people.AddPerson({.LastName = QStringLiteral("Administrator")});
    people.AddToGroup(AdministratorsGroup, admin);
    Db.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :p1"), {admin});
    return admin;
}

} // namespace orvotest
