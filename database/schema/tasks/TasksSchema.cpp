// Tables: dbo.Task (tasks and the history items left on customers; the
// creator's note is written once, on insert), dbo.TaskCust (the customers a
// task is linked to), dbo.TaskNote (dated notes written on a task).
// Statuses, priorities and sub-categories are the shell's lookup tables.
#include "database/procedures/tasks/TasksDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterTasksSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("tasks"), QStringLiteral("tasks"), QStringLiteral(R"(
        CREATE TABLE Task (
            TaskID INTEGER PRIMARY KEY,
            Subject NVARCHAR(100),
            CreatorContactID INT,
            CreatedDT DATETIME,
            DueDT DATETIME,
            CompletedDT DATETIME,
            StatusID INT,
            PriorityID INT,
            TaskSubCategoryID INT,
            ownerID INT,
            TaskParentID INT,
            OUTServiceID INT,
            INServiceID INT,
            ReferenceNo NVARCHAR(50),
            ReferenceNoOverride NVARCHAR(50),
            CreatorNote NVARCHAR(MAX),
            Archived BIT NOT NULL DEFAULT 0
        );
        CREATE INDEX ixTaskOwnerStatus ON dbo.Task (ownerID, StatusID);
        CREATE INDEX ixTaskCreator ON dbo.Task (CreatorContactID);
        CREATE INDEX ixTaskSubCategory ON dbo.Task (TaskSubCategoryID, StatusID);
        CREATE TABLE TaskCust (TaskID INT NOT NULL, CustID INT NOT NULL, PRIMARY KEY (TaskID, CustID));
        CREATE INDEX ixTaskCustCust ON dbo.TaskCust (CustID);
        CREATE TABLE TaskNote (
            TaskNoteID INTEGER PRIMARY KEY,
            TaskID INT NOT NULL,
            Subject NVARCHAR(50) NOT NULL,
            Detail NVARCHAR(MAX),
            creatorContactID INT,
            CreatedDT DATETIME DEFAULT (getdate())
        );
        CREATE INDEX ixTaskNoteTask ON dbo.TaskNote (TaskID);
    )"));
}
