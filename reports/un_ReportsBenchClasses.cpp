/*
 * Tells the developer bench which report classes it can open, under their class names and the
 * units they belong to. One function makes three runs of calls: data modules by template argument,
 * then forms and report documents, then frames, the latter two with a small lambda that builds the
 * object. No form, document or frame is built during registration; that waits until a lambda is
 * called. The strings are plain text the compiler doesn't compare with the types, so a renamed
 * class or a moved declaration must be followed here by hand.
 */
#include "reports/un_ReportsInit.h"
#include "reports/contracts/fm_RPTContractDetails.h"
#include "reports/contracts/rpt_ContractDetails.h"
#include "reports/custconsole/fm_CustOrCustGroupReports.h"
#include "reports/inhouse/dm_PartnerReports.h"
#include "reports/inhouse/dm_RptBillingRecon.h"
#include "reports/inhouse/fm_CrestovaReports.h"
#include "reports/inhouse/fm_RPTCallReconServiceProvider.h"
#include "reports/inhouse/fm_RPTFindCalls.h"
#include "reports/inhouse/fm_RptBillingRecon.h"
#include "reports/inhouse/fm_Statistics.h"
#include "reports/inhouse/fr_RptBillingRecon.h"
#include "reports/inhouse/rpt_CallReconServiceProvider.h"
#include "reports/inhouse/rpt_FindCalls.h"
#include "reports/inhouse/un_OrvoStatistics.h"
#include "reports/jobsheet/dm_JobSheet.h"
#include "reports/jobsheet/rpt_JobSheetGrouped.h"
#include "reports/opsadmin/fm_OperationsAdminReport.h"
#include "reports/opsadmin/un_OperationsAdminReport.h"
#include "reports/renewaldocs/dm_CustContractRenewals.h"
#include "reports/renewaldocs/fm_RPTCustContractRenewals.h"
#include "reports/renewaldocs/rpt_CustContractRenewals.h"
#include "reports/renewals/fm_RenewalActivationReport.h"
#include "reports/renewals/un_RenewalActivationReport.h"
#include "reports/stock/fm_RPTInventoryLocation.h"
#include "reports/stock/fm_RPTStockForms.h"
#include "reports/stock/rpt_Inventory.h"
#include "reports/stock/rpt_InventoryLocation.h"
#include "reports/stock/rpt_InventoryTransaction.h"
#include "reports/stock/rpt_InventoryWrittenOff.h"
#include "reports/stock/rpt_Stock.h"
#include "reports/stock/rpt_StockReorder.h"
#include "reports/tasks/dm_TaskReport.h"
#include "reports/tasks/fm_RptTasks.h"
#include "reports/tasks/fr_TaskSearch.h"
#include "reports/tasks/rpt_Tasks.h"
#include "reports/usage/dm_UsageReports.h"
#include "reports/usage/fm_RPTDailyUsage.h"
#include "reports/usage/fm_RPTUsageSummary.h"
#include "reports/usage/rpt_CallProfiling.h"
#include "reports/usage/rpt_CountryUsage.h"
#include "reports/usage/rpt_DailyUsage.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "reports/usage/rpt_TopCalls.h"
#include "reports/usage/rpt_UsageSummary.h"
#include "shell/devbench/un_TestBenchClasses.h"

