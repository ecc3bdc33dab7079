#pragma once
// Written by scripts/watch_lists.py from the headers of monitoring/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/ReportingState.h"
#include "testing/watch/ContractsState.h"
#include "testing/watch/CustomersState.h"
#include "testing/watch/TasksCommsState.h"
#include "testing/watch/CatalogueState.h"
#include "testing/watch/PartiesState.h"
#include "monitoring/ftpexport/fr_CdrExportFtpSettings.h"

namespace orvotest::watch {

inline void Monitoring()
{
    Reporting();
    Contracts();
    Customers();
    TasksComms();
    Catalogue();
    Parties();
    WatchHook("TfrCdrExportFtpSettings::EditFtpDetails", TfrCdrExportFtpSettings::EditFtpDetails);
}

} // namespace orvotest::watch
