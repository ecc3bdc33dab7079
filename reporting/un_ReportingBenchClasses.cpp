#include "reporting/un_ReportingInit.h"
#include "reporting/customer/dm_CustomerReport.h"
#include "reporting/frames/dm_ContractUsage.h"
#include "reporting/subscriptions/dm_CustBillingReports.h"
#include "reporting/webconsole/un_ReportHelper.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterReportingBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmCustomerReport>(QStringLiteral("TdmCustomerReport"), QStringLiteral("dm_CustomerReport"));
    TTestBenchClasses::RegisterDataModule<TdmContractUsage>(QStringLiteral("TdmContractUsage"), QStringLiteral("dm_ContractUsage"));
    TTestBenchClasses::RegisterDataModule<TdmCustBillingReports>(QStringLiteral("TdmCustBillingReports"), QStringLiteral("dm_CustBillingReports"));
    TTestBenchClasses::RegisterDataModule<un_ReportHelper::TdmBillingReports>(QStringLiteral("TdmBillingReports"), QStringLiteral("un_ReportHelper"));
}
