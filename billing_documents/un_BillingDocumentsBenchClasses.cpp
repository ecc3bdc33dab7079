/*
 * Tells the developer bench which billing document classes it can build by name. One function
 * makes three kinds of entry in TTestBenchClasses: data modules, given as a template argument, and
 * forms and frames, given as small creating functions. Each entry pairs a class name with the base
 * name of a header included here, both typed as plain text. The function keeps no state and reads
 * no result back, so no entry relies on another. RegisterBillingDocumentsForms calls it at
 * start-up.
 */
#include "billing_documents/un_BillingDocumentsInit.h"
#include "billing_documents/financial/dm_FinancialReports.h"
#include "billing_documents/financial/fm_RPTFinancialReports.h"
#include "billing_documents/financial/rpt_Commissions.h"
#include "billing_documents/financial/rpt_DetailedSales.h"
#include "billing_documents/financial/rpt_FinancialSummary.h"
#include "billing_documents/financial/rpt_OutstandingBalance.h"
#include "billing_documents/invoice/dm_Invoice.h"
#include "billing_documents/invoice/fm_CustInvoice.h"
#include "billing_documents/invoice/fr_RPTInvoice.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "billing_documents/itemised/dm_ItemisedBill.h"
#include "billing_documents/itemised/rpt_ItemisedBill.h"
#include "billing_documents/itemised/rpt_ItemisedBillComparative.h"
#include "billing_documents/itemised/rpt_ItemisedBillDetailed.h"
#include "billing_documents/itemised/rpt_ItemisedBillSummary.h"
#include "billing_documents/itemisedframes/fr_LineAllocationsForItemisedBill.h"
#include "billing_documents/itemisedframes/fr_RPTItemisedBill.h"
#include "billing_documents/recipients/fr_CustBillingReports.h"
#include "billing_documents/rocloe/dm_RocLoeQuote.h"
#include "billing_documents/rocloe/fm_LoeAndRoc.h"
#include "billing_documents/rocloe/fm_ViewQueuedInvoices.h"
#include "billing_documents/rocloe/fr_CustQuotes.h"
#include "billing_documents/rocloe/rpt_RocLoeQuote.h"
#include "billing_documents/statement/dm_Statement.h"
#include "billing_documents/statement/fr_RPTStatement.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "shell/devbench/un_TestBenchClasses.h"

