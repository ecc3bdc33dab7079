// Daily usage: the customer document with its call-type groups and chart,
// and the in-house summary with its filters and refusals.
#include "UsageFixture.h"
#include "reports/usage/rpt_DailyUsage.h"

using namespace usagetest;

namespace {

// Two helpers build the reports with the settings the tests share, and each test then changes only
// what it is about. Both return a report of its own to every caller, so no filter carries over.
class DailyUsageTest : public UsageTest {
protected:
    // The date range is set even when a billing run is given. A test passing no run therefore
    // still has two dates for the caption.
    std::unique_ptr<TrptCustomerDailyUsage> Customer(int AccID = November)
    {
        auto r = Usage<TrptCustomerDailyUsage>();
        r->SetAccID(AccID);
        r->GetStartDate()->SetDateTime(rtl::EncodeDate(2026, 11, 1));
        r->GetEndDate()->SetDateTime(rtl::EncodeDate(2026, 11, 30));
        return r;
    }
    std::unique_ptr<TrptDailyUsage> Summary()
    {
        // Create returns a plain pointer; the unique_ptr takes it over at once, so the report is
        // freed when the test ends.
        std::unique_ptr<TrptDailyUsage> r(TfmBasic::Create<TrptDailyUsage>());
        r->SetOption(TOrvoGenerationOption::goBillingPeriod);
        r->SetAccountID(November);
        r->SetSilentExceptions(true);
        return r;
    }
};

} // namespace

TEST_F(DailyUsageTest, TheCustomerDocumentGroupsByCallTypeWithTotalsAndADailyChart)
{
    auto r = Customer();
    // Produces the document first: the caption, chart model and file name checked below are read
    // from the report after it has run.
    const QString pdf = PdfText(*r);
    EXPECT_EQ(r->GetPeriodCaption(), QStringLiteral("Period: November 2026"));
    for (const char* s : {"Daily Usage", "Date", "Day", "Max Cost", "Avg Usage", "No. Calls", "Voice", "Data", "SMS", "2026/11/03",
                          "Tue", "30.00"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(s))) << s << "\n" << pdf.toStdString();
    // The groups follow one another: voice before data before SMS.
    EXPECT_LT(pdf.indexOf(QStringLiteral("Voice")), pdf.indexOf(QStringLiteral("Data")));
    // indexOf gives -1 for a missing text, which would count as coming first. The order means
    // something only because the loop above has already looked for all three names.
    EXPECT_LT(pdf.indexOf(QStringLiteral("Data")), pdf.indexOf(QStringLiteral("SMS")));
    const report::ChartSpec& chart = r->ChartModel();
    // Stops the test here if there is no series, since the lines below index the first one.
    ASSERT_EQ(chart.series.size(), 1);
    EXPECT_FALSE(chart.series[0].inLegend);
    EXPECT_EQ(chart.series[0].points.size(), r->DataInterface().ViewDataset()->RecordCount());
    EXPECT_EQ(chart.series[0].points[0].label, QStringLiteral("2026/11/03"));
    EXPECT_EQ(r->GetReportOptionID(), 13);
    EXPECT_TRUE(r->FileName.contains(QStringLiteral("ACM001_daily_usage_"))) << r->FileName.toStdString();
}

TEST_F(DailyUsageTest, ADateRangeShowsTheTwoDates)
{
    // Both -1 and 0 stand for no billing run, so the caption falls back to the start and end
    // dates.
    for (int acc : {-1, 0}) {
        auto r = Customer(acc);
        r->LoadData();
        r->PrepareReport();
        EXPECT_EQ(r->GetPeriodCaption(), QStringLiteral("Period: 2026/11/01 - 2026/11/30")) << acc;
    }
}

