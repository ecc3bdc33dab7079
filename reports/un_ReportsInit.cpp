#include "un_ReportsInit.h"
#include "reports/contracts/un_ContractReportsInit.h"
#include "reports/inhouse/un_InhouseReportsInit.h"
#include "reports/jobsheet/rpt_JobSheetGrouped.h"
#include "reports/renewals/un_RenewalReportsInit.h"
#include "reports/stock/un_StockReportsInit.h"

void RegisterReportsHooks()
{
    TTaskFormSeams::PrintJobSheet = &PrintJobSheetForTask;
    RegisterInhouseReportForms();
    RegisterStockReportHooks();
    RegisterRenewalReportForms();
    RegisterContractReportHooks();
}
