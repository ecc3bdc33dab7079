#include "un_ReportingInit.h"
#include "reporting/module/fm_ReportModule.h"
#include "reporting/send/un_ReportSendDialog.h"
#include "reporting/webconsole/fm_CustReports.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "shell/startup/fm_Main.h"

void RegisterReportingHooks()
{
    InstallReportSendDialog();
    TfmMain::RegisterFormClass(QStringLiteral("TfmReportModule"), [] { return TfmBasic::Create<TfmReportModule>(); });
    // The workbench's "Billing Reports" opens a new console per use.
    TfmMain::RegisterFormClass(TfmCustomerServices::BillingReportsClass, [] { return TfmBasic::Create<TfmCustReports>(); });
}

void FinalizeReportingHooks() { TReportHelper::FreeReportHelper(); }
