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

int ActWithRight(db::Connection& Db, int GroupID, int Right)
{
    PeopleFixture people(Db);
    const int person = people.AddPerson({.LastName = QStringLiteral("Right holder")});
    people.AddToGroup(GroupID, person);
    Db.ExecSQL(QStringLiteral("insert or ignore into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, :p)"),
               {GroupID, Right});
    Db.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :p1"), {person});
    return person;
}

} // namespace orvotest
