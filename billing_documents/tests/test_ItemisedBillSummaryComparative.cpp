// The summary and comparative itemised bills: each layout's text and CSV
// files against golden files, the page rules that differ by call type, and
// the comparison's percentages.
#include "ItemisedBillFixture.h"
#include "PageModel.h"
#include "billing_documents/itemised/rpt_ItemisedBillComparative.h"
#include "billing_documents/itemised/rpt_ItemisedBillSummary.h"
#include <QMap>

using namespace ibtest;

namespace {

using TMakeSummaryLayout = std::function<std::unique_ptr<TrptItemisedBill>()>;

// Its helpers work on TrptItemisedBill, the base shared by the summary and comparative layouts, so
// both families run through the same tests.
class ItemisedBillSummaryTest : public ItemisedBillTest {
protected:
    // Returns a factory and not a report: each call builds a fresh bill and sets its extension
    // flag before anything is loaded. The lambda uses the test object and is valid only as long as
    // that lives.
    template <class T> TMakeSummaryLayout Make(bool Extension = false, bool ForGroup = false)
    {
        return [this, Extension, ForGroup] {
            auto r = Bill<T>(ForGroup);
            r->SetIsExtension(Extension);
            return std::unique_ptr<TrptItemisedBill>(std::move(r));
        };
    }
    void ExpectGolden(TrptItemisedBill& Report, const QString& Base)
    {
        for (const auto& [format, ext] : {std::pair{TOrvoReportFileFormat::ffTXT, ".txt"}, std::pair{TOrvoReportFileFormat::ffCSV, ".csv"}}) {
            const QString golden = Base + QString::fromLatin1(ext);
            // The second pass reuses the report, so the name left by the text run is dropped
            // before the CSV is written.
            Report.FileName.clear();
            const QByteArray out = Output(Report, format, golden);
            EXPECT_EQ(out.toStdString(), Golden(golden).toStdString()) << golden.toStdString();
        }
    }
    // Gives the page as a model whose objects can be looked up by name, which lets the tests check
    // single fields without going through a PDF. Print has to come first, as Generate works on
    // what it loaded and prepared.
    report::Document Page(TrptItemisedBill& Report)
    {
        Report.Print();   // loads and prepares; the page is generated here
        return Report.Report().Generate();
    }
};

// Golden is the base name; ExpectGolden appends .txt and .csv to it.
struct SummaryLayoutCase {
    const char* Golden;
    TMakeSummaryLayout Make;
};

} // namespace

TEST_F(ItemisedBillSummaryTest, EachLayoutWritesItsGoldenTextAndCsv)
{
    // Flags in Make are extension first, group second: (true) is an entity layout by extension,
    // (false, true) a plain layout for the group.
    const SummaryLayoutCase cases[] = {
        {"summary", Make<TrptItemisedBillSummary>()},
        {"summary_group", Make<TrptItemisedBillSummary>(false, true)},
        {"summary_entity", Make<TrptItemisedBillSummaryEntity>()},
        {"summary_extension", Make<TrptItemisedBillSummaryEntity>(true)},
        {"sms_summary", Make<TrptItemisedBillSMSSummary>()},
        {"sms_summary_entity", Make<TrptItemisedBillSMSSummaryEntity>()},
        {"prepaid_sms_summary", Make<TrptItemisedBillPrepaidSMSSummary>()},
        {"prepaid_sms_summary_entity", Make<TrptItemisedBillPrepaidSMSSummaryEntity>()},
        {"velio_summary", Make<TrptItemisedBillVelioSummary>()},
        {"velio_summary_entity", Make<TrptItemisedBillVelioSummaryEntity>()},
        {"comparative", Make<TrptItemisedBillComparative>()},
        {"comparative_group", Make<TrptItemisedBillComparative>(false, true)},
        {"comparative_entity", Make<TrptItemisedBillComparativeEntity>()},
        {"comparative_extension", Make<TrptItemisedBillComparativeEntity>(true)},
        {"comparative_summary", Make<TrptItemisedBillComparativeSummary>()},
        {"comparative_summary_entity", Make<TrptItemisedBillComparativeSummaryEntity>()},
        {"comparative_summary_extension", Make<TrptItemisedBillComparativeSummaryEntity>(true)},
    };
    for (const SummaryLayoutCase& c : cases) {
        SCOPED_TRACE(c.Golden);
        auto r = c.Make();
        ExpectGolden(*r, QString::fromLatin1(c.Golden));
    }
}

