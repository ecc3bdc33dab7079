#pragma once
// Written by scripts/watch_lists.py from the headers of reporting/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/CustomersState.h"
#include "testing/watch/SenddialogsState.h"
#include "testing/watch/TasksCommsState.h"
#include "testing/watch/PlatformReportState.h"
#include "testing/watch/PlatformOfficeState.h"
#include "reporting/base/rpt_Basic.h"
#include "reporting/bases/rpt_External.h"
#include "reporting/webconsole/fm_CustReports.h"

namespace orvotest::watch {

inline void Reporting()
{
    Customers();
    Senddialogs();
    TasksComms();
    PlatformReport();
    PlatformOffice();
    WatchHook("TfmCustReports::PrintDocumentsHook", TfmCustReports::PrintDocumentsHook);
    WatchHook("TrptExternal::Company8FooterURL", TrptExternal::Company8FooterURL);
    WatchHook("TrptBasic::OpenPdfHook", TrptBasic::OpenPdfHook);
    WatchHook("TrptBasic::PrintToFileHook", TrptBasic::PrintToFileHook);
    WatchHook("TrptBasic::SendDialogHook", TrptBasic::SendDialogHook);
}

} // namespace orvotest::watch
