/*
 * Connects the billing documents to the rest of the program at start-up. The Queue functions turn
 * the values of a parameter form into a report in the batcher, and RegisterBillingDocumentsReports
 * files them in the report catalogue by action name. RegisterBillingDocumentsForms registers
 * windows and workbench tabs as creating functions and fills two hooks, one to show an invoice and
 * one to refresh the workbench. A Queue function that checks its form does so before adding the
 * report, so a refused run adds nothing to the batch.
 */
#include "un_BillingDocumentsInit.h"
#include "billing_documents/invoice/fm_CustInvoice.h"
#include "reporting/webconsole/fm_CustReports.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "billing_documents/rocloe/fm_LoeAndRoc.h"
#include "billing_documents/rocloe/fr_CustQuotes.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "billing_documents/recipients/fr_CustBillingReports.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "shell/startup/fm_Main.h"
#include "billing_documents/financial/fm_RPTFinancialReports.h"
#include "billing_documents/financial/rpt_Commissions.h"
#include "billing_documents/financial/rpt_DetailedSales.h"
#include "billing_documents/financial/rpt_FinancialSummary.h"
#include "billing_documents/financial/rpt_OutstandingBalance.h"
#include "core/domain/un_Exceptions.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"

namespace {

// Shared by the three runs that need one account; they take an account ID of -1 as none given.
const QString NoAccountCode = QStringLiteral("Please specify an account code.");

void QueueFinancialSummary(TfmRPTFinancialSummary& f, TOrvoCustomBatcher& Batcher)
{
    // Refresh comes before the check and the reads, so both work from the state it leaves in the
    // form.
    f.Refresh();
    if (f.IsNothingSelected())
        throw EOrvoException(QStringLiteral("No account ID's were selected - please select at least one."));
    auto* r = Batcher.Reports().Add<TrptFinancialSummary>();
    r->SetAccountID(f.GetAccountID());
    r->UseAccID = f.GetUseAccID();
    r->DateTimeFrom = f.GetDateTimeFrom();
    r->DateTimeTo = f.GetDateTimeTo();
    r->SetCompanyID(f.GetCompanyID());
    r->SetOffices(f.GetOffices());
    r->SetTransactionList(f.TransactionList());
    r->IncludeBillDescription = f.GetIncludeBillDescription();
    r->SetDateTimeIsEnteredDate(f.GetDateTimeIsEnteredDate());
}

void QueueOutstandingBalance(TfmRPTOutstandingBalance& f, TOrvoCustomBatcher& Batcher)
{
    // The value -1 means different things on each side. In the form it is no choice and stops the
    // run; in the parameters it stands for every company. So a form value of -1 throws, 0 is
    // stored as -1, and 7 is stored as 7.
    if (f.GetCompanyID() == -1)
        throw EOrvoException(QStringLiteral("Please specify a company."));
    auto* r = Batcher.Reports().Add<TrptOutstandingBalance>();
    // p refers to the report's own parameter object, so the assignments below change the report
    // itself; with a copy in its place the filters would be lost.
    TdmOutstandingBalance& p = r->Params();
    f.GetAccountTypeIDs(p.AccountTypeIDs);
    p.BalanceOperator = f.GetBalanceOperator();
    p.BalanceValue = f.GetBalanceValue();
    p.DebtCollectorID = f.GetDebtCollectorID();
    // "<all>" (0) is every company.
    p.CompanyID = f.GetCompanyID() == 0 ? -1 : f.GetCompanyID();
    p.Offices.Assign(f.GetOffices());
    p.GroupByAgent = f.GetGroupByAgent();
    p.Option = f.GetOption();
    p.UserID = f.GetUserID();
    r->SummaryOnly = f.GetSummaryOnly();
    p.SetTransactionDate(f.GetTransactionDate());
    p.ServicerID = f.GetServicerID();
    f.GetSelectedCustCategoryStatusIDs(p.CustCategoryStatusIDs);
}

void QueueBillingForUser(TfmRPTBillingForUser& f, TOrvoCustomBatcher& Batcher)
{
    // The account is checked first, so with neither value given the user sees the account message.
    // The service ID is passed on unchecked.
    if (f.GetAccountID() == -1)
        throw EOrvoException(NoAccountCode);
    if (f.GetUserID() == -1)
        throw EOrvoException(QStringLiteral("Please specify a user."));
    auto* r = Batcher.Reports().Add<TrptBillingForUser>();
    r->SetAccountID(f.GetAccountID());
    r->UserID = f.GetUserID();
    r->SetServiceID(f.GetServiceID());
}

void QueueCommissions(TfmRPTAccountID& f, TOrvoCustomBatcher& Batcher)
{
    if (f.GetAccountID() == -1)
        throw EOrvoException(NoAccountCode);
    Batcher.Reports().Add<TrptCommissions>()->SetAccountID(f.GetAccountID());
}

void QueueAgentCommissionSummary(TfmRPTAccService& f, TOrvoCustomBatcher& Batcher)
{
    if (f.GetAccountID() == -1)
        throw EOrvoException(NoAccountCode);
    auto* r = Batcher.Reports().Add<TrptAgentCommissionSummary>();
    r->SetAccountID(f.GetAccountID());
    r->SetServiceID(f.GetServiceID());
}

void QueueDetailedSales(TfmRPTDetailedSales& f, TOrvoCustomBatcher& Batcher)
{
    // No value is required here: the report is added whatever the form holds.
    auto* r = Batcher.Reports().Add<TrptDetailedSales>();
    r->SetOwnerID(f.GetOwnerID());
    r->OwnerName = f.GetOwnerName();
    r->SetOfficeID(f.GetOfficeID());
    r->OfficeName = f.GetOfficeName();
    r->SetStartDate(f.GetStartDate());
    r->SetEndDate(f.GetEndDate());
    r->IsSummary = f.GetIsSummary();
    r->SetOUTServiceID(f.GetOUTServiceID());
    r->OUTServiceName = f.GetOUTServiceName();
}

} // namespace