TEST_F(ItemisedBillSummaryTest, EachLayoutDeclaresTheRequestItServesAndItsTitle)
{
    using S = TOrvoItemisedBillStyle;
    const struct {
        const TOrvoItemisedBillProperties& Properties;
        TOrvoItemisedBillProperties Expected;
    } cases[] = {
        {TrptItemisedBillSummary::GetProperties(), {false, false, true, S::ibsNormal}},
        {TrptItemisedBillSummaryEntity::GetProperties(), {false, false, false, S::ibsNormal}},
        {TrptItemisedBillSMSSummary::GetProperties(), {false, false, true, S::ibsSMS}},
        {TrptItemisedBillSMSSummaryEntity::GetProperties(), {false, false, false, S::ibsSMS}},
        {TrptItemisedBillPrepaidSMSSummary::GetProperties(), {false, false, true, S::ibsPrepaidSMS}},
        {TrptItemisedBillPrepaidSMSSummaryEntity::GetProperties(), {false, false, false, S::ibsPrepaidSMS}},
        {TrptItemisedBillVelioSummary::GetProperties(), {false, false, true, S::ibsKVT}},
        {TrptItemisedBillVelioSummaryEntity::GetProperties(), {false, false, false, S::ibsKVT}},
        {TrptItemisedBillComparative::GetProperties(), {true, true, true, S::ibsNormal}},
        {TrptItemisedBillComparativeEntity::GetProperties(), {true, true, false, S::ibsNormal}},
        {TrptItemisedBillComparativeSummary::GetProperties(), {true, false, true, S::ibsNormal}},
        {TrptItemisedBillComparativeSummaryEntity::GetProperties(), {true, false, false, S::ibsNormal}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.Properties == c.Expected);
    EXPECT_EQ(&TrptItemisedBillSummary::GetProperties(), &TrptItemisedBillSummary::GetProperties());
    // Samples of the titles and file suffixes, one pair per kind of layout, plus a Velio entity
    // class that must share those of the plain summary.
    const struct {
        TMakeSummaryLayout Make;
        const char *Title, *Suffix;
    } titles[] = {{Make<TrptItemisedBillSummary>(), "Itemised Calls Summary", "_itemised_summary"},
                  {Make<TrptItemisedBillVelioSummaryEntity>(), "Itemised Calls Summary", "_itemised_summary"},
                  {Make<TrptItemisedBillComparative>(), "Comparative Itemised Calls", "_itemised_compararative"},
                  {Make<TrptItemisedBillComparativeSummaryEntity>(), "Comparative Calls Summary", "_itemised_comparative_summary"}};
    for (const auto& t : titles) {
        auto r = t.Make();
        // Read before Print, so the title must not depend on loaded data.
        EXPECT_EQ(r->GetReportTitle(), QString::fromLatin1(t.Title));
        r->Destination = TOrvoReportDestination::rdFile;
        r->fileFormat = TOrvoReportFileFormat::ffTXT;
        r->Print();
        // FileName was not set, so this is the name the report chose. The directory is cut off
        // first, so a folder's name cannot satisfy the check. "_itemised_summary" does not occur
        // within "_itemised_comparative_summary", so the suffixes cannot be mistaken for each
        // other.
        EXPECT_TRUE(QFileInfo(r->FileName).fileName().contains(QString::fromLatin1(t.Suffix))) << r->FileName.toStdString();
    }
}

TEST_F(ItemisedBillSummaryTest, CallTypesCloseWithTheirTotalsFormattedByCallType)
{
    auto r = Bill<TrptItemisedBillSummary>();
    const report::Document doc = Page(*r);
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("ppDBTextCallTypeSummary")), (QStringList{"Voice Total", "Data Total", "SMS Total"}));
    // Voice as decimal minutes, data as a byte size, SMS as a count.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("ppvUsageTotal")), (QStringList{"66.68", "2.5 MB", "4"}));
    // The totals by call type add up to the bill: 31.90 + 4.00 + 1.25 = 37.15, the figure checked
    // next.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("ppDBCalc4")), (QStringList{"31.90", "4.00", "1.25"}));
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("ppDBCalc3")), QStringList{"37.15"});
}

