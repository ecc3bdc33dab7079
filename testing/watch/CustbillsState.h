#pragma once
// Written by scripts/watch_lists.py from the headers of custbills/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/BillingState.h"
#include "testing/watch/CustomersState.h"
#include "testing/watch/InventoryState.h"

namespace orvotest::watch {

inline void Custbills()
{
    Billing();
    Customers();
    Inventory();
}

} // namespace orvotest::watch
