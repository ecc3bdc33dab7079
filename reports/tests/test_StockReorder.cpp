// The stock reorder report and the weekly inter-office distribution: each
// office's units against its levels per supplier and stock item, the
// summary print, the company list, and the weekly report running its own
// query with the branches chosen for it.
#include "StockReportFixture.h"
#include "reports/stock/rpt_StockReorder.h"

using namespace stocktest;

namespace {

// Checks the reorder and weekly distribution reports through the text of their printed PDF. SetUp
// adds supplier, level and company rows to the base fixture, New creates a report, and each test
// sets its choices before PdfText runs it, then looks for captions and figures.
class StockReorderTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        Exec("insert into dbo.StockSupplier (StockID, CustID) values (30, 34)");
        // Stock 30 has levels at two offices for company 31: 5 + 3 = 8 held and 2 + 1 = 3 reorder,
        // which are the sums the first test expects. Stock 31 has a level only at office 40 and
        // for company 36, so both the company list and the receiving branch can exclude it.
        Exec("insert into dbo.StockOfficeLevel (StockID, OfficeID, CompanyID, HoldLevel, ReorderLevel) values "
             "(30, 40, 31, 5, 2), (30, 32, 31, 3, 1), (31, 40, 36, 1, 0)");
        Exec("insert into dbo.company (companyID, CompanyName, DisplayAs) values (36, 'Other Owner Ltd', 'Other Owner')");
    }
    // The caller owns the report. No choices are set here, so a test that sets none sees the
    // report's defaults.
    template <class T> std::unique_ptr<T> New()
    {
        std::unique_ptr<T> r(TfmBasic::Create<T>());
        r->SetSilentExceptions(true);
        return r;
    }
};

} // namespace

TEST_F(StockReorderTest, EachOfficesUnitsAgainstItsLevelsPerSupplierAndItem)
{
    auto r = New<TrptStockReorder>();
    const QString text = PdfText(*r);
    for (const char* shown : {"Stock Reorder Report", "Report for:", "All companies", "Acme Mining", "Handset X", "Harbour", "Letter office",
                              "Units on", "Required:", "Summary?:", "Exclude Faulty:", "Only out of stock?"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    // Takes the five whole numbers that follow the item name. The \s+ also spans line breaks, so
    // the figures match even when the PDF text puts them on separate lines.
    const QRegularExpression handset(QStringLiteral("Handset X\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)"));
    const auto m = handset.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    // Harbour holds one handset (the other is in transit), Letter office none: 1 on hand, 8 held, 3 reorder, 7 required.
    EXPECT_EQ((QStringList{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)}),
              (QStringList{"1", "0", "8", "3", "7"}));
}

TEST_F(StockReorderTest, ASummaryPrintsOnlyTheItemTotalsAndTheCompanyListNarrows)
{
    auto r = New<TrptStockReorder>();
    r->SetSummary(true);
    // The SIM's only level row belongs to company 36, so this list must drop it while the handset
    // stays.
    r->SetCompanyIDs(QStringLiteral("31"));
    const QString text = PdfText(*r);
    EXPECT_TRUE(text.contains(QStringLiteral("Letter Telecom (Pty) Ltd")));
    EXPECT_TRUE(text.contains(QStringLiteral("Handset X")));
    EXPECT_FALSE(text.contains(QStringLiteral("Letter office"))) << "no office lines in a summary";
    EXPECT_FALSE(text.contains(QStringLiteral("SIM"))) << "another company's levels stay out";
}

TEST_F(StockReorderTest, TheWeeklyDistributionRunsItsOwnQueryWithItsBranches)
{
    auto r = New<TRptInterOfficeStockDistributionWeekly>();
    r->SetFromOfficeID(Harbour);
    r->SetToOfficeIDs(QStringLiteral("32"));
    const QString text = PdfText(*r);
    // Compares addresses: the report must print from the weekly query itself, since item and
    // office names alone could also come from another query.
    EXPECT_EQ(r->DataInterface().ViewDataset(), r->Params().qryViewStockDistributionReport);
    EXPECT_EQ(r->Params().qryViewStockDistributionReport->ParamByName(QStringLiteral("FromOfficeID")).AsInteger(), Harbour);
    for (const char* shown : {"Inter-Office Stock Distribution", "Branch to distribute FROM:", "Harbour", "Letter office", "Handset X"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    // The SIM has a level at office 40 but none at office 32, the one receiving branch.
    EXPECT_FALSE(text.contains(QStringLiteral("SIM"))) << "only the chosen receiving branch";
}