TEST_F(ItemisedBillSummaryTest, OnlyThePlainSummaryByLineShowsTheSimSerialNumbers)
{
    Exec("update dbo.Line set SimCardNo = '8927000000001' where LineID = 601");
    const struct {
        TMakeSummaryLayout Make;
        bool Shown;
    } cases[] = {{Make<TrptItemisedBillSummary>(), true},
                 {Make<TrptItemisedBillSMSSummary>(), false},
                 {Make<TrptItemisedBillPrepaidSMSSummary>(), false},
                 {Make<TrptItemisedBillVelioSummary>(), false}};
    for (const auto& c : cases) {
        auto r = c.Make();
        const report::Document doc = Page(*r);
        // contains() looks for one whole text in the list, so what the other lines print in this
        // field does not matter.
        EXPECT_EQ(PrintedTexts(doc, QStringLiteral("ppDBTextSimSerialNo")).contains(QStringLiteral("8927000000001")), c.Shown)
            << r->metaObject()->className();
    }
}

TEST_F(ItemisedBillSummaryTest, SmsChargesDropAZeroThirdDecimal)
{
    // A charge with three decimals makes the SMS row end in a digit that must stay: 0.875 keeps
    // its third decimal, while 31.250 and 4.000 lose theirs and 0.6543 is cut to 0.654.
    Exec("update dbo.Calls set CustomerCost = 0.125 where CallTo = '0825550005'");
    auto r = Bill<TrptItemisedBillSMSSummary>();
    const report::Document doc = Page(*r);
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("dbtCost")), (QStringList{"31.25", "0.654", "4.00", "0.875"}));
}

TEST_F(ItemisedBillSummaryTest, ChargesOfAThousandOrMoreCountInFullInTheTextAmount)
{
    // The new charge replaces one of 30.00: 37.15 - 30.00 + 1,234.50 = 1,241.65. A total that took
    // the charge only up to its thousands separator would come out far smaller.
    Exec("update dbo.Calls set CustomerCost = 1234.50 where CallTo = '0215550002'");
    const struct {
        TMakeSummaryLayout Make;
        const char* Amount;
    } cases[] = {{Make<TrptItemisedBillSummary>(), "     Amount:   ZAR1,241.65 (excl VAT)\r\n"},
                 {Make<TrptItemisedBillComparativeSummary>(), "     Amount:   ZAR1,241.65 (excl VAT)\r\n"}};
    // Both families are run because the amount must be the same whether or not the layout compares
    // costs.
    for (const auto& c : cases) {
        auto r = c.Make();
        const QString text = QString::fromLatin1(Output(*r, TOrvoReportFileFormat::ffTXT));
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.Amount))) << text.toStdString();
    }
}

