/*
 * Registers the parts of the tasks module, each schema ahead of its own procedures.
 */
#include "TasksDatabase.h"
#include "MailOutboxDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterTasksDatabase()
{
    // A false result ends the call before any part is registered.
    if (!dbengine::BeginModule(QStringLiteral("tasks")))
        return;
    RegisterTasksSchema();
    RegisterTaskNotesProcedures();
    RegisterTasksProcedures();
    RegisterTaskTransferProcedures();
    RegisterTaskViewPermissionsSchema();
    RegisterTaskViewPermissionsProcedures();
    RegisterMailOutboxDatabasePart();
    RegisterTechnicianConsoleSchema();
    RegisterTechnicianConsoleProcedures();
}
