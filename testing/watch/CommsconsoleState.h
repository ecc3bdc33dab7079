#pragma once
// Written by scripts/watch_lists.py from the headers of commsconsole/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/ReportingState.h"
#include "testing/watch/SenddialogsState.h"
#include "testing/watch/CustomersState.h"
#include "testing/watch/TasksCommsState.h"
#include "commsconsole/window/fm_CommsConsole.h"

namespace orvotest::watch {

inline void Commsconsole()
{
    Reporting();
    Senddialogs();
    Customers();
    TasksComms();
    WatchHook("TfmCommsConsole::EditCustomer", TfmCommsConsole::EditCustomer);
    WatchHook("TfmCommsConsole::EditContact", TfmCommsConsole::EditContact);
    WatchHook("TfmCommsConsole::VerifyHook", TfmCommsConsole::VerifyHook);
}

} // namespace orvotest::watch
