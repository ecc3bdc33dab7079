// The savings and billing analysis: its chart model in both formats, the CSV
// file against a golden file, the page with its chart, and the refusals.
#include "UsageFixture.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "dbengine/EngineApi.h"

using namespace usagetest;

namespace {

// Builds the analysis over two billing periods, October and November 2026. The tests read the
// chart model after Prepare and the finished output through the helpers of the base fixture.
class SavingsAnalysisTest : public UsageTest {
protected:
    std::unique_ptr<TrptCustomerSavingsAnalysis> Analysis(TOrvoSavingsAnalysisFormat Format, bool ForGroup = false)
    {
        auto r = Usage<TrptCustomerSavingsAnalysis>(ForGroup);
        r->GraphType = Format;
        // Added in date order, which is the order the points of the chart are expected in.
        r->GetAccountCodes().Add(QStringLiteral("2026/10"), October);
        r->GetAccountCodes().Add(QStringLiteral("2026/11"), November);
        return r;
    }
    // Loads and prepares the report as a print would, without rendering it.
    static void Prepare(TrptCustomerSavingsAnalysis& Report)
    {
        Report.LoadData();
        Report.PrepareReport();
    }
    // Keeps the order of the series, so comparing the result checks both their names and their
    // sequence.
    static QStringList Names(const report::ChartSpec& Chart)
    {
        QStringList out;
        for (const report::ChartSeries& s : Chart.series)
            out << s.name;
        return out;
    }
};

} // namespace

TEST_F(SavingsAnalysisTest, EachFormatBuildsItsSeriesInOrderWithTheirColours)
{
    // The short name becomes part of the first series' name. The colour number holds red in its
    // lowest byte, so 255 is expected as (255, 0, 0).
    Exec("update dbo.company set ShortDesc = 'LT', CompanyColour = 255 where companyID = 31");
    const QColor silver(192, 192, 192), red(255, 0, 0);
    const struct {
        TOrvoSavingsAnalysisFormat Format;
        bool Suppress;
        QStringList Names;
        std::vector<QColor> Colours;
        // Series with the same number are stacked on each other. In the billing format the
        // cumulative saving has a stack of its own beside the charge and the monthly saving; in
        // the savings format both series share one.
        std::vector<int> Groups;
        const char* Title;
        int Option;
    } cases[] = {
        {TOrvoSavingsAnalysisFormat::safPerContractBilling, false, {"LT Charge", "Monthly Saving", "Cumulative Saving"},
         {red, Qt::white, silver}, {0, 0, 1}, "Savings & Billing Analysis", 9},
        {TOrvoSavingsAnalysisFormat::safPerContractBilling, true, {"LT Charge", "Monthly Saving"}, {red, Qt::white}, {0, 0},
         "Savings & Billing Analysis", 9},
        {TOrvoSavingsAnalysisFormat::safPerContractSavings, false, {"Monthly Saving", "Cumulative Saving"}, {silver, Qt::white},
         {0, 0}, "Savings Analysis", 8},
        {TOrvoSavingsAnalysisFormat::safCumulativeSavings, false, {}, {}, {}, "???", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        auto r = Analysis(c.Format);
        // Set before Prepare, because the series are built there.
        r->SuppressCumulativeSaving = c.Suppress;
        Prepare(*r);
        const report::ChartSpec& chart = r->ChartModel();
        EXPECT_EQ(Names(chart), c.Names);
        // Bounded by both lists, so a missing series is reported by the comparison of names and
        // does not lead to an index past the end.
        for (size_t i = 0; i < c.Colours.size() && i < size_t(chart.series.size()); ++i) {
            EXPECT_EQ(chart.series[i].color, c.Colours[i]) << i;
            EXPECT_EQ(chart.series[i].stackGroup, c.Groups[i]) << i;
            EXPECT_TRUE(chart.series[i].stacked);
        }
        EXPECT_EQ(r->GetReportTitle(), QString::fromLatin1(c.Title));
        EXPECT_EQ(r->GetReportOptionID(), c.Option);
        EXPECT_EQ(chart.valueAxisTitle, QStringLiteral("Rands"));
    }
}

TEST_F(SavingsAnalysisTest, ThePointsFollowTheBillingPeriods)
{
    auto r = Analysis(TOrvoSavingsAnalysisFormat::safPerContractSavings);
    Prepare(*r);
    const report::ChartSpec& chart = r->ChartModel();
    // The counts are asserted first because everything below indexes into the series and points.
    ASSERT_EQ(chart.series.size(), 2);
    const report::ChartSeries& monthly = chart.series[0];
    const report::ChartSeries& cumulative = chart.series[1];
    ASSERT_EQ(monthly.points.size(), 2);
    EXPECT_EQ(monthly.points[0].label, QStringLiteral("Oct\n2026"));
    EXPECT_EQ(monthly.points[1].label, QStringLiteral("Nov\n2026"));
    // October saves nothing; the stacked pair of each period reaches the running saving.
    EXPECT_DOUBLE_EQ(monthly.points[0].value, 0);
    // The cumulative series holds what was saved before the period, so that the stack ends at the
    // running saving. Savings of 5 and then 7 would need cumulative values of 0 and 5, with stacks
    // reaching 5 and 12.
    for (int i = 0; i < 2; ++i) {
        double running = 0;
        for (int j = 0; j <= i; ++j)
            running += monthly.points[j].value;
        EXPECT_NEAR(monthly.points[i].value + cumulative.points[i].value, running, 1e-9) << i;
    }
    ASSERT_EQ(r->GraphPoints().size(), 2u);
    // The rate is compared as a currency value with four decimals, so no tolerance is needed.
    EXPECT_EQ(r->GraphPoints()[1].ActualRate, rtl::Currency::FromDoubleHalfAway(37.1543));
}

TEST_F(SavingsAnalysisTest, TheCsvFileAndTheSameTextFile)
{
    auto r = Analysis(TOrvoSavingsAnalysisFormat::safPerContractBilling);
    ExpectGolden(*r, TOrvoReportFileFormat::ffCSV, "savings_analysis.csv");
    // Cleared so that the second output does not reuse a file name from the first.
    r->FileName.clear();
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT);
    // The text format is held against the same golden file, so both formats must give identical
    // bytes.
    EXPECT_EQ(text.toStdString(), Golden(QStringLiteral("savings_analysis.csv")).toStdString());
}

