// Call profiling: the chart model (a series per network in palette order, the
// "Average" network as a line, the axis maximum), the summary grid and the page.
#include "UsageFixture.h"
#include "reports/usage/rpt_CallProfiling.h"

using namespace usagetest;

namespace {

class CallProfilingTest : public UsageTest {
protected:
    std::unique_ptr<TrptCallProfilingCallDurations> Profile(TLocGroupingType Grouping = TLocGroupingType::lgtTo)
    {
        auto r = Usage<TrptCallProfilingCallDurations>();
        r->AccIDs = QStringLiteral("8,7");
        r->LocGroupingType = Grouping;
        return r;
    }
    static void Prepare(TrptCallProfilingCallDurations& Report)
    {
        Report.LoadData();
        Report.PrepareReport();
    }
};

} // namespace

TEST_F(CallProfilingTest, ASeriesPerNetworkInPaletteOrderWithTheAverageAsALine)
{
    auto r = Profile();
    Prepare(*r);
    EXPECT_EQ(r->Periods(), (QStringList{"2026/10", "2026/11"}));
    EXPECT_EQ(r->Networks(), (QStringList{"Johannesburg", "Average", "Cape Town", "Unknown"}));
    const report::ChartSpec& chart = r->ChartModel();
    ASSERT_EQ(chart.series.size(), 4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(chart.series[n].name, r->Networks()[n]);
        EXPECT_EQ(chart.series[n].color, TrptCallProfilingCallDurations::Palette()[n]) << n;
        EXPECT_EQ(chart.series[n].kind, n == 1 ? report::ChartSeriesKind::Line : report::ChartSeriesKind::Bar) << n;
        ASSERT_EQ(chart.series[n].points.size(), 2);
    }
    // Cape Town has no October calls: a zero bar; the axis reaches a tenth above the largest average.
    EXPECT_EQ(chart.series[2].points[0].value, 0);
    double largest = 0;
    for (const report::ChartSeries& s : chart.series)
        for (const report::ChartPoint& p : s.points)
            largest = std::max(largest, p.value);
    EXPECT_NEAR(chart.valueAxisMax, largest * 1.1, 1e-6);
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Call Profiling - Average Call Durations"));
    EXPECT_EQ(r->GetReportOptionID(), 11);
}

TEST_F(CallProfilingTest, TheGridHasNetworksAcrossAndPeriodsDown)
{
    auto r = Profile();
    Prepare(*r);
    const QStringList& cells = r->GridCells();
    ASSERT_EQ(cells.size(), 3 * 5);
    EXPECT_EQ(cells.mid(0, 5), (QStringList{"", "Johannesburg", "Average", "Cape Town", "Unknown"}));
    EXPECT_EQ(cells.mid(5, 5), (QStringList{"2026/10", "0.50", "0.50", "0.00", "0.00"}));
    EXPECT_EQ(cells[10], QStringLiteral("2026/11"));
}

TEST_F(CallProfilingTest, MoreThanTenNetworksReuseThePaletteAndNoughtAveragesKeepTheAxisAtOne)
{
    for (int i = 0; i < 11; ++i) {
        Exec(QStringLiteral("insert into dbo.Location (LocID, Location) values (%1, 'Net %2')").arg(200 + i).arg(QChar('A' + i)));
        Call(601, "2026-10-21T10:00:00", "0110000000", 200 + i, 0, 0, 0, 0, 0, October);
    }
    Exec("update dbo.Calls set Minutes = 0");
    auto r = Profile();
    r->AccIDs = QStringLiteral("8");
    Prepare(*r);
    const report::ChartSpec& chart = r->ChartModel();
    ASSERT_GT(chart.series.size(), 10);
    EXPECT_EQ(chart.series[10].color, TrptCallProfilingCallDurations::Palette()[0]);
    EXPECT_EQ(chart.series[11].color, TrptCallProfilingCallDurations::Palette()[1]);
    EXPECT_EQ(chart.valueAxisMax, 1);
}

TEST_F(CallProfilingTest, ThePageTheHeadingsByGroupingAndTheFileName)
{
    const struct {
        TLocGroupingType Grouping;
        const char* Heading;
        const char* Suffix;
    } cases[] = {{TLocGroupingType::lgtFrom, "Network From", "_call_profiling_durationRoute_From_"},
                 {TLocGroupingType::lgtTo, "Network To", "_call_profiling_durationRoute_To_"},
                 {TLocGroupingType::lgtNone, "All networks", "_call_profiling_durationUngrouped_"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Heading);
        auto r = Profile(c.Grouping);
        const QString pdf = PdfText(*r);
        for (const char* s : {c.Heading, "Call Profiling - Average Call Durations", "Billing Period", "Ave Call Duration", "Summary",
                              "2026/10", "Average"})
            EXPECT_TRUE(pdf.contains(QString::fromLatin1(s))) << s << "\n" << pdf.toStdString();
        EXPECT_TRUE(r->FileName.contains(QString::fromLatin1(c.Suffix))) << r->FileName.toStdString();
        auto* chart = dynamic_cast<report::Chart*>(r->Report().FindObject(QStringLiteral("ppChart")));
        ASSERT_TRUE(chart);
        EXPECT_TRUE(QString::fromUtf8(chart->Render()).contains(QStringLiteral(">Average<")));
    }
}

TEST_F(CallProfilingTest, NoPeriodsIsAnEmptyReportAndNoTextOrCsvIsOffered)
{
    auto r = Profile();
    r->AccIDs.clear();
    EXPECT_THROW(r->LoadData(), EEmptyReport);
    auto csv = Profile();
    csv->Destination = TOrvoReportDestination::rdFile;
    csv->fileFormat = TOrvoReportFileFormat::ffCSV;
    EXPECT_EQ(orvotest::ErrorOf([&] { csv->Print(); }), QStringLiteral("CSV format not implemented for this report"));
}

TEST_F(CallProfilingTest, TheChartDrawsTheGlobeBehindItsSeries)
{
    auto r = Profile();
    Prepare(*r);
    EXPECT_FALSE(r->ChartModel().backgroundVisible);
    ExpectGlobeBehindTheChart(r->Report());
}
