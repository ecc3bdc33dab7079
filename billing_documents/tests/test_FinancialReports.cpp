// The financial reports on a small ledger: the text outputs of the financial
// summary, the outstanding balance and the agent commission summary against
// their golden files, the period caption, the balance shares and condition,
// the detailed sales counts, and the report module's refusals.
#include "ItemisedBillFixture.h"
#include "billing_documents/financial/fm_RPTFinancialReports.h"
#include "billing_documents/financial/rpt_Commissions.h"
#include "billing_documents/financial/rpt_DetailedSales.h"
#include "billing_documents/financial/rpt_FinancialSummary.h"
#include "billing_documents/financial/rpt_OutstandingBalance.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "parties/pickers/fr_CompanyOffice.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ErrorText.h"
#include <QRegularExpression>
#include <QComboBox>
#include <QTreeWidget>

using namespace ibtest;

namespace {

class FinancialReportsTest : public BillingDocumentTest {
protected:
    void SetUp() override
    {
        BillingDocumentTest::SetUp();
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (20, 'Olga', 'Owner')");
        Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description) values (1, 'Active')");
        Exec("insert into dbo.AccountCode (accID, description, closedOff) values (7, 'November 2026', 1)");
        Exec("update dbo.Customer set UOwnerID = 20, MasterStatusID = 1 where CustID in (34, 35)");
        Exec("insert into dbo.Stock (stockID, description, Commission, Commissionable) values (1, 'Handset', 10, 1), (2, 'Airtime', 12, 1)");
        // Aged on 2026/12/16: 6, 45, 75 and 200 days.
        Exec("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Amount, VAT, TransactionDate, Timestamped, InvNo, "
             "Reference, Description, UserID) values "
             "(1, 34, 7, 5, 2, 1000, 150, '2026-12-10T00:00:00.000', '2026-12-11T10:30:15.000', 'INV001', null, ' Handsets ', 20), "
             "(2, 34, 7, 5, 2, 200, 30, '2026-11-01T08:15:00.000', '2026-11-01T08:15:00.000', 'INV002', null, 'Airtime', 20), "
             "(3, 34, 7, 46, 3, -100, 0, '2026-10-02T00:00:00.000', '2026-10-02T00:00:00.000', null, 'CSH9', 'Cash', 20), "
             "(4, 35, 7, 5, 2, 50, 0, '2026-05-30T00:00:00.000', '2026-05-30T00:00:00.000', 'INV003', null, 'Old', null)");
        Exec("insert into dbo.Invoice (InvoiceID, BillID, StockID, Description, Qty, Price) values "
             "(1, 1, 1, 'Handset', 10, 100), (2, 2, 2, 'Airtime', 4, 50), (3, 4, 2, 'Airtime', 1, 50)");
    }
    static TOrvoFinancialSummaryRecList Kinds(std::initializer_list<std::pair<int, bool>> List)
    {
        TOrvoFinancialSummaryRecList kinds;
        for (const auto& [id, detail] : List) {
            auto* rec = kinds.Add();
            rec->AccID = id;
            rec->ShowDetail = detail;
        }
        return kinds;
    }
    template <class T> std::unique_ptr<T> New()
    {
        std::unique_ptr<T> r(TfmBasic::Create<T>());
        r->SetSilentExceptions(true);
        return r;
    }
};

TEST_F(FinancialReportsTest, TheFinancialSummaryTextListsEveryRowOfTheChosenKinds)
{
    auto r = New<TrptFinancialSummary>();
    r->SetAccountID(November);
    r->SetTransactionList(Kinds({{5, true}, {46, false}}));
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT, QStringLiteral("financial_summary.txt"));
    EXPECT_EQ(text, Golden(QStringLiteral("financial_summary.txt")));
}

TEST_F(FinancialReportsTest, ADateRangeRunIsCaptionedWithItsPeriod)
{
    const struct {
        bool Entered;
        QDateTime From, To;
        const char* Caption;
    } cases[] = {
        {false, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)),
         "Transactions  between 2026/03/01 and 2026/03/31 23:59:59"},
        {true, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(18, 30)),
         "Entered  between 2026/03/01 and 2026/03/31 18:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(FinancialSummaryRangeCaption(c.Entered, rtl::FromQDateTime(c.From), rtl::FromQDateTime(c.To)), QString::fromLatin1(c.Caption));
    }
    // The report's own label carries it (it is not left empty on a range run).
    auto r = New<TrptFinancialSummary>();
    r->UseAccID = false;
    r->DateTimeFrom = rtl::FromQDateTime(cases[0].From.addYears(-1));
    r->DateTimeTo = rtl::FromQDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    r->SetTransactionList(Kinds({{5, true}}));
    r->LoadData();
    r->PrepareReport();
    EXPECT_EQ(r->AccountCodeLabel().caption, QStringLiteral("Transactions  between 2025/03/01 and 2026/12/31 23:59:59"));
}

