#pragma once
// Written by scripts/watch_lists.py from the headers of senddialogs/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/CustomersState.h"
#include "testing/watch/TasksCommsState.h"

namespace orvotest::watch {

inline void Senddialogs()
{
    Customers();
    TasksComms();
}

} // namespace orvotest::watch
