#include "un_TasksCommsInit.h"
#include "tasks_comms/tasks/un_OrvoTasks.h"
#include "tasks_comms/tasks/un_TaskNotes.h"
#include "tasks_comms/tasks/un_Tasks.h"
#include "tasks_comms/taskperms/fm_TaskViewPermissions.h"
#include "shell/base/fm_Basic.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/startup/fm_Main.h"

void RegisterTasksCommsDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTask, TOrvoTask>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoTaskNote, TOrvoTaskNote>();
    TfmMain::NumberOfTasksForContact = [](int AContactID) {
        TOrvoTasks tasks;
        return tasks.GetNumberOfTasksForContact(AContactID);
    };
}

void RegisterTasksCommsForms()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmTaskViewPermissions"), [] { return TfmBasic::Create<TfmTaskViewPermissions>(); });
}