TEST_F(FinancialReportsTest, TheOutstandingBalanceTextAndItsSharesOfTheTotal)
{
    auto r = New<TrptOutstandingBalance>();
    r->Params().CompanyID = -1;
    r->Params().DebtCollectorID = -1;
    r->Params().BalanceOperator = TRelationalOperator::relNotEqual;
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT, QStringLiteral("outstanding_balance.txt"));
    EXPECT_EQ(text, Golden(QStringLiteral("outstanding_balance.txt")));
    // Total 1,330.00: current 1,150 (86%), 30 days 230 (17%), 60 days -100 (-8%), 90 none, 120+ 50 (4%).
    Output(*r, TOrvoReportFileFormat::ffPDF);
    QStringList shares;
    for (report::Label* l : r->Shares)
        shares << l->caption;
    EXPECT_EQ(shares, (QStringList{"86%", "17%", "-8%", "0%", "4%", "100%"}));
    EXPECT_EQ(r->lblBalance->caption, QStringLiteral("<> 0.00"));
    EXPECT_EQ(r->lblCompany->caption, QStringLiteral("Vosk Qel, all companies"));
    EXPECT_FALSE(r->lblTransactionDate->visible);
}

TEST_F(FinancialReportsTest, BalancesThatAllAddUpToZeroLeaveTheSharesEmpty)
{
    Exec("delete from dbo.Bill where BillID in (1, 2, 4)");
    Exec("insert into dbo.Bill (CustID, AccID, AccTransID, Amount, VAT, TransactionDate) values (34, 7, 5, 100, 0, '2026-12-01T00:00:00.000')");
    auto r = New<TrptOutstandingBalance>();
    r->Params().CompanyID = -1;
    r->Params().DebtCollectorID = -1;
    r->Params().BalanceOperator = TRelationalOperator::relEqual;
    Output(*r, TOrvoReportFileFormat::ffPDF);
    QStringList shares;
    for (report::Label* l : r->Shares)
        shares << l->caption;
    EXPECT_EQ(shares, (QStringList{"", "", "", "", "", "100%"}));
}

TEST_F(FinancialReportsTest, TheAgentCommissionSummaryTextWritesWholePercentages)
{
    auto r = New<TrptAgentCommissionSummary>();
    r->SetAccountID(November);
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT, QStringLiteral("agent_commission_summary.txt"));
    EXPECT_EQ(text, Golden(QStringLiteral("agent_commission_summary.txt")));
    EXPECT_TRUE(text.contains("\"Owner, Olga\",\"Airtime\",\"250.00\",\"12\",\"30.00\""));
}

TEST_F(FinancialReportsTest, DisconnectionsCountAgainstActivationsAndTheStatusCountStaysACount)
{
    Exec("insert into dbo.Service (serviceID, Description) values (5100, 'Cellular')");
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, DisconDate) values "
         "(1, 34, 5100, '2026-11-02T00:00:00.000', null), (2, 34, 5100, '2026-11-03T00:00:00.000', null), "
         "(3, 35, 5100, '2026-11-04T00:00:00.000', null), (4, 35, 5100, '2025-01-01T00:00:00.000', '2026-11-05T00:00:00.000')");
    for (bool summary : {false, true}) {
        SCOPED_TRACE(summary);
        auto r = New<TrptDetailedSales>();
        auto from = std::make_shared<TNullDateTime>();
        from->SetDateTime(false, rtl::EncodeDate(2026, 11, 1));
        auto to = std::make_shared<TNullDateTime>();
        to->SetDateTime(false, rtl::EncodeDate(2026, 11, 30));
        r->SetStartDate(from);
        r->SetEndDate(to);
        r->IsSummary = summary;
        Output(*r, TOrvoReportFileFormat::ffPDF);
        const QString text = rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), r->FileName, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nett Total :\\s+2\\b")))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Acme Mining")), !summary) << text.toStdString();
        if (summary) {
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Activation\\s+3\\b")))) << text.toStdString();
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Disconnection\\s+1\\b")))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("-1"))) << text.toStdString();
        }
    }
}

