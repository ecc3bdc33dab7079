#pragma once
// The first administrator of a fresh installation: a person with a log-in
// name in the administrators' group (view permission 0). The password is the
// log-in service's; the caller stores it there for the returned contact ID.
#include <QString>

namespace db { class Connection; }

// True when some person has a log-in name.
bool HasAnyUser(db::Connection& Connection);
// EOrvoException for a log-in name that is empty or holds anything but
// letters, digits and . _ - @ (at most 50 characters, starting with a letter
// or digit); the server refuses once any user exists. Returns the contact ID.
int CreateFirstAdministrator(db::Connection& Connection, const QString& loginName);
// The contact ID of the person with that log-in name, -1 when there is none.
int ContactIDForLogin(db::Connection& Connection, const QString& loginName);
// The check above, without the database.
bool IsValidFirstAdministratorLogin(const QString& loginName);

// The first administrator's password follows the system's password rules
// (fn::CheckPassword): 8 to 128 characters, at least two digits and two other
// characters, and the confirmation equal to it. Empty text when it passes,
// else the rule's own message.
inline constexpr int FirstAdministratorPasswordType = 3;
inline constexpr int FirstAdministratorPasswordMinLength = 8;
inline constexpr int FirstAdministratorPasswordMaxLength = 128;
QString FirstAdministratorPasswordProblem(const QString& password, const QString& confirmation);