TEST_F(ItemisedBillSummaryTest, TheComparativePageShowsSavingsOnlyWhereThereAreAny)
{
    auto r = Bill<TrptItemisedBillComparative>();
    const report::Document doc = Page(*r);
    // Voice rows with a saving; a voice call without a comparison cost says so.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("dbtSavings")), (QStringList{"0.25", "0.80", "0.05"}));
    // Just the first three comparison costs are looked at. The first belongs to a call charged at
    // 1.25, hence the saving of 0.25; the third equals its saving of 0.80, so that call was free.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("dbtCallCostCmp")).mid(0, 3), (QStringList{"1.50", "No data", "0.80"}));
    // Only the voice line closes with its comparison and percentage (0.05 of 0.70); the first line ends in data.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("dbcLineComparison")), QStringList{"0.70"});
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("lblLinePercentage")), QStringList{"7"});
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("dbtLineTotal")),
              (QStringList{"Total for 0821110001 (ZAR):", "Total for 0821110002 PABX (ZAR):", "Total for 0821110003 (ZAR):"}));
    // Data has its region, SMS its own; there are no other calls.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("ppRegionDataCaption")), QStringList{"Data:"});
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("ppRegionSMSCaption")), QStringList{"SMS:"});
    // A region without calls is left off the page together with its caption, so the list is empty
    // and does not hold an empty text.
    EXPECT_TRUE(PrintedTexts(doc, QStringLiteral("ppRegionOtherCaption")).isEmpty());
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("ppDBCalcItemisedBillDetailedTotalDue")), QStringList{"37.15"});
    // Savings -27.45 of a comparison of 9.70; the premium against the 37.15 paid.
    EXPECT_EQ(r->Totals().Comparison, rtl::Currency(9.7));
    // The same loss measured against two bases: -27.45 of 9.70 is -283 percent, and -27.45 of
    // 37.15 is -73.9, printed as -74.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("lblPercentageTotal")), QStringList{"-283"});
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("lblPremium")), QStringList{"-74"});
}


TEST_F(ItemisedBillSummaryTest, TheComparativeRegionsStackUnderTheTotalsBarTheLastOneMillimetreAboveTheMessage)
{
    // A call type of its own in group 4, which the "o" case below gives to a call so that the
    // region for other calls appears.
    Exec("insert into dbo.CallType (CallTypeID, Description, GroupCallTypeId) values (40, 'Premium rated', 4)");
    // v voice, d data, s SMS, o other calls (counted among the voice calls too).
    const struct {
        const char* Calls;
        QStringList Shown;
    } cases[] = {{"vds", {"Voice", "Data", "SMS"}},
                 {"vs", {"Voice", "SMS"}},
                 {"d", {"Data"}},
                 {"vdso", {"Voice", "Data", "SMS", "Other"}}};
    // Height of each region in millimetres. The loop below adds these up, so a changed region
    // height has to be changed here too.
    const QMap<QString, double> heights{{"Voice", 10}, {"Data", 5}, {"SMS", 5}, {"Other", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Calls);
        // The calls of the fixture and of the previous case must go, as any left over would bring
        // up a region the case does not expect.
        Exec("delete from dbo.Calls");
        const QString calls = QString::fromLatin1(c.Calls);
        if (calls.contains(u'v'))
            Call(601, "2026-11-03T08:05:09", "0115550001", 81, 95, 0, 0, 1.25, 1.50);
        if (calls.contains(u'd'))
            Call(601, "2026-11-05T00:10:00", "internet", 0, 0, 2048, 0, 3.00, 4.00);
        if (calls.contains(u's'))
            Call(603, "2026-11-08T10:00:00", "0825550005", 0, 120, 0, 2, 0.50, 0.60);
        if (calls.contains(u'o')) {
            Call(602, "2026-11-07T09:15:00", "0115550004", 81, 61, 0, 0, 0.65, 0.70);
            Exec("update dbo.Calls set CallTypeID = 40 where LineID = 602");
        }
        auto r = Bill<TrptItemisedBillComparative>();
        const report::Document doc = Page(*r);
        const auto bar = DrawnAt(doc, QStringLiteral("ppRegionSummaryTotalsBar"));
        const auto message = DrawnAt(doc, QStringLiteral("ppMemoItemisedBillMessage"));
        // Both objects are optional values that are dereferenced below, so the test stops here if
        // either was not drawn.
        ASSERT_TRUE(bar && message);
        // Each caption sits 1 mm into its region: the regions follow each other from just under the bar.
        double top = bar->bottom() + TrptItemisedBillComparative::RegionsGap;
        // The order of this list is the order of the regions down the page, since top moves on
        // from one to the next.
        for (const QString region : {"Voice", "Data", "SMS", "Other"}) {
            const auto caption = DrawnAt(doc, QStringLiteral("ppRegion%1Caption").arg(region));
            // Checks presence and absence at once: the caption must be drawn exactly when the case
            // lists the region.
            ASSERT_EQ(caption.has_value(), c.Shown.contains(region)) << region.toStdString();
            if (!caption)
                continue;
            EXPECT_NEAR(caption->top(), top + 1, 1e-6) << region.toStdString();
            // Reached for drawn regions only, so a hidden one leaves no gap. For "vs", SMS starts
            // 10 mm below the start of Voice, not 15.
            top += heights[region];
        }
        // After the loop top is the lower edge of the last region drawn. For "vdso" that is 10 + 5
        // + 5 + 5 = 25 mm below the first region's top, and the message starts at 26.
        EXPECT_NEAR(message->top() - top, 1.0, 1e-6);
    }
}

