#include "un_ReportsInit.h"
#include "reports/jobsheet/rpt_JobSheetGrouped.h"

void RegisterReportsHooks() { TTaskFormSeams::PrintJobSheet = &PrintJobSheetForTask; }