TEST_F(DailyUsageTest, GroupAveragesAreEmptyWithoutCalls)
{
    // Voice: 3725 seconds are 1:02:05. SMS usage is divided by 60 and by the calls, and halves go
    // to the even number: 150 / 60 = 2.5 prints 2.0, while 210 / 60 = 3.5 prints 4.0. Data: 2560
    // over 2 calls is 1280, and 1280 / 1024 = 1.25 prints 1.3 MB. Without calls the text is empty
    // and nothing is divided.
    const struct {
        CallTypeGroup Group;
        qint64 Usage, Calls;
        const char* Expected;
    } cases[] = {{CallTypeGroup::Voice, 0, 0, ""},          {CallTypeGroup::Voice, 3725, 1, "1:02:05"},
                 {CallTypeGroup::SMS, 180, 2, "2.0"},       {CallTypeGroup::SMS, 150, 1, "2.0"},
                 {CallTypeGroup::SMS, 210, 1, "4.0"},       {CallTypeGroup::Data, 2560, 2, "1.3 MB"}, {CallTypeGroup::SMS, 0, 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TrptCustomerDailyUsage::AverageUsage(c.Group, c.Usage, c.Calls), QString::fromLatin1(c.Expected)) << c.Usage;
    EXPECT_EQ(TrptCustomerDailyUsage::AverageCost(10, 0), QString());
    EXPECT_EQ(TrptCustomerDailyUsage::AverageCost(10, 4), QStringLiteral("2.50"));
}

TEST_F(DailyUsageTest, TheSummaryFiltersByOfficeCustomerAndTheChosenUser)
{
    auto r = Summary();
    // Office and customer are set together, so a row has to meet both filters to be printed.
    r->SetOfficeID(32);
    r->SetCustID(Acme);
    const QString pdf = PdfText(*r);
    EXPECT_EQ(r->GetOfficeCaption(), QStringLiteral("Letter office"));
    EXPECT_EQ(r->GetAccountCaption(), QStringLiteral("Acme Mining(ACM001)"));
    for (const char* s : {"Daily Usage Summary", "Daily Usage Report", "Duration", "Avg Dur", "Tuesday", "2026/11/03"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(s))) << s << "\n" << pdf.toStdString();

    // The user's customers: Sam (33) looks after Acme, nobody is 999.
    for (const auto& [user, rows] : {std::pair{33, true}, std::pair{999, false}}) {
        // A new report for each user, so the first user's data cannot satisfy the second's check.
        // A filter that leaves no rows ends in EEmptyReport instead of an empty document.
        auto u = Summary();
        u->SetViewFor(TOrvoDailyUsageOption::duoUser);
        u->SetUserID(user);
        u->Destination = TOrvoReportDestination::rdFile;
        u->fileFormat = TOrvoReportFileFormat::ffPDF;
        if (rows) {
            u->Print();
            EXPECT_TRUE(u->DataInterface().ViewDataset()->FieldByName(QStringLiteral("TotalCalls")).AsInteger() > 0);
        } else
            EXPECT_THROW(u->Print(), EEmptyReport);
    }
}

TEST_F(DailyUsageTest, TheSummaryMinutesAndItsRefusedTextOutput)
{
    // Minutes keep their fraction: 90 seconds are 1.5, and 3725 are 62 whole minutes and 5 of 60
    // seconds.
    EXPECT_DOUBLE_EQ(TrptDailyUsage::Minutes(90), 1.5);
    EXPECT_DOUBLE_EQ(TrptDailyUsage::Minutes(3725), 62 + 5.0 / 60);
    auto r = Summary();
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffTXT;
    // The two formats are refused with different messages. The same report object is used for
    // both, so the first refusal must leave it able to reach the second.
    EXPECT_EQ(orvotest::ErrorOf([&] { r->Print(); }), QStringLiteral("TrptDailyUsage.printToFile: not implemented."));
    r->fileFormat = TOrvoReportFileFormat::ffCSV;
    EXPECT_EQ(orvotest::ErrorOf([&] { r->Print(); }), QStringLiteral("CSV format not implemented for this report"));
}

TEST_F(DailyUsageTest, TheDailyChartDrawsTheGlobeBehindItsBars)
{
    auto r = Customer();
    r->LoadData();
    r->PrepareReport();
    // The chart paints no background of its own, which would otherwise cover the globe lying
    // beneath it.
    EXPECT_FALSE(r->ChartModel().backgroundVisible);
    ExpectGlobeBehindTheChart(r->Report());
}