TEST_F(ItemisedBillSummaryTest, OnlyVoiceLinesWithAComparisonShowTheirComparisonTotal)
{
    // The voice line without any comparison cost keeps its total to itself.
    Exec("update dbo.Calls set ComparisonCost = 0 where LineID = 602");
    auto r = Bill<TrptItemisedBillComparative>();
    const report::Document doc = Page(*r);
    EXPECT_TRUE(PrintedTexts(doc, QStringLiteral("dbcLineComparison")).isEmpty());
    EXPECT_TRUE(PrintedTexts(doc, QStringLiteral("lblLinePercentage")).isEmpty());
}

// Needs no database, as both functions work on plain numbers. The saving is divided by the
// comparison cost, the premium by what was paid, which is the comparison less the saving.
TEST(ItemisedBillPercentages, TheSavingAndThePremiumEachHaveOneCalculation)
{
    const struct {
        double Savings, Comparison;
        // Empty stands for a percentage that does not exist because its divisor is zero; it is not
        // the same as 0. The premium without a comparison cost is a case of its own: it gives 0,
        // where the plain division 0.5 / -0.5 would give -100.
        std::optional<qint64> Saving, Premium;
    } cases[] = {
        {0.5, 1.5, 33, 50},             // paid 1.00 of 1.50
        {0, 1.5, 0, 0},                 // no saving
        {0.5, 0, std::nullopt, 0},      // no comparison cost
        {1.5, 1.5, 100, std::nullopt},  // paid nothing
        {-0.5, 1.5, -33, -25},          // paid 2.00 of 1.50
    };
    // The results are whole percentages: 0.5 of 1.5 is 33.3 and gives 33, and -0.5 against the
    // 2.00 paid gives -25.
    for (const auto& c : cases) {
        EXPECT_EQ(SavingPercentage(c.Savings, c.Comparison), c.Saving) << c.Savings << " of " << c.Comparison;
        EXPECT_EQ(PremiumPercentage(c.Savings, c.Comparison), c.Premium) << c.Savings << " of " << c.Comparison;
    }
}

TEST_F(ItemisedBillSummaryTest, TheComparativeSummaryLeavesDataWithoutComparison)
{
    auto r = Bill<TrptItemisedBillComparativeSummary>();
    const report::Document doc = Page(*r);
    // The third row is the data row, blank here and in the percentages.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("dbtPTTCost")), (QStringList{"2.30", "0.70", "", "1.50"}));
    // The first line cost 31.25 against 2.30, so (2.30 - 31.25) / 2.30 gives -1,259 with its
    // thousands separator; for SMS, 0.25 of 1.50 gives 17.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("dbtPercentage")), (QStringList{"-1,259", "7", "", "17"}));
    // The same -74 as on the comparative page, from a comparison of 9.70. The printed costs add up
    // to just 4.50, so the cost of the blank data row still counts in the total.
    EXPECT_EQ(PrintedTexts(doc, QStringLiteral("lblPremiumPercentage")), QStringList{"-74"});
}
