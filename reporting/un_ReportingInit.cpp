#include "un_ReportingInit.h"
#include "reporting/module/fm_ReportModule.h"
#include "reporting/send/un_ReportSendDialog.h"
#include "shell/startup/fm_Main.h"

void RegisterReportingHooks()
{
    InstallReportSendDialog();
    TfmMain::RegisterFormClass(QStringLiteral("TfmReportModule"), [] { return TfmBasic::Create<TfmReportModule>(); });
}
