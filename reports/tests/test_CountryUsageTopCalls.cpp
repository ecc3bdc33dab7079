// The usage summary by location grouping and the top numbers dialled: their
// CSV (and text) files against golden files, the printed totals, the options
// the caller sets, and the empty period.
#include "UsageFixture.h"
#include "reports/usage/rpt_CountryUsage.h"
#include "reports/usage/rpt_TopCalls.h"

using namespace usagetest;

namespace {

// Prints the country usage and top calls reports from the fixture's call data and compares their
// files, page text and titles with fixed expectations. Each of the two test classes has one
// factory that returns a report set to the billing-period option and the November run. A test then
// changes single options and prints, through ExpectGolden for CSV and text, PdfText for the page,
// or Print when it needs the file or the exception itself. Options and changed rows have to be in
// place before the print; titles and file names are read after it.
class CountryUsageTest : public UsageTest {
protected:
    // Period and scope are the only things settled here. A test that wants another period
    // overrides them on the returned report, as the date range and empty period tests do.
    std::unique_ptr<TrptCountryUsage> Summary(bool ForGroup = false)
    {
        auto r = Usage<TrptCountryUsage>(ForGroup);
        r->SetOption(TOrvoGenerationOption::goBillingPeriod);
        r->SetAccountID(November);
        return r;
    }
};

} // namespace

TEST_F(CountryUsageTest, TheCsvFilesOfOneCustomerAndOfTheGroup)
{
    // The second case differs from the first only in the group flag. The third drops the grouping
    // by origin and uses grouping type 2, which the page test below expects to be titled as
    // provinces.
    const struct {
        const char* Golden;
        bool ForGroup, ByFrom;
        int Grouping;
    } cases[] = {{"country_usage.csv", false, true, 1},
                 {"country_usage_group.csv", true, true, 1},
                 {"country_usage_ungrouped_province.csv", false, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Golden);
        auto r = Summary(c.ForGroup);
        r->SetGroupByFromLoc(c.ByFrom);
        r->SetLocGroupingTypeID(c.Grouping);
        ExpectGolden(*r, TOrvoReportFileFormat::ffCSV, c.Golden);
    }
}

TEST_F(CountryUsageTest, ThePageShowsTheGroupingTheTotalsAndNoDataForAMissingPttCost)
{
    auto r = Summary();
    const QString pdf = PdfText(*r);
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Country Usage"));
    for (const char* s : {"Country To", "Invoice Period:", "November 2026", "From: Gauteng", "Total From Gauteng", "Grand Total:",
                          "South Africa"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(s))) << s << "\n" << pdf.toStdString();
    // Only the stem is compared, which leaves the rest of the name open.
    EXPECT_TRUE(QFileInfo(r->FileName).fileName().contains(QStringLiteral("ACM001_country_usage_summary_"))) << r->FileName.toStdString();
    // Cape Town alone makes the province: its PTT cost is none.
    auto province = Summary();
    province->SetLocGroupingTypeID(2);
    province->SetGroupByFromLoc(false);
    const QString byProvince = PdfText(*province);
    EXPECT_EQ(province->GetReportTitle(), QStringLiteral("Province Usage"));
    for (const char* s : {"Province To", "Western Cape", "No Data"})
        EXPECT_TRUE(byProvince.contains(QString::fromLatin1(s))) << s;
    // The first page above shows "From: Gauteng", so this heading has to vanish once grouping by
    // origin is off.
    EXPECT_FALSE(byProvince.contains(QStringLiteral("From:")));
}

TEST_F(CountryUsageTest, AGroupRunIsTitledForTheGroupAndNamesEachAccount)
{
    auto r = Summary(true);
    const QString pdf = PdfText(*r);
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Group Country Usage"));
    for (const char* s : {"Totals for Acme Mining (ACM001)", "Totals for Beta Ltd (BET002)"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(s))) << s;
}

TEST_F(CountryUsageTest, TheSavingsPercentageOfATotal)
{
    // The saving is measured against the PTT cost: 0.5 against 2 saves 1.5 of 2, so 75, and 3
    // against 2 gives -50. A PTT cost of 0 gives 0. The comparison is exact, so results must be
    // whole: 0.125 against 1 saves 87.5 and is expected as 88.
    const struct {
        double Charge, Ptt, Expected;
    } cases[] = {{1, 0, 0}, {0.5, 2, 75}, {3, 2, -50}, {0.75, 1.5, 50}, {1.9, 3.8, 50}, {0.35, 1, 65}, {0.125, 1, 88}};
    for (const auto& c : cases)
        EXPECT_EQ(TrptCountryUsage::SavingsPercentage(c.Charge, c.Ptt), c.Expected) << c.Charge << " " << c.Ptt;
    // Negative and zero percentages print blank.
    EXPECT_EQ(rtl::FormatFloat(QStringLiteral("#0%; ; "), -50), QStringLiteral(" "));
    // Zero takes the mask's third section as negatives take the second. Each is a lone space, so
    // the expected result is one space and not an empty string.
    EXPECT_EQ(rtl::FormatFloat(QStringLiteral("#0%; ; "), 0), QStringLiteral(" "));
}

