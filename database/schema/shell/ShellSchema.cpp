// Tables: dbo.ViewPermission (the security IDs), dbo.GroupContactControl (user
// groups), dbo.GroupContactControlContact (group members), dbo.GroupViewPermission
// (the permissions a group holds), dbo.UserGrouping (ways of dividing users into
// groups), dbo.Department and dbo.DeptContact (the groups and members of the
// departments grouping), dbo.ViewPermContact and dbo.ViewPermCust (which other
// users' customers, all or chosen ones, a user may see).
#include "database/procedures/shell/ShellDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterShellSchema()
{
    const QString module = QStringLiteral("shell");
    dbengine::RegisterSchemaScript(module, QStringLiteral("permissions"), QStringLiteral(R"(
        CREATE TABLE ViewPermission (
            ViewPermissionID INTEGER PRIMARY KEY,
            Description NVARCHAR(255) NOT NULL DEFAULT '',
            TestDatabaseOnly BIT NOT NULL DEFAULT 0
        );
        CREATE TABLE GroupContactControl (
            GroupID INTEGER PRIMARY KEY,
            Description NVARCHAR(100) NOT NULL DEFAULT '',
            EMailAddr NVARCHAR(255)
        );
        CREATE TABLE GroupContactControlContact (
            GroupID INT NOT NULL REFERENCES GroupContactControl (GroupID) ON DELETE CASCADE,
            ContactID INT NOT NULL,
            PRIMARY KEY (GroupID, ContactID)
        );
        CREATE INDEX ixGroupContactControlContact ON dbo.GroupContactControlContact (ContactID);
        CREATE TABLE GroupViewPermission (
            GroupID INT NOT NULL REFERENCES GroupContactControl (GroupID) ON DELETE CASCADE,
            ViewPermissionID INT NOT NULL REFERENCES ViewPermission (ViewPermissionID) ON DELETE CASCADE,
            PRIMARY KEY (GroupID, ViewPermissionID)
        );
        CREATE INDEX ixGroupViewPermissionPerm ON dbo.GroupViewPermission (ViewPermissionID);
    )"));
    // A grouping names its group table (key PrimaryKeyName, a Description
    // column, optionally OfficeID) and its link table (key LinkPrimaryKey, the
    // group key column of the same name as in the group table, and ContactID).
    dbengine::RegisterSchemaScript(module, QStringLiteral("groupings"), QStringLiteral(R"(
        CREATE TABLE UserGrouping (
            UserGroupingID INTEGER PRIMARY KEY,
            Description NVARCHAR(100) NOT NULL DEFAULT '',
            GroupTableName NVARCHAR(128) NOT NULL DEFAULT '',
            PrimaryKeyName NVARCHAR(128) NOT NULL DEFAULT '',
            LinkTableName NVARCHAR(128) NOT NULL DEFAULT '',
            LinkPrimaryKey NVARCHAR(128) NOT NULL DEFAULT ''
        );
        CREATE TABLE Department (
            DeptID INTEGER PRIMARY KEY,
            Description NVARCHAR(100) NOT NULL,
            OfficeID INT
        );
        CREATE TABLE DeptContact (
            DeptContactID INTEGER PRIMARY KEY,
            DeptID INT NOT NULL REFERENCES Department (DeptID) ON DELETE CASCADE,
            ContactID INT NOT NULL,
            UNIQUE (DeptID, ContactID)
        );
        CREATE INDEX ixDeptContactContact ON dbo.DeptContact (ContactID);
    )"));
    // ContactID is the primary user; a ViewPermContact row lets him see every
    // customer of ViewContactID, a ViewPermCust row one customer.
    dbengine::RegisterSchemaScript(module, QStringLiteral("customer_view"), QStringLiteral(R"(
        CREATE TABLE ViewPermContact (
            ContactID INT NOT NULL,
            ViewContactID INT NOT NULL,
            PRIMARY KEY (ContactID, ViewContactID)
        );
        CREATE TABLE ViewPermCust (
            ContactID INT NOT NULL,
            CustID INT NOT NULL,
            PRIMARY KEY (ContactID, CustID)
        );
        CREATE INDEX ixViewPermCustCust ON dbo.ViewPermCust (CustID);
    )"));
}
