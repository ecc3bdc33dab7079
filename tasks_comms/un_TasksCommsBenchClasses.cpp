#include "tasks_comms/un_TasksCommsInit.h"
#include "tasks_comms/taskperms/dm_TaskViewPermissions.h"
#include "tasks_comms/tasks/dm_Tasks.h"
#include "tasks_comms/tasks/un_TaskNotes.h"
#include "tasks_comms/technicians/dm_TechnicianManagementConsole.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterTasksCommsBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmTaskViewPermissions>(QStringLiteral("TdmTaskViewPermissions"), QStringLiteral("dm_TaskViewPermissions"));
    TTestBenchClasses::RegisterDataModule<TdmTasks>(QStringLiteral("TdmTasks"), QStringLiteral("dm_Tasks"));
    TTestBenchClasses::RegisterDataModule<TdmTaskNotes>(QStringLiteral("TdmTaskNotes"), QStringLiteral("un_TaskNotes"));
    TTestBenchClasses::RegisterDataModule<TdmTechnicianManagementConsole>(QStringLiteral("TdmTechnicianManagementConsole"), QStringLiteral("dm_TechnicianManagementConsole"));
}