void RegisterBillingDocumentsReports()
{
    // The type given to CatalogueFill is the form type the Queue function takes as its first
    // argument, so the two must be changed together. Commissions and the agent summary use the
    // general account forms, the others a form of their own.
    TReportCatalogue::Fill(QStringLiteral("actRptAgentCommissionSummary"), CatalogueFill<TfmRPTAccService>(&QueueAgentCommissionSummary));
    TReportCatalogue::Fill(QStringLiteral("actRptBillingForUser"), CatalogueFill<TfmRPTBillingForUser>(&QueueBillingForUser));
    TReportCatalogue::Fill(QStringLiteral("actRptCommissions"), CatalogueFill<TfmRPTAccountID>(&QueueCommissions));
    // This key has RPT in capitals where the others have Rpt. Keep the spelling, as QString
    // comparison is case-sensitive by default.
    TReportCatalogue::Fill(QStringLiteral("actRPTDetailedSales"), CatalogueFill<TfmRPTDetailedSales>(&QueueDetailedSales));
    TReportCatalogue::Fill(QStringLiteral("actRptFinancialSummary"), CatalogueFill<TfmRPTFinancialSummary>(&QueueFinancialSummary));
    TReportCatalogue::Fill(QStringLiteral("actRptOutstandingBalance"), CatalogueFill<TfmRPTOutstandingBalance>(&QueueOutstandingBalance));
}

void RegisterBillingDocumentsForms()
{
    RegisterBillingDocumentsBenchClasses();
    TfmMain::RegisterFormClass(CustTabNames::BillInvoice, [] { return TfmBasic::Create<TfmCustInvoice>(); });
    TfmMain::RegisterFormClass(CustTabNames::BillCreditNote, [] { return TfmBasic::Create<TfmCustCreditNote>(); });
    TInvoiceFormSeams::ViewInvoice = [](int CustID, int BillID, int FormatCode, const QString& InvNo, const QString& Service,
                                        const QString& AccountCode, const QString& Format) {
        // A hidden console for the one invoice, freed when it has shown it.
        std::unique_ptr<TfmCustReports_NotMdi> reports(TfmBasic::Create<TfmCustReports_NotMdi>());
        // The view call takes no customer, so the customer must be set on the console first.
        reports->SetcustID(CustID);
        reports->ManualyViewInvoice(BillID, FormatCode, InvNo, Service, AccountCode, Format);
    };
    TfmMain::RegisterFormClass(TfmCustomerServices::LoeAndRocClass, [] { return TfmBasic::Create<TfmLoeAndRoc>(); });
    TCustWorkbenchFrames::Register(CustTabNames::Quotes, [](QWidget* Parent) -> TfrCustInfo* {
        return TfrBasic::Create<TfrCustQuotesTab>(Parent);
    });
    // The main window and the workbench are looked up at each call, not when the hook is set, as
    // neither need exist at start-up. If either is absent, or the workbench has no refresh action,
    // the call does nothing.
    TfmLoeAndRoc::RefreshWorkbench = [] {
        if (TfmMain* main = TfmMain::Instance())
            if (auto* bench = main->findChild<TfmCustomerServices*>())
                if (bench->actRefresh)
                    bench->actRefresh->Execute();
    };
    // The workbench's "Email Billing Recipients" tab.
    TCustWorkbenchFrames::Register(CustTabNames::BillingRecipients,
                                   [](QWidget* Parent) -> TfrCustInfo* { return TfrBasic::Create<TfrCustBillingReportsTab>(Parent); });
}
