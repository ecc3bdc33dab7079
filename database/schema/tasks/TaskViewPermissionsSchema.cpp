// Table: dbo.ContactTaskViewPermission, the pairs (contactID may view the
// task boxes of contactIDViewed), each pair once.
#include "database/procedures/tasks/TasksDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterTaskViewPermissionsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("tasks"), QStringLiteral("taskviewpermissions"), QStringLiteral(R"(
        CREATE TABLE ContactTaskViewPermission (
            contactID INT NOT NULL,
            contactIDViewed INT NOT NULL,
            PRIMARY KEY (contactID, contactIDViewed)
        );
        CREATE INDEX ixContactTaskViewPermissionViewed ON dbo.ContactTaskViewPermission (contactIDViewed);
    )"));
}
