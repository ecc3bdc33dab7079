#pragma once
// Written by scripts/watch_lists.py from the headers of reports/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/BillingDocumentsState.h"
#include "testing/watch/ReportingState.h"
#include "testing/watch/ContractsState.h"
#include "testing/watch/CustomersState.h"
#include "reports/inhouse/fm_CrestovaReports.h"
#include "reports/inhouse/fr_RptBillingRecon.h"

namespace orvotest::watch {

inline void Reports()
{
    BillingDocuments();
    Reporting();
    Contracts();
    Customers();
    WatchHook("TfmCrestovaReport::SaveFolderHook", TfmCrestovaReport::SaveFolderHook);
    WatchHook("TfrRptBillingRecon::SaveFolderHook", TfrRptBillingRecon::SaveFolderHook);
}

} // namespace orvotest::watch
