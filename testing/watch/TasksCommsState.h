/*
 * Extends the shell's hook list with the hooks of the task, fax and SMS code. TasksComms() runs
 * Shell() and Parties() and then passes its own hooks to WatchHook, so a caller needs this one
 * call for all three lists. Since Shell() also installs start-up hooks, those are in place before
 * the first hook here is passed.
 */
#pragma once
// Written by scripts/watch_lists.py from the headers of tasks_comms/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/ShellState.h"
#include "testing/watch/PartiesState.h"
#include "tasks_comms/fax/un_OrvoFax.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "tasks_comms/taskfilter/un_TaskSearchFilterNodes.h"
#include "tasks_comms/taskforms/un_TaskFormSeams.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "tasks_comms/taskmanager/un_TaskManagerNodes.h"

namespace orvotest::watch {

inline void TasksComms()
{
    // Must stay ahead of the entries below if they are to be passed after the start-up installers.
    Shell();
    Parties();
    // The one hook here that belongs to no class, so its text carries no prefix.
    WatchHook("FaxServerMaker", FaxServerMaker);
    WatchHook("TTaskSearchFilterSeams::GetOffices", TTaskSearchFilterSeams::GetOffices);
    WatchHook("TZavSmsHelper::ServiceBaseURL", TZavSmsHelper::ServiceBaseURL);
    WatchHook("TZavSmsHelper::TimeOutMs", TZavSmsHelper::TimeOutMs);
    WatchHook("TTaskManagerWindowSeams::GoToCustomer", TTaskManagerWindowSeams::GoToCustomer);
    WatchHook("TTaskManagerSeams::LoadContactTaskViewPermissions", TTaskManagerSeams::LoadContactTaskViewPermissions);
    WatchHook("TTaskFormSeams::CustomerCompanyID", TTaskFormSeams::CustomerCompanyID);
    WatchHook("TTaskFormSeams::CustomerText", TTaskFormSeams::CustomerText);
    WatchHook("TTaskFormSeams::PickCustomer", TTaskFormSeams::PickCustomer);
    WatchHook("TTaskFormSeams::PersonFullName", TTaskFormSeams::PersonFullName);
    WatchHook("TTaskFormSeams::PrintJobSheet", TTaskFormSeams::PrintJobSheet);
}

} // namespace orvotest::watch