// RegisterReportsHooks calls this first at start-up. The calls don't use one another's results. A
// new class needs its header above and one line in the matching run; the unit string is the
// header's name without folder and extension, so "reports/stock/rpt_Stock.h" gives "rpt_Stock".
void RegisterReportsBenchClasses()
{
    // The three contract modules are declared next to their report documents, so their unit is
    // rpt_ContractDetails and not a unit of their own with a dm_ prefix.
    TTestBenchClasses::RegisterDataModule<TdmContractActivationDetails>(QStringLiteral("TdmContractActivationDetails"), QStringLiteral("rpt_ContractDetails"));
    TTestBenchClasses::RegisterDataModule<TdmZNFActivationDetails>(QStringLiteral("TdmZNFActivationDetails"), QStringLiteral("rpt_ContractDetails"));
    TTestBenchClasses::RegisterDataModule<TdmContractDisconnectionDetails>(QStringLiteral("TdmContractDisconnectionDetails"), QStringLiteral("rpt_ContractDetails"));
    // Two partner modules share one unit; the class name tells them apart.
    TTestBenchClasses::RegisterDataModule<TdmRPTCrestovaRoyalty>(QStringLiteral("TdmRPTCrestovaRoyalty"), QStringLiteral("dm_PartnerReports"));
    TTestBenchClasses::RegisterDataModule<TdmRPTCrestovaSales>(QStringLiteral("TdmRPTCrestovaSales"), QStringLiteral("dm_PartnerReports"));
    TTestBenchClasses::RegisterDataModule<TdmRptBillingRecon>(QStringLiteral("TdmRptBillingRecon"), QStringLiteral("dm_RptBillingRecon"));
    // This module and the next live in their report's unit, so the same unit string comes back
    // further down with the Trpt class.
    TTestBenchClasses::RegisterDataModule<TdmCallReconServiceProvider>(QStringLiteral("TdmCallReconServiceProvider"), QStringLiteral("rpt_CallReconServiceProvider"));
    TTestBenchClasses::RegisterDataModule<TdmFindCalls>(QStringLiteral("TdmFindCalls"), QStringLiteral("rpt_FindCalls"));
    // The statistics module belongs to a un_ unit, so the prefix of a unit doesn't tell what kind
    // of class it holds.
    TTestBenchClasses::RegisterDataModule<TdmStatistics>(QStringLiteral("TdmStatistics"), QStringLiteral("un_OrvoStatistics"));
    TTestBenchClasses::RegisterDataModule<TdmJobSheet>(QStringLiteral("TdmJobSheet"), QStringLiteral("dm_JobSheet"));
    TTestBenchClasses::RegisterDataModule<TdmOperationsAdminReport>(QStringLiteral("TdmOperationsAdminReport"), QStringLiteral("un_OperationsAdminReport"));
    // Both renewal modules come from the same unit. The capitals differ between Rpt here and rpt
    // in the next name, and the strings copy the class names letter for letter.
    TTestBenchClasses::RegisterDataModule<TdmRptCustContractRenewals>(QStringLiteral("TdmRptCustContractRenewals"), QStringLiteral("dm_CustContractRenewals"));
    TTestBenchClasses::RegisterDataModule<TdmrptCustContractRenewalReportForReport>(QStringLiteral("TdmrptCustContractRenewalReportForReport"), QStringLiteral("dm_CustContractRenewals"));
    TTestBenchClasses::RegisterDataModule<TdmRenewalActivationReport>(QStringLiteral("TdmRenewalActivationReport"), QStringLiteral("un_RenewalActivationReport"));
    // The stock modules sit in the units of their reports, one to a unit.
    TTestBenchClasses::RegisterDataModule<TdmInventoryTransactionReport>(QStringLiteral("TdmInventoryTransactionReport"), QStringLiteral("rpt_InventoryTransaction"));
    TTestBenchClasses::RegisterDataModule<TdmRPTStockWrittenOff>(QStringLiteral("TdmRPTStockWrittenOff"), QStringLiteral("rpt_InventoryWrittenOff"));
    TTestBenchClasses::RegisterDataModule<TdmStockReport>(QStringLiteral("TdmStockReport"), QStringLiteral("rpt_Stock"));
    TTestBenchClasses::RegisterDataModule<TdmRptStockReorder>(QStringLiteral("TdmRptStockReorder"), QStringLiteral("rpt_StockReorder"));
    TTestBenchClasses::RegisterDataModule<TdmTaskReport>(QStringLiteral("TdmTaskReport"), QStringLiteral("dm_TaskReport"));
    // These six modules are built in dm_UsageReports.cpp, where their queries and parameters are
    // set up.
    TTestBenchClasses::RegisterDataModule<TdmCountryUsage>(QStringLiteral("TdmCountryUsage"), QStringLiteral("dm_UsageReports"));
    TTestBenchClasses::RegisterDataModule<TdmTopCallsReport>(QStringLiteral("TdmTopCallsReport"), QStringLiteral("dm_UsageReports"));
    TTestBenchClasses::RegisterDataModule<TdmCustomerSavingsAnalysis>(QStringLiteral("TdmCustomerSavingsAnalysis"), QStringLiteral("dm_UsageReports"));
    TTestBenchClasses::RegisterDataModule<TdmRptCallProfilingCallDurations>(QStringLiteral("TdmRptCallProfilingCallDurations"), QStringLiteral("dm_UsageReports"));
    TTestBenchClasses::RegisterDataModule<TdmRptCustomerDailyUsage>(QStringLiteral("TdmRptCustomerDailyUsage"), QStringLiteral("dm_UsageReports"));
    TTestBenchClasses::RegisterDataModule<TdmDailyUsage>(QStringLiteral("TdmDailyUsage"), QStringLiteral("dm_UsageReports"));
    // The usage summary's module is declared with its report in rpt_UsageSummary, apart from the
    // other usage modules.
    TTestBenchClasses::RegisterDataModule<TdmUsageSummary>(QStringLiteral("TdmUsageSummary"), QStringLiteral("rpt_UsageSummary"));

    // From here on the class stands twice in a line, as the string and inside the lambda. When a
    // line is copied for a new class both must change, since a mismatch still compiles and would
    // open another class under that name. The lambda captures nothing, so it can be kept and
    // called long after this function has returned.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTContractActivationDetails"), QStringLiteral("fm_RPTContractDetails"), [] { return TfmBasic::Create<TfmRPTContractActivationDetails>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTContractDetails"), QStringLiteral("fm_RPTContractDetails"), [] { return TfmBasic::Create<TfmRPTContractDetails>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTContractDisconnectionDetails"), QStringLiteral("fm_RPTContractDetails"), [] { return TfmBasic::Create<TfmRPTContractDisconnectionDetails>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTZNFActivationDetails"), QStringLiteral("fm_RPTContractDetails"), [] { return TfmBasic::Create<TfmRPTZNFActivationDetails>(); });
    // Report documents are registered as forms too, because they are made through the same
    // TfmBasic::Create as the parameter windows.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptContractActivationDetails"), QStringLiteral("rpt_ContractDetails"), [] { return TfmBasic::Create<TrptContractActivationDetails>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptContractDisconnectionDetails"), QStringLiteral("rpt_ContractDetails"), [] { return TfmBasic::Create<TrptContractDisconnectionDetails>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptZNFActivationDetails"), QStringLiteral("rpt_ContractDetails"), [] { return TfmBasic::Create<TrptZNFActivationDetails>(); });
    // One window for the reports of a customer or a customer group, in a unit of its own name.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustOrCustGroupReports"), QStringLiteral("fm_CustOrCustGroupReports"), [] { return TfmBasic::Create<TfmCustOrCustGroupReports>(); });
    // The two forms here are the concrete ones of fm_CrestovaReports; their base is left out, as
    // the note at the end says.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCrestovaRoyaltyReport"), QStringLiteral("fm_CrestovaReports"), [] { return TfmBasic::Create<TfmCrestovaRoyaltyReport>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCrestovaSalesReport"), QStringLiteral("fm_CrestovaReports"), [] { return TfmBasic::Create<TfmCrestovaSalesReport>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTCallReconServiceProvider"), QStringLiteral("fm_RPTCallReconServiceProvider"), [] { return TfmBasic::Create<TfmRPTCallReconServiceProvider>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTFindCalls"), QStringLiteral("fm_RPTFindCalls"), [] { return TfmBasic::Create<TfmRPTFindCalls>(); });
    // The reconciliation form here and the TfrRptBillingRecon frame below are registered
    // separately, so the frame can be opened without its form.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRptBillingRecon"), QStringLiteral("fm_RptBillingRecon"), [] { return TfmBasic::Create<TfmRptBillingRecon>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmStatistics"), QStringLiteral("fm_Statistics"), [] { return TfmBasic::Create<TfmStatistics>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptCallReconServiceProvider"), QStringLiteral("rpt_CallReconServiceProvider"), [] { return TfmBasic::Create<TrptCallReconServiceProvider>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptFindCalls"), QStringLiteral("rpt_FindCalls"), [] { return TfmBasic::Create<TrptFindCalls>(); });
    // The grouped job sheet has a document and a data module on the bench but no parameter form
    // among these lines.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptJobSheetGrouped"), QStringLiteral("rpt_JobSheetGrouped"), [] { return TfmBasic::Create<TrptJobSheetGrouped>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmOperationsAdminReport"), QStringLiteral("fm_OperationsAdminReport"), [] { return TfmBasic::Create<TfmOperationsAdminReport>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTCustContractRenewals"), QStringLiteral("fm_RPTCustContractRenewals"), [] { return TfmBasic::Create<TfmRPTCustContractRenewals>(); });
    // This class starts with TRpt and a capital R, unlike most of its neighbours. The string has
    // to keep that spelling.
    TTestBenchClasses::RegisterForm(QStringLiteral("TRptCustContractRenewals"), QStringLiteral("rpt_CustContractRenewals"), [] { return TfmBasic::Create<TRptCustContractRenewals>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRenewalActivationReport"), QStringLiteral("fm_RenewalActivationReport"), [] { return TfmBasic::Create<TfmRenewalActivationReport>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTInventoryLocation"), QStringLiteral("fm_RPTInventoryLocation"), [] { return TfmBasic::Create<TfmRPTInventoryLocation>(); });
    // Four stock parameter forms share the unit fm_RPTStockForms, while the location form above
    // has its own.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTStockReorder"), QStringLiteral("fm_RPTStockForms"), [] { return TfmBasic::Create<TfmRPTStockReorder>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTStockReport"), QStringLiteral("fm_RPTStockForms"), [] { return TfmBasic::Create<TfmRPTStockReport>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTStockWrittenOff"), QStringLiteral("fm_RPTStockForms"), [] { return TfmBasic::Create<TfmRPTStockWrittenOff>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRptInterOfficeStockDistributionWeekly"), QStringLiteral("fm_RPTStockForms"), [] { return TfmBasic::Create<TfmRptInterOfficeStockDistributionWeekly>(); });
    // The stock documents are spread over several units, so the unit string can't be worked out
    // from the form that asks for the parameters.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptInventory"), QStringLiteral("rpt_Inventory"), [] { return TfmBasic::Create<TrptInventory>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptInventoryLocation"), QStringLiteral("rpt_InventoryLocation"), [] { return TfmBasic::Create<TrptInventoryLocation>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptInventoryTransaction"), QStringLiteral("rpt_InventoryTransaction"), [] { return TfmBasic::Create<TrptInventoryTransaction>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptInventoryWrittenOff"), QStringLiteral("rpt_InventoryWrittenOff"), [] { return TfmBasic::Create<TrptInventoryWrittenOff>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptStock"), QStringLiteral("rpt_Stock"), [] { return TfmBasic::Create<TrptStock>(); });
    // The weekly distribution document shares rpt_StockReorder with the reorder report, though its
    // parameter form is in fm_RPTStockForms.
    TTestBenchClasses::RegisterForm(QStringLiteral("TRptInterOfficeStockDistributionWeekly"), QStringLiteral("rpt_StockReorder"), [] { return TfmBasic::Create<TRptInterOfficeStockDistributionWeekly>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptStockReorder"), QStringLiteral("rpt_StockReorder"), [] { return TfmBasic::Create<TrptStockReorder>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRptTasks"), QStringLiteral("fm_RptTasks"), [] { return TfmBasic::Create<TfmRptTasks>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptTasks"), QStringLiteral("rpt_Tasks"), [] { return TfmBasic::Create<TrptTasks>(); });
    // The two usage parameter forms come before the usage documents. Their reports follow below as
    // TrptDailyUsage and TrptUsageSummary.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTDailyUsage"), QStringLiteral("fm_RPTDailyUsage"), [] { return TfmBasic::Create<TfmRPTDailyUsage>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTUsageSummary"), QStringLiteral("fm_RPTUsageSummary"), [] { return TfmBasic::Create<TfmRPTUsageSummary>(); });
    // The document's unit is rpt_CallProfiling, while the module registered for call profiling
    // above is in dm_UsageReports.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptCallProfilingCallDurations"), QStringLiteral("rpt_CallProfiling"), [] { return TfmBasic::Create<TrptCallProfilingCallDurations>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptCountryUsage"), QStringLiteral("rpt_CountryUsage"), [] { return TfmBasic::Create<TrptCountryUsage>(); });
    // Two documents from one unit: this one goes with the module for a single customer, the next
    // with the wider TdmDailyUsage.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptCustomerDailyUsage"), QStringLiteral("rpt_DailyUsage"), [] { return TfmBasic::Create<TrptCustomerDailyUsage>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptDailyUsage"), QStringLiteral("rpt_DailyUsage"), [] { return TfmBasic::Create<TrptDailyUsage>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptCustomerSavingsAnalysis"), QStringLiteral("rpt_SavingsAnalysis"), [] { return TfmBasic::Create<TrptCustomerSavingsAnalysis>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptTopCallsReport"), QStringLiteral("rpt_TopCalls"), [] { return TfmBasic::Create<TrptTopCallsReport>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptUsageSummary"), QStringLiteral("rpt_UsageSummary"), [] { return TfmBasic::Create<TrptUsageSummary>(); });
    // Frames are made by TfrBasic::Create and registered by a call of their own, as they are not
    // windows built by TfmBasic. The two frames close the list. The classes named in the notes
    // below can't be given a line: an abstract class can't be created, and a template is no class
    // until it has its arguments.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRptBillingRecon"), QStringLiteral("fr_RptBillingRecon"), [] { return TfrBasic::Create<TfrRptBillingRecon>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrTaskSearch"), QStringLiteral("fr_TaskSearch"), [] { return TfrBasic::Create<TfrTaskSearch>(); });
    // TfmCrestovaReport: an abstract base.
    // TrptPeriodUsageDocument: a class template, made only as its report classes.
    // TrptUsageDocument: an abstract base.
}
