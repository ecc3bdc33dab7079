#include "billing_documents/un_BillingDocumentsInit.h"
#include "billing_documents/financial/dm_FinancialReports.h"
#include "billing_documents/invoice/dm_Invoice.h"
#include "billing_documents/itemised/dm_ItemisedBill.h"
#include "billing_documents/rocloe/dm_RocLoeQuote.h"
#include "billing_documents/statement/dm_Statement.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterBillingDocumentsBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmFinancialSummary>(QStringLiteral("TdmFinancialSummary"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmOutstandingBalance>(QStringLiteral("TdmOutstandingBalance"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmBillingForUser>(QStringLiteral("TdmBillingForUser"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmCommissions>(QStringLiteral("TdmCommissions"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmAgentCommissionSummary>(QStringLiteral("TdmAgentCommissionSummary"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmDetailedSales>(QStringLiteral("TdmDetailedSales"), QStringLiteral("dm_FinancialReports"));
    TTestBenchClasses::RegisterDataModule<TdmInvoice>(QStringLiteral("TdmInvoice"), QStringLiteral("dm_Invoice"));
    TTestBenchClasses::RegisterDataModule<TdmItemisedBill>(QStringLiteral("TdmItemisedBill"), QStringLiteral("dm_ItemisedBill"));
    TTestBenchClasses::RegisterDataModule<TdmRocLoeQuote>(QStringLiteral("TdmRocLoeQuote"), QStringLiteral("dm_RocLoeQuote"));
    TTestBenchClasses::RegisterDataModule<TdmStatement>(QStringLiteral("TdmStatement"), QStringLiteral("dm_Statement"));
}
