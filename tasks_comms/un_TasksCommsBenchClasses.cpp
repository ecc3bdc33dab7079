/*
 * Makes the subsystem's data modules, forms and frames known to the developer bench by name. Each
 * entry pairs a class name with the name of the unit that declares it, and the forms and frames
 * add a function that creates a new instance when called. Registering therefore builds no window.
 * RegisterTasksCommsForms() calls this at start-up, next to its own registrations with the main
 * window.
 */
#include "tasks_comms/un_TasksCommsInit.h"
#include "shell/devbench/un_TestBenchClasses.h"
#include "tasks_comms/grids/fr_StringGrid.h"
#include "tasks_comms/taskfilter/fr_PeopleFilter.h"
#include "tasks_comms/taskfilter/fr_TaskSearchFilter.h"
#include "tasks_comms/taskforms/fm_BasicTask.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskforms/fm_TaskNote.h"
#include "tasks_comms/taskforms/fr_SelectTaskCatOrSubcat.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "tasks_comms/taskperms/dm_TaskViewPermissions.h"
#include "tasks_comms/taskperms/fm_TaskViewPermissions.h"
#include "tasks_comms/tasks/dm_Tasks.h"
#include "tasks_comms/tasks/un_TaskNotes.h"
#include "tasks_comms/technicians/dm_TechnicianManagementConsole.h"
#include "tasks_comms/transfer/fm_ContactTaskTransfer.h"

void RegisterTasksCommsBenchClasses()
{
    // Data modules are given by their type alone, without a creating function. The strings are
    // written by hand, so they must be changed together with a renamed class or unit.
    TTestBenchClasses::RegisterDataModule<TdmTaskViewPermissions>(QStringLiteral("TdmTaskViewPermissions"), QStringLiteral("dm_TaskViewPermissions"));
    TTestBenchClasses::RegisterDataModule<TdmTasks>(QStringLiteral("TdmTasks"), QStringLiteral("dm_Tasks"));
    // The second name follows the header that holds the class, which here is not named after the
    // class.
    TTestBenchClasses::RegisterDataModule<TdmTaskNotes>(QStringLiteral("TdmTaskNotes"), QStringLiteral("un_TaskNotes"));
    TTestBenchClasses::RegisterDataModule<TdmTechnicianManagementConsole>(QStringLiteral("TdmTechnicianManagementConsole"), QStringLiteral("dm_TechnicianManagementConsole"));

    // Forms are created through TfmBasic::Create, as elsewhere in the program, and not with a
    // plain new.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmBasicTask"), QStringLiteral("fm_BasicTask"), [] { return TfmBasic::Create<TfmBasicTask>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmTask"), QStringLiteral("fm_Task"), [] { return TfmBasic::Create<TfmTask>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmTaskNote"), QStringLiteral("fm_TaskNote"), [] { return TfmBasic::Create<TfmTaskNote>(); });
    // The main window has its own registration of this class under the same name; the two are
    // separate, so an entry here does not make a window open from the menu.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmTaskManager"), QStringLiteral("fm_TaskManager"), [] { return TfmBasic::Create<TfmTaskManager>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmTaskViewPermissions"), QStringLiteral("fm_TaskViewPermissions"), [] { return TfmBasic::Create<TfmTaskViewPermissions>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContactTaskTransfer"), QStringLiteral("fm_ContactTaskTransfer"), [] { return TfmBasic::Create<TfmContactTaskTransfer>(); });
    // Frames have their own register call and are created through TfrBasic.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrStringGrid"), QStringLiteral("fr_StringGrid"), [] { return TfrBasic::Create<TfrStringGrid>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrPeopleFilter"), QStringLiteral("fr_PeopleFilter"), [] { return TfrBasic::Create<TfrPeopleFilter>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrTaskSearchFilter"), QStringLiteral("fr_TaskSearchFilter"), [] { return TfrBasic::Create<TfrTaskSearchFilter>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectTaskCatOrSubcat"), QStringLiteral("fr_SelectTaskCatOrSubcat"), [] { return TfrBasic::Create<TfrSelectTaskCatOrSubcat>(); });
}
