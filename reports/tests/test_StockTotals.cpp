// The billing totals report: the month captions oldest first, the text file
// of the monthly totals and of the individual lines against golden files
// (debit and credit named alike on the page and in the file), the stock
// selection sent only when partial, and the service line.
#include "StockReportFixture.h"
#include "core/domain/un_Exceptions.h"
#include "reports/stock/rpt_Stock.h"
#include "billing/un_BillingInit.h"

using namespace stocktest;

namespace {

// Runs the billing totals report over a small ledger of bills in four account months and checks it
// as golden text files, as PDF text and through its query parameters. SetUp lays the ledger,
// Totals returns a report on account 7 and company 31, and each test changes what it needs before
// running it. The billing domain classes are registered once for the suite, after the base
// fixture's own suite set-up.
class StockTotalsTest : public StockReportTest {
protected:
    static void SetUpTestSuite()
    {
        StockReportTest::SetUpTestSuite();
        RegisterBillingDomainClasses();
    }
    void SetUp() override
    {
        StockReportTest::SetUp();
        // Four months are stored but the report on account 7 captions only three, so September is
        // there to be left out.
        Exec("insert into dbo.AccountCode (accID, description, shortDesc) values (7, 'December 2026', '2026/12'), "
             "(6, 'November 2026', '2026/11'), (5, 'October 2026', '2026/10'), (4, 'September 2026', '2026/09')");
        Exec("insert into dbo.Service (serviceID, Description, CompanyID, isActive) values (5100, 'Cellular', 31, 1)");
        // Puts stock 31 in group 2, so the selection test's group and stock IDs point at the same
        // item.
        Exec("update dbo.Stock set GroupID = 2 where stockID = 31");
        Exec("insert into dbo.Bill (BillID, AccID, CustID, BillTypeID, InvNo, TransactionDate, ServiceID) values "
             "(1, 7, 34, 2, 'INV-1', '2026-12-05', 5100), (2, 7, 41, 4, 'CN-1', '2026-12-09', 5100), "
             "(3, 6, 34, 2, 'INV-0', '2026-11-05', 5100), (4, 5, 34, 2, 'INV-9', '2026-10-05', 5100), "
             "(5, 4, 34, 2, 'INV-8', '2026-09-05', 5100)");
        // Each VAT is 15% of Qty times Price, for example 3 x 5 = 15 gives 2.25. October's line is
        // 4 x 80 = 320 before VAT, the 320.00 looked for on the page.
        Exec("insert into dbo.Invoice (BillID, StockID, Description, Qty, Price, VAT) values "
             "(1, 30, 'Handset', 2, 100, 30), (1, 31, 'SIM', 3, 5, 2.25), (2, 30, 'Handset back', 1, 100, 15), "
             "(3, 30, 'Handset', 1, 90, 13.5), (4, 30, 'Handset', 4, 80, 48), (5, 30, 'Handset', 9, 80, 108)");
    }
    // Account 7 is December 2026, the last of the three months shown. Individual switches between
    // monthly totals and single lines, and is the only setting that differs between the two golden
    // files.
    std::unique_ptr<TrptStock> Totals(bool Individual = false)
    {
        std::unique_ptr<TrptStock> r(TfmBasic::Create<TrptStock>());
        r->SetSilentExceptions(true);
        r->SetAccountID(7);
        r->SetCompanyID(31);
        r->SetGroupByOffice(true);
        r->SetShowIndividualItems(Individual);
        return r;
    }
};

} // namespace

TEST_F(StockTotalsTest, TheMonthCaptionsRunOldestFirst)
{
    auto r = Totals();
    // The list ends with the chosen account's month and goes back two more.
    EXPECT_EQ(r->MonthCaptions(), (QStringList{"Oct 2026", "Nov 2026", "Dec 2026"}));
}

TEST_F(StockTotalsTest, TheTextFilesOfTheMonthlyTotalsAndOfTheLines)
{
    auto monthly = Totals();
    ExpectGoldenText(*monthly, "stock_totals.txt");
    auto lines = Totals(true);
    ExpectGoldenText(*lines, "stock_totals_items.txt");
}

TEST_F(StockTotalsTest, ThePageNamesDebitsAndCreditsAsTheFileDoes)
{
    auto r = Totals();
    const QString text = PdfText(*r);
    for (const char* shown : {"Billing Totals Report", "Letter Telecom (Pty) Ltd", "Oct 2026", "Nov 2026", "Dec 2026", "Debit Transactions",
                              "Credit Transactions", "Totals for Harbour", "Totals for Letter office", "Grand Totals", "320.00", "260.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    EXPECT_FALSE(text.contains(QStringLiteral("Service:"))) << "<all> services print no service line";
    // Harbour's only line is the credit note.
    const qsizetype harbour = text.indexOf(QStringLiteral("Harbour"));
    // The credit heading is searched from Harbour's first mention onwards, so one printed earlier
    // for another office is not taken for Harbour's.
    EXPECT_LT(text.indexOf(QStringLiteral("Credit Transactions"), harbour), text.indexOf(QStringLiteral("Totals for Harbour")));

    auto served = Totals();
    served->SetOutServiceID(5100);
    // Only the ID was set, so the description has to come from the Service row 5100.
    EXPECT_EQ(served->GetOutServiceDescription(), QStringLiteral("Cellular"));
    const QString withService = PdfText(*served);
    EXPECT_TRUE(withService.contains(QStringLiteral("Service:")));
    EXPECT_TRUE(withService.contains(QStringLiteral("Cellular")));
}

TEST_F(StockTotalsTest, OnlyAPartialStockSelectionNarrowsTheReport)
{
    // Null says whether both stock parameters must stay null for that state.
    const struct {
        const char* Name;
        SelectedSummary State;
        bool Null;
    } cases[] = {{"nothing", SelectedSummary::None, true}, {"everything", SelectedSummary::All, true}, {"some", SelectedSummary::Some, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto r = Totals();
        TStockSelectionFilter filter;
        filter.AllStockSelectedState = c.State;
        // The same IDs are filled in for all three cases, so the selected state alone must decide
        // whether they are sent.
        filter.SelectedStockGroupIDs = {2};
        filter.SelectedStockIDs = {31};
        r->SetStockSelectionFilter(filter);
        // The parameters are read before anything is printed, so setting the filter must bind them
        // at once.
        db::Query& q = *r->Params().qryStockSales;
        EXPECT_EQ(q.ParamByName(QStringLiteral("StockGroupIDs")).IsNull(), c.Null);
        EXPECT_EQ(q.ParamByName(QStringLiteral("StockIDs")).IsNull(), c.Null);
        if (!c.Null) {
            EXPECT_EQ(q.ParamByName(QStringLiteral("StockIDs")).AsString(), QStringLiteral("31"));
            r->Destination = TOrvoReportDestination::rdFile;
            r->Print();
            // Stock 31 has a single invoice line, on bill 1, so the narrowed report holds one
            // record.
            EXPECT_EQ(r->DataInterface().ViewDataset()->RecordCount(), 1);
        }
    }
}

TEST_F(StockTotalsTest, AnotherRunWithoutStockLinesIsNoData)
{
    // The month exists but no bill refers to it, so the result is empty for want of lines and not
    // for want of the month.
    Exec("insert into dbo.AccountCode (accID, description, shortDesc) values (9, 'March 2027', '2027/03')");
    auto r = Totals();
    r->SetAccountID(9);
    r->Destination = TOrvoReportDestination::rdFile;
    EXPECT_THROW(r->Print(), EEmptyReport);
}
