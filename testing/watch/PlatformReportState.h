#pragma once
// Written by scripts/watch_lists.py from the headers of platform/report/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PlatformUiState.h"
#include "testing/watch/PlatformOfficeState.h"
#include "testing/watch/PlatformModulesState.h"
#include "platform/report/report_Objects.h"
#include "platform/report/report_PrinterSetup.h"
#include "platform/report/report_Printers.h"
#include "testing/PrinterSetupWatch.h"

namespace orvotest::watch {

inline void PlatformReport()
{
    PlatformUi();
    PlatformOffice();
    PlatformModules();
    WatchHook("report::Chart::ModuleName", report::Chart::ModuleName);
    WatchHook("report::SharedPrinterSetupSource", report::SharedPrinterSetupSource);
    WatchHook("report::PrinterNamesSource", report::PrinterNamesSource);
    WatchSharedPrinterSetup();
}

} // namespace orvotest::watch