TEST_F(SavingsAnalysisTest, ThePageCarriesTheChartTheTableAndThePremium)
{
    auto r = Analysis(TOrvoSavingsAnalysisFormat::safPerContractBilling);
    const QString pdf = PdfText(*r);
    for (const char* s : {"Savings & Billing Analysis", "Oct-2026", "Nov-2026", "Premium that would have been paid without FLCR:",
                          "Please note that this analysis relates"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(s))) << s << "\n" << pdf.toStdString();
    // The chart the page paints, as the chart module draws it.
    auto* chart = dynamic_cast<report::Chart*>(r->Report().FindObject(QStringLiteral("ppChart")));
    // Null when the object is missing or is not a chart, so this has to hold before it is
    // rendered.
    ASSERT_TRUE(chart);
    const QString svg = QString::fromUtf8(chart->Render());
    // The angle brackets make the whole content of an element match. "Charge" goes without them
    // because the company's name comes before it.
    for (const char* s : {">Monthly Saving<", ">Cumulative Saving<", "Charge", ">Rands<", "Nov"})
        EXPECT_TRUE(svg.contains(QString::fromLatin1(s))) << s;
    // Service 6 prints no disclaimer.
    Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (6, 'Six', 9002, 31, 1)");
    // Links the new service to an existing incoming one, so that the report has calls to show
    // under service 6 and is not refused as empty.
    Exec("insert into dbo.LinkService (INServiceID, OUTServiceID) values (5101, 6)");
    auto six = Analysis(TOrvoSavingsAnalysisFormat::safPerContractBilling);
    six->SetServiceID(6);
    EXPECT_FALSE(PdfText(*six).contains(QStringLiteral("Please note")));
}

TEST_F(SavingsAnalysisTest, NoPeriodsNoDataAndABadIdListAreRefused)
{
    auto none = Usage<TrptCustomerSavingsAnalysis>();
    EXPECT_THROW(none->LoadData(), EEmptyReport);
    // Called with an empty list of points. The chart is a temporary that lasts until the call has
    // ended.
    EXPECT_THROW(tReturnGraph(34, false, TOrvoSavingsAnalysisFormat::safPerContractSavings, *std::make_unique<report::ChartSpec>(), {},
                              QString(), QColor()),
                 EOrvoException);
    // The same call again, this time to read the message; that it throws at all is established by
    // the check above.
    try {
        report::ChartSpec chart;
        tReturnGraph(34, false, TOrvoSavingsAnalysisFormat::safPerContractSavings, chart, {}, QString(), QColor());
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("There are no graph points to process."));
    }
    // The billing periods reach the server as whole numbers only.
    try {
        // The list begins with valid numbers, so refusing it means the whole text is checked and
        // not just its start.
        Db().ExecSQL(QStringLiteral("exec dbo.spViewCustomerSavingsAnalysis @custId = 34, @accIds = '7, 1; delete from Calls'"));
        FAIL() << "the list was taken";
    } catch (const std::exception&) {
    }
    // Confirms that the statement after the semicolon was not carried out.
    EXPECT_GT(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Calls")).toInt(), 0);
}

// Both analyses draw their chart in the three-dimensional view, on a black left wall.
TEST_F(SavingsAnalysisTest, BothAnalysesDrawTheirChartInTheThreeDimensionalView)
{
    for (auto format : {TOrvoSavingsAnalysisFormat::safPerContractBilling, TOrvoSavingsAnalysisFormat::safPerContractSavings}) {
        SCOPED_TRACE(int(format));
        auto r = Analysis(format);
        Prepare(*r);
        EXPECT_TRUE(r->ChartModel().view3D);
        EXPECT_EQ(r->ChartModel().leftWallColor, QColor(Qt::black));
    }
}

TEST_F(SavingsAnalysisTest, BothAnalysesDrawTheGlobeBehindTheChartAndTheCumulativeFormNone)
{
    for (auto format : {TOrvoSavingsAnalysisFormat::safPerContractBilling, TOrvoSavingsAnalysisFormat::safPerContractSavings}) {
        SCOPED_TRACE(int(format));
        auto r = Analysis(format);
        Prepare(*r);
        // The chart's own background has to be off, or it would cover the picture placed behind
        // it.
        EXPECT_FALSE(r->ChartModel().backgroundVisible);
        ExpectGlobeBehindTheChart(r->Report());
    }
    // This format builds no series but still prepares and prints, so its page can be searched for
    // the picture.
    auto none = Analysis(TOrvoSavingsAnalysisFormat::safCumulativeSavings);
    Prepare(*none);
    EXPECT_TRUE(none->ChartModel().backgroundVisible);
    const report::Document doc = none->Report().Generate();
    for (const report::DrawCommand& c : doc.pages.at(0).commands)
        EXPECT_NE(c.objectName, QStringLiteral("ppChartBackImage"));
}
