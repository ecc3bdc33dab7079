#pragma once
// Written by scripts/watch_lists.py from the headers of billing_documents/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/ReportingState.h"
#include "testing/watch/ContractsState.h"
#include "testing/watch/BillingState.h"
#include "testing/watch/CustbillsState.h"
#include "billing_documents/rocloe/fm_LoeAndRoc.h"

namespace orvotest::watch {

inline void BillingDocuments()
{
    Reporting();
    Contracts();
    Billing();
    Custbills();
    WatchHook("TfmLoeAndRoc::RefreshWorkbench", TfmLoeAndRoc::RefreshWorkbench);
}

} // namespace orvotest::watch