TEST_F(CountryUsageTest, TheCallerChoosesTheSummaryAndTheArchivedCalls)
{
    // Calls older than the live store reach the summary only when asked for.
    Call(601, "2024-10-01T09:00:00", "0115550011", 81, 60, 0, 0, 2.00, 2.50);
    // Puts the added call under the origin that the row checked below is listed for.
    Exec("update dbo.Calls set LocationFrom = 'Gauteng' where LineID = 601");
    for (bool archived : {false, true}) {
        SCOPED_TRACE(archived);
        auto r = Summary();
        r->SetOption(TOrvoGenerationOption::goDateRange);
        // The range covers both the 2024 call and November 2026, so the archive flag is all that
        // differs between the two passes.
        r->GetFromDate()->SetDateTime(rtl::EncodeDate(2024, 1, 1));
        r->GetToDate()->SetDateTime(rtl::EncodeDate(2026, 12, 31));
        r->SetIncludeArchived(archived);
        r->Destination = TOrvoReportDestination::rdFile;
        r->fileFormat = TOrvoReportFileFormat::ffCSV;
        r->Print();
        // One expression checks both passes: the row with a 5 must be there when archived calls
        // are included and absent when they are not.
        EXPECT_EQ(rpttest::ReadAll(r->FileName).contains("\"Gauteng\",\"South Africa\",\"5\""), archived);
    }
    auto r = Summary();
    r->SetLocGroupSummaryOption(TSummaryOption::SummaryOnly);
    EXPECT_EQ(r->Params().GetLocGroupSummaryOption(), TSummaryOption::SummaryOnly);
    const QString pdf = PdfText(*r);
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Country Usage SUMMARY"));
    // Printing the summary alone is expected to leave the view dataset closed, and the "Grand
    // Total:" of the full page must be missing as well.
    EXPECT_FALSE(r->Params().ViewDataset()->Active());
    for (const char* s : {"Summary for: Acme Mining(Account No: ACM001)", "Destination", "Equiv PTT Cost", "South Africa", "Total"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(s))) << s;
    EXPECT_FALSE(pdf.contains(QStringLiteral("Grand Total:")));
}

TEST_F(CountryUsageTest, APeriodWithoutCallsIsAnEmptyReport)
{
    auto r = Summary();
    r->SetAccountID(ibtest::StarredRun);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffCSV;
    try {
        r->Print();
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it. An
        // exception of another type is not caught here and fails the test too.
        FAIL() << "no empty-report condition";
    } catch (const EEmptyReport&) {
    }
}

// ---- top calls

namespace {

class TopCallsTest : public UsageTest {
protected:
    // No TopN is set, so a test that does not call SetTopN prints with the report's own default.
    std::unique_ptr<TrptTopCallsReport> Top(bool ForGroup = false)
    {
        auto r = Usage<TrptTopCallsReport>(ForGroup);
        r->SetOption(TOrvoGenerationOption::goBillingPeriod);
        r->SetAccountID(November);
        return r;
    }
};

} // namespace

TEST_F(TopCallsTest, TheCsvAndTextFiles)
{
    auto r = Top();
    ExpectGolden(*r, TOrvoReportFileFormat::ffCSV, "top_calls.csv");
    ExpectGolden(*r, TOrvoReportFileFormat::ffTXT, "top_calls.txt");
    auto g = Top(true);
    g->SetTopN(3);
    ExpectGolden(*g, TOrvoReportFileFormat::ffCSV, "top_calls_group_top3.csv");
}

TEST_F(TopCallsTest, ABillWithoutChargesPrintsNoughtPercentInsteadOfDividingByZero)
{
    // Without a where clause this zeroes the cost of all calls, so the total that the shares are
    // divided by is 0 as well.
    Exec("update dbo.Calls set CustomerCost = 0");
    auto r = Top();
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffCSV;
    r->Print();
    const QString csv = QString::fromLatin1(rpttest::ReadAll(r->FileName));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"R 0.00\",\"0.0%\""))) << csv.toStdString();
    // In floating point 0/0 gives NaN and other divisions by zero give infinity, so neither word
    // may turn up in the file in any case.
    EXPECT_FALSE(csv.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << csv.toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << csv.toStdString();
}

TEST_F(TopCallsTest, ThePageRanksTheNumbersAndClosesWithBothTotalsAndTheNote)
{
    auto r = Top();
    r->SetTopN(2);
    const QString pdf = PdfText(*r);
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Top 2 Numbers Summary"));
    for (const char* s : {"Charge (ZAR)", "Total :", "Bill Total :", "Excluding VAT.", "Letter Telecom supplies market leading",
                          "www.letter.example for more details!", "0215550002"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(s))) << s;
    // Shows that the limit of 2 cuts rows and does not merely change the title.
    EXPECT_FALSE(pdf.contains(QStringLiteral("0115550003")));
    EXPECT_TRUE(QFileInfo(r->FileName).fileName().contains(QStringLiteral("ACM001_top_calls_"))) << r->FileName.toStdString();
}

TEST_F(TopCallsTest, TheRowPercentages)
{
    EXPECT_EQ(TrptTopCallsReport::Percentage(0, 10), 0);
    EXPECT_EQ(TrptTopCallsReport::Percentage(5, 0), 0);
    // The first argument is the part and the second the whole: 5 of 20 is 25. A whole of 0, as
    // above, gives 0 instead of a division.
    EXPECT_EQ(TrptTopCallsReport::Percentage(5, 20), 25);
}
