// Tables: the reference tables kept by the lookup windows of the shell
// (job and person titles, priorities) and those of the task module, which has
// no schema folder of its own yet (task categories, sub-categories and
// statuses); the catalogue of plain ID/description tables (dbo.IdDescrTable)
// and the customer geocodes (dbo.CustomerGeocoding).
#include "database/procedures/shell/LookupsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterLookupsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("shell"), QStringLiteral("lookups"), QStringLiteral(R"(
        CREATE TABLE JobTitle (JobTitleID INTEGER PRIMARY KEY, description NVARCHAR(100));
        CREATE TABLE PersonTitle (ID INTEGER PRIMARY KEY, Description NVARCHAR(50));
        CREATE TABLE Priority (PriorityID INTEGER PRIMARY KEY, description NVARCHAR(50));
        CREATE TABLE TaskCategory (TaskCategoryID INTEGER PRIMARY KEY, description NVARCHAR(100));
        CREATE TABLE TaskStatus (TaskStatusID INTEGER PRIMARY KEY, description NVARCHAR(50));
        CREATE TABLE TaskSubCategory (TaskSubCategoryID INTEGER PRIMARY KEY, taskCategoryId INT,
            description NVARCHAR(100), systemUse BIT NOT NULL DEFAULT 0, deprecated BIT NOT NULL DEFAULT 0);
        CREATE TABLE IdDescrTable (id INTEGER PRIMARY KEY, TableName NVARCHAR(128) NOT NULL,
            IdentityColName NVARCHAR(128) NOT NULL, DescriptionColName NVARCHAR(128) NOT NULL,
            Description NVARCHAR(100));
        CREATE TABLE CustomerGeocoding (CustID INTEGER PRIMARY KEY, Latitude FLOAT, Longitude FLOAT);
    )"));
}

// The catalogue starts with the plain tables that have no window of their own.
void RegisterLookupsSeed()
{
    dbengine::RegisterSeedScript(QStringLiteral("shell"), QStringLiteral("lookups"), QStringLiteral(R"(
        INSERT INTO dbo.IdDescrTable (id, TableName, IdentityColName, DescriptionColName, Description) VALUES
            (1, N'TaskStatus', N'TaskStatusID', N'description', N'Task Statuses'),
            (2, N'CustomerOrigin', N'CustomerOriginID', N'description', N'Customer Origins'),
            (3, N'custContactLoginStatus', N'custContactLoginStatusID', N'description', N'Contact Log-in Statuses');
    )"));
}
