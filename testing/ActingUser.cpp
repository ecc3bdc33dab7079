/*
 * Builds persons and groups with the rights a test needs and sets the person for whom a connection
 * acts. Rights hang on groups and not on persons, so each route puts the person in a group;
 * ActAs() then names him to the database for that one connection.
 */
#include "ActingUser.h"
#include "PeopleFixture.h"
#include "platform/data/Connection.h"
#include <QStringList>

namespace orvotest {

int ActAsAdministrator(db::Connection& Db)
{
    constexpr int AdministratorsGroup = 1;
    PeopleFixture people(Db);
    const int admin = people.AddPerson({.LastName = QStringLiteral("Administrator")});
    people.AddToGroup(AdministratorsGroup, admin);
    ActAs(Db, admin);
    return admin;
}

void GrantRights(db::Connection& Db, int ContactID, const QList<int>& Rights)
{
    QStringList names;
    for (const int right : Rights)
        names << QString::number(right);
    PeopleFixture people(Db);
    // The name carries the rights and the person, so rights 160 and 161 for person 12 give "Rights
    // 160 161 of 12".
    const int group = people.AddGroup(QStringLiteral("Rights %1 of %2").arg(names.join(QLatin1Char(' '))).arg(ContactID), 0, {ContactID});
    for (const int right : Rights)
        Db.ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, :p)"), {group, right});
}

void ActAs(db::Connection& Db, int ContactID)
{
    Db.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :p1"), {ContactID});
}

int ActWithRights(db::Connection& Db, const QList<int>& Rights)
{
    PeopleFixture people(Db);
    const int person = people.AddPerson({.LastName = QStringLiteral("Rights holder")});
    GrantRights(Db, person, Rights);
    ActAs(Db, person);
    return person;
}

int ActWithRight(db::Connection& Db, int GroupID, int Right)
{
    PeopleFixture people(Db);
    const int person = people.AddPerson({.LastName = QStringLiteral("Right holder")});
    people.AddToGroup(GroupID, person);
    // The group may hold the right already, for instance from an earlier call, and the insert then
    // changes nothing.
    Db.ExecSQL(QStringLiteral("insert or ignore into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, :p)"),
               {GroupID, Right});
    Db.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :p1"), {person});
    return person;
}

} // namespace orvotest
