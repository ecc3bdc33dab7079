/*
 * Wires the reports into the program at start-up: bench classes, the job sheet callback, the hooks
 * and forms of the report groups, and the report module's entries. An entry pairs an action name
 * with a form type and a function that runs once the form is filled in.
 */
#include "un_ReportsInit.h"
#include "reports/contracts/un_ContractReportsInit.h"
#include "reports/custconsole/un_CustConsoleInit.h"
#include "reports/inhouse/un_InhouseReportsInit.h"
#include "reports/jobsheet/rpt_JobSheetGrouped.h"
#include "reports/opsadmin/fm_OperationsAdminReport.h"
#include "reports/renewals/un_RenewalReportsInit.h"
#include "reports/stock/un_StockReportsInit.h"
#include "reports/tasks/fm_RptTasks.h"
#include "reports/tasks/rpt_Tasks.h"
#include "reports/usage/fm_RPTDailyUsage.h"
#include "reports/usage/rpt_DailyUsage.h"
#include "reporting/module/un_ReportCatalogue.h"

void RegisterReportsHooks()
{
    RegisterReportsBenchClasses();
    // The task form prints through this function pointer, so it needs no include of the report
    // code.
    TTaskFormSeams::PrintJobSheet = &PrintJobSheetForTask;
    RegisterInhouseReportForms();
    RegisterStockReportHooks();
    RegisterRenewalReportForms();
    RegisterReportModuleEntries();
    RegisterCustConsoleHooks();
}

void RegisterReportModuleEntries()
{
    RegisterInhouseReportEntries();
    RegisterStockReportEntries();
    TReportCatalogue::Fill(QStringLiteral("actRptTasks"),
                           CatalogueFill<TfmRptTasks>([](TfmRptTasks& f, TOrvoCustomBatcher& b) { AddTasksReport(b, f); }));
    // This form does its own work in Execute, so the batcher is ignored and nothing is queued from
    // here.
    TReportCatalogue::Fill(QStringLiteral("actRptOperationsAdmin"), CatalogueFill<TfmOperationsAdminReport>(
                                                                        [](TfmOperationsAdminReport& f, TOrvoCustomBatcher&) { f.Execute(); }));
    TReportCatalogue::Fill(QStringLiteral("actRptDailyUsage"), CatalogueFill<TfmRPTDailyUsage>([](TfmRPTDailyUsage& f, TOrvoCustomBatcher& b) {
                               // Until it is queued the report belongs to r, so it is freed if
                               // ApplyTo throws.
                               std::unique_ptr<TrptDailyUsage> r(TfmBasic::Create<TrptDailyUsage>());
                               f.ApplyTo(*r);   // refuses before anything is queued
                               QueueReport(b, std::move(r));
                           }));
    RegisterContractReportHooks();
}