// Nothing ties the quoted names to the type beside them. A class renamed in its header fails to
// compile in the template argument, but the quoted name keeps the old spelling, so change both
// together, and the unit text too when a class moves to another header. A new class also needs its
// header included above.
void RegisterBillingDocumentsBenchClasses()
{
    // Data modules go in without a creating function: the type itself is the template argument,
    // and RegisterDataModule decides how one is made. The first six share the unit
    // dm_FinancialReports, so the unit text alone does not identify a class.
    TTestBenchClasses::RegisterDataModule<TdmFinancialSummary>(QStringLiteral("TdmFinancialSummary"), QStringLiteral("dm_FinancialReports"));
    // This module is also the parameter block of its report: QueueOutstandingBalance gets it
    // through TrptOutstandingBalance::Params() and writes the filters straight into it.
    TTestBenchClasses::RegisterDataModule<TdmOutstandingBalance>(QStringLiteral("TdmOutstandingBalance"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmBillingForUser>(QStringLiteral("TdmBillingForUser"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmCommissions>(QStringLiteral("TdmCommissions"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmAgentCommissionSummary>(QStringLiteral("TdmAgentCommissionSummary"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmDetailedSales>(QStringLiteral("TdmDetailedSales"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmInvoice>(QStringLiteral("TdmInvoice"), QStringLiteral("dm_Invoice"));
    TTestBenchClasses::RegisterDataModule<TdmItemisedBill>(QStringLiteral("TdmItemisedBill"), QStringLiteral("dm_ItemisedBill"));
    TTestBenchClasses::RegisterDataModule<TdmRocLoeQuote>(QStringLiteral("TdmRocLoeQuote"), QStringLiteral("dm_RocLoeQuote"));
    TTestBenchClasses::RegisterDataModule<TdmStatement>(QStringLiteral("TdmStatement"), QStringLiteral("dm_Statement"));

    // Forms need a creating function. The lambda captures nothing, so it stays valid after this
    // function returns, and the window is built only when the lambda is called. The four TfmRPT
    // classes are parameter windows whose values the Queue functions in
    // un_BillingDocumentsInit.cpp read.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTBillingForUser"), QStringLiteral("fm_RPTFinancialReports"), [] { return TfmBasic::Create<TfmRPTBillingForUser>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTDetailedSales"), QStringLiteral("fm_RPTFinancialReports"), [] { return TfmBasic::Create<TfmRPTDetailedSales>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTFinancialSummary"), QStringLiteral("fm_RPTFinancialReports"), [] { return TfmBasic::Create<TfmRPTFinancialSummary>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmRPTOutstandingBalance"), QStringLiteral("fm_RPTFinancialReports"), [] { return TfmBasic::Create<TfmRPTOutstandingBalance>(); });
    // The financial Trpt classes are reports, yet they go in through RegisterForm and
    // TfmBasic::Create like a window. In a queued run the report comes from Batcher.Reports().Add
    // and the Queue function then fills it. Made here, it gets none of those values from this code
    // and starts with whatever its class sets by itself.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptAgentCommissionSummary"), QStringLiteral("rpt_Commissions"), [] { return TfmBasic::Create<TrptAgentCommissionSummary>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptBillingForUser"), QStringLiteral("rpt_Commissions"), [] { return TfmBasic::Create<TrptBillingForUser>(); });
    // In a queued run TrptCommissions takes just an account ID, while the agent summary above also
    // takes a service ID; the two share a unit but not a parameter window.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptCommissions"), QStringLiteral("rpt_Commissions"), [] { return TfmBasic::Create<TrptCommissions>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptDetailedSales"), QStringLiteral("rpt_DetailedSales"), [] { return TfmBasic::Create<TrptDetailedSales>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptFinancialSummary"), QStringLiteral("rpt_FinancialSummary"), [] { return TfmBasic::Create<TrptFinancialSummary>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptOutstandingBalance"), QStringLiteral("rpt_OutstandingBalance"), [] { return TfmBasic::Create<TrptOutstandingBalance>(); });
    // This class and the next are also registered with TfmMain in RegisterBillingDocumentsForms,
    // under the bill tab names. Those are separate calls, so a new bill window needs an entry in
    // both places.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustCreditNote"), QStringLiteral("fm_CustInvoice"), [] { return TfmBasic::Create<TfmCustCreditNote>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustInvoice"), QStringLiteral("fm_CustInvoice"), [] { return TfmBasic::Create<TfmCustInvoice>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptInvoice"), QStringLiteral("rpt_Invoice"), [] { return TfmBasic::Create<TrptInvoice>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBill"), QStringLiteral("rpt_ItemisedBill"), [] { return TfmBasic::Create<TrptItemisedBill>(); });
    // The comparative bills keep their summary forms in this same unit, so
    // TrptItemisedBillComparativeSummary carries rpt_ItemisedBillComparative and not
    // rpt_ItemisedBillSummary, as its name might suggest.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillComparative"), QStringLiteral("rpt_ItemisedBillComparative"), [] { return TfmBasic::Create<TrptItemisedBillComparative>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillComparativeEntity"), QStringLiteral("rpt_ItemisedBillComparative"), [] { return TfmBasic::Create<TrptItemisedBillComparativeEntity>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillComparativeSummary"), QStringLiteral("rpt_ItemisedBillComparative"), [] { return TfmBasic::Create<TrptItemisedBillComparativeSummary>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillComparativeSummaryEntity"), QStringLiteral("rpt_ItemisedBillComparative"), [] { return TfmBasic::Create<TrptItemisedBillComparativeSummaryEntity>(); });
    // Each detailed bill is registered twice, once plain and once with the Entity ending, because
    // the two are separate classes and each creating function builds just one. The Root class is
    // the exception, with no Entity partner in this list.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillDetailed"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillDetailed>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillDetailedEntity"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillDetailedEntity>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillDetailedRoot"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillDetailedRoot>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillPrepaidSMSDetailed"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillPrepaidSMSDetailed>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillPrepaidSMSDetailedEntity"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillPrepaidSMSDetailedEntity>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillSMSDetailed"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillSMSDetailed>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillSMSDetailedEntity"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillSMSDetailedEntity>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillVelioDetailed"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillVelioDetailed>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillVelioDetailedEntity"), QStringLiteral("rpt_ItemisedBillDetailed"), [] { return TfmBasic::Create<TrptItemisedBillVelioDetailedEntity>(); });
    // The summary bills keep to the pairs without exception: four classes, each with an Entity
    // partner, from one unit. The plain TrptItemisedBillSummary comes third because the names run
    // alphabetically, not from general to special.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillPrepaidSMSSummary"), QStringLiteral("rpt_ItemisedBillSummary"), [] { return TfmBasic::Create<TrptItemisedBillPrepaidSMSSummary>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillPrepaidSMSSummaryEntity"), QStringLiteral("rpt_ItemisedBillSummary"), [] { return TfmBasic::Create<TrptItemisedBillPrepaidSMSSummaryEntity>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillSMSSummary"), QStringLiteral("rpt_ItemisedBillSummary"), [] { return TfmBasic::Create<TrptItemisedBillSMSSummary>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillSMSSummaryEntity"), QStringLiteral("rpt_ItemisedBillSummary"), [] { return TfmBasic::Create<TrptItemisedBillSMSSummaryEntity>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillSummary"), QStringLiteral("rpt_ItemisedBillSummary"), [] { return TfmBasic::Create<TrptItemisedBillSummary>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillSummaryEntity"), QStringLiteral("rpt_ItemisedBillSummary"), [] { return TfmBasic::Create<TrptItemisedBillSummaryEntity>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillVelioSummary"), QStringLiteral("rpt_ItemisedBillSummary"), [] { return TfmBasic::Create<TrptItemisedBillVelioSummary>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptItemisedBillVelioSummaryEntity"), QStringLiteral("rpt_ItemisedBillSummary"), [] { return TfmBasic::Create<TrptItemisedBillVelioSummaryEntity>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLoeAndRoc"), QStringLiteral("fm_LoeAndRoc"), [] { return TfmBasic::Create<TfmLoeAndRoc>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewCustQueuedInvoices"), QStringLiteral("fm_ViewQueuedInvoices"), [] { return TfmBasic::Create<TfmViewCustQueuedInvoices>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptRocLoeQuote"), QStringLiteral("rpt_RocLoeQuote"), [] { return TfmBasic::Create<TrptRocLoeQuote>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptStatement"), QStringLiteral("rpt_Statement"), [] { return TfmBasic::Create<TrptStatement>(); });
    // The _Base class is listed as a report in its own right beside TrptStatement. That works as
    // long as it can be constructed: a pure virtual method left open in it would stop this line
    // compiling, which is also why the abstract base named at the end has no entry.
    TTestBenchClasses::RegisterForm(QStringLiteral("TrptStatement_Base"), QStringLiteral("rpt_Statement"), [] { return TfmBasic::Create<TrptStatement_Base>(); });
    // Frames use TfrBasic::Create instead of TfmBasic::Create. No parent is passed here, unlike
    // the workbench tabs in un_BillingDocumentsInit.cpp, whose creating functions receive the
    // parent widget and hand it on.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRPTInvoice"), QStringLiteral("fr_RPTInvoice"), [] { return TfrBasic::Create<TfrRPTInvoice>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrLineAllocationsForItemisedBill"), QStringLiteral("fr_LineAllocationsForItemisedBill"), [] { return TfrBasic::Create<TfrLineAllocationsForItemisedBill>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRPTItemisedBill"), QStringLiteral("fr_RPTItemisedBill"), [] { return TfrBasic::Create<TfrRPTItemisedBill>(); });
    // The frame and its Tab class are separate classes of one unit. The workbench is given the Tab
    // class, as a TfrCustInfo pointer, while the bench can open either one; the quotes below are
    // split the same way.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustBillingReports"), QStringLiteral("fr_CustBillingReports"), [] { return TfrBasic::Create<TfrCustBillingReports>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustBillingReportsTab"), QStringLiteral("fr_CustBillingReports"), [] { return TfrBasic::Create<TfrCustBillingReportsTab>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustQuotes"), QStringLiteral("fr_CustQuotes"), [] { return TfrBasic::Create<TfrCustQuotes>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustQuotesTab"), QStringLiteral("fr_CustQuotes"), [] { return TfrBasic::Create<TfrCustQuotesTab>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrRPTStatement"), QStringLiteral("fr_RPTStatement"), [] { return TfrBasic::Create<TfrRPTStatement>(); });
    // TfmCustomCustInvoice: an abstract base.
}
