#include "un_ReportingInit.h"
#include "reporting/send/un_ReportSendDialog.h"

void RegisterReportingHooks() { InstallReportSendDialog(); }