TEST_F(FinancialReportsTest, TheDetailedSalesTextIsWritten)
{
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate) values (1, 34, null, '2026-11-02T00:00:00.000')");
    auto r = New<TrptDetailedSales>();
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT);
    EXPECT_EQ(text, QByteArray("OfficeDesc,FullName,ServiceDesc,ContractStatus,AcctName\r\n"
                               "\"Letter office\",\"Owner, Olga\",\"\",\"Activation\",\"Acme Mining\"\r\n\r\n* end OF FILE *\r\n"));
}

TEST_F(FinancialReportsTest, TheReportModuleRefusesARunWithoutItsChoices)
{
    RegisterBillingDocumentsReports();
    const struct {
        const char* Action;
        std::function<void(TfmBasic&)> Clear;
        const char* Refusal;
    } cases[] = {
        {"actRptFinancialSummary", [](TfmBasic&) {}, "No account ID's were selected - please select at least one."},
        {"actRptOutstandingBalance", [](TfmBasic& f) { dynamic_cast<TfmRPTOutstandingBalance&>(f).frCompanyOffice->cboCompany->setCurrentIndex(-1); },
         "Please specify a company."},
        {"actRptBillingForUser", [](TfmBasic& f) { dynamic_cast<TfmRPTBillingForUser&>(f).SetAccountID(-1); }, "Please specify an account code."},
        {"actRptBillingForUser", [](TfmBasic& f) { dynamic_cast<TfmRPTBillingForUser&>(f).SetUserID(-1); }, "Please specify a user."},
        {"actRptCommissions", [](TfmBasic& f) { dynamic_cast<TfmRPTAccountID&>(f).SetAccountID(-1); }, "Please specify an account code."},
        {"actRptAgentCommissionSummary", [](TfmBasic& f) { dynamic_cast<TfmRPTAccountID&>(f).SetAccountID(-1); }, "Please specify an account code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Refusal);
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QString::fromLatin1(c.Action));
        ASSERT_NE(fill, nullptr);
        std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
        c.Clear(*form);
        TOrvoScreenBatcher batcher;
        EXPECT_EQ(orvotest::ErrorOf([&] { fill->Run(form.get(), batcher); }), QString::fromLatin1(c.Refusal));
        EXPECT_EQ(batcher.Reports().Count(), 0);
    }
    TReportCatalogue::Clear();
}

TEST_F(FinancialReportsTest, EachRunQueuesItsReportWithTheFormsChoices)
{
    RegisterBillingDocumentsReports();
    {
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptOutstandingBalance"));
        std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
        TOrvoScreenBatcher batcher;
        fill->Run(form.get(), batcher);
        ASSERT_EQ(batcher.Reports().Count(), 1);
        auto& r = dynamic_cast<TrptOutstandingBalance&>(*batcher.Reports().GetReport(0));
        EXPECT_EQ(r.Params().CompanyID, -1);
        EXPECT_EQ(r.Params().BalanceOperator, TRelationalOperator::relNotEqual);
        EXPECT_EQ(r.Params().Option, TOrvoOutstandingBalanceOption::oboOwner);
        EXPECT_TRUE(r.Params().GetTransactionDate()->GetIsNull());
        EXPECT_EQ(r.Params().CustCategoryStatusIDs.Count(), 0);
    }
    {
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptFinancialSummary"));
        std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
        auto& f = dynamic_cast<TfmRPTFinancialSummary&>(*form);
        // Ticked without touching the radio group: listed in detail.
        f.lvAccounts->topLevelItem(0)->setCheckState(0, Qt::Checked);
        TOrvoScreenBatcher batcher;
        fill->Run(form.get(), batcher);
        ASSERT_EQ(batcher.Reports().Count(), 1);
        auto& r = dynamic_cast<TrptFinancialSummary&>(*batcher.Reports().GetReport(0));
        ASSERT_EQ(r.GetTransactionList().Count(), 1);
        EXPECT_TRUE(r.GetTransactionList().GetItem(0)->ShowDetail);
        EXPECT_FALSE(r.UseAccID);
        EXPECT_EQ(r.GetCompanyID(), 0);
    }
    TReportCatalogue::Clear();
}

} // namespace
