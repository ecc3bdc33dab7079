/*
 * Connects the tasks subsystem to the rest of the program at start-up. Interfaces are tied to
 * their classes in the domain object factory, and function hooks of the main window, the search
 * filter and the task manager are filled here, so those parts need not know the classes behind
 * them.
 */
#include "un_TasksCommsInit.h"
#include "tasks_comms/tasks/un_OrvoTasks.h"
#include "tasks_comms/tasks/un_TaskNotes.h"
#include "tasks_comms/tasks/un_Tasks.h"
#include "tasks_comms/taskfilter/un_TaskSearchFilterNodes.h"
#include "tasks_comms/taskmanager/un_TaskManagerNodes.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskperms/fm_TaskViewPermissions.h"
#include "tasks_comms/taskperms/un_TaskViewPermissions.h"
#include "parties/offices/un_Offices.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/fm_Basic.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterTasksCommsDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTask, TOrvoTask>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTaskNote, TOrvoTaskNote>();
    // Each call uses its own TOrvoTasks, so nothing is kept between two counts.
    TfmMain::NumberOfTasksForContact = [](int AContactID) {
        TOrvoTasks tasks;
        return tasks.GetNumberOfTasksForContact(AContactID);
    };
    // The search filter's offices and the task manager's viewable persons.
    TTaskSearchFilterSeams::GetOffices = [](TOrvoIDStringList& List) {
        TOrvoOffices offices;
        // The percent sign is the SQL wildcard for any text, so the search does not narrow the
        // offices.
        offices.SetSearchText(QStringLiteral("%"));
        offices.GetOffices(List);
    };
    TTaskManagerSeams::LoadContactTaskViewPermissions = [](int UserID, TOrvoIDStringList& List) {
        TOrvoTaskViewPermissions().LoadContactTaskViewPermissions(UserID, List);
    };
}

void RegisterTasksCommsForms()
{
    // The bench entries come along with the windows, so callers need no separate call.
    RegisterTasksCommsBenchClasses();
    TfmMain::RegisterFormClass(QStringLiteral("TfmTaskViewPermissions"), [] { return TfmBasic::Create<TfmTaskViewPermissions>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmTask"), [] { return TfmBasic::Create<TfmTask>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmTaskManager"), [] { return TfmBasic::Create<TfmTaskManager>(); });
}
