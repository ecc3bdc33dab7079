// The usage summary over three periods: each period's sums per line, a date
// range sent without its account code, the growth rule, the form's periods
// and owner, "Add Next Account Codes" and the report module's entry.
#include "InhouseCallsFixture.h"
#include "reports/contracts/un_ContractReportsInit.h"
#include "reports/usage/fm_RPTUsageSummary.h"
#include "reports/usage/rpt_UsageSummary.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using rpttest::TestDay;

// The fixture adds an owner to the customers and builds a ready summary report, so a test starts
// from the calls of the base fixture and needs no form. The form test at the end doesn't use that
// report; it makes its own through the catalogue.
class UsageSummaryTest : public inhousetest::InhouseCallsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the update below works on the customer rows
        // that exist by then.
        inhousetest::InhouseCallsTest::SetUp();
        // There is no where clause, so each customer row gets owner 10 and the report has an owner
        // to print.
        Exec("update dbo.Customer set UOwnerID = 10");
    }
    // Periods 1 and 2 go by account codes 4 and 5. Period 3 gets dates and no account code, which
    // the first test checks through the null AccID3.
    std::unique_ptr<TrptUsageSummary> Summary()
    {
        auto r = New<TrptUsageSummary>();
        r->SetSilentExceptions(true);
        r->SetServiceID(910);
        r->SetAccountCodeID(1, 4);
        r->SetAccountCodeID(2, 5);
        // Period 3: the first days of November as a date range.
        r->SetDTBegin(3, TestDay(2026, 11, 1));
        r->SetDTEnd(3, TestDay(2026, 11, 3));
        return r;
    }
};

} // namespace

// A row is written as the line number and then money/seconds/calls for periods 1 to 3.
// "13.75/3790/2" means 13.75 for 3790 seconds in two calls, and a period without calls gives
// 0/0/0. The lists are compared whole, so the order of the lines counts too.
TEST_F(UsageSummaryTest, EachPeriodSumsItsOwnCallsPerLine)
{
    auto r = Summary();
    r->DataInterface().Load();
    db::DataSet& ds = *r->DataInterface().ViewDataset();
    QStringList rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList row{ds.FieldByName(QStringLiteral("LineNo")).AsString()};
        // The columns carry the period number as a suffix, so n = 2 reads SumMoney2, sumSeconds2
        // and CallCount2.
        for (int n = 1; n <= 3; ++n)
            row << ds.FieldByName(QStringLiteral("SumMoney%1").arg(n)).AsString() + QLatin1Char('/') +
                       ds.FieldByName(QStringLiteral("sumSeconds%1").arg(n)).AsString() + QLatin1Char('/') +
                       ds.FieldByName(QStringLiteral("CallCount%1").arg(n)).AsString();
        rows << row.join(QLatin1Char(' '));
    }
    // Period 3 ends at midnight of 11-03, before that day's call (the module sends 23:59:59).
    EXPECT_EQ(rows, (QStringList{"0821110001 13.75/3790/2 0/0/0 1.25/65/1", "0821110002 0/90/1 0/0/0 0/0/0",
                                 "0831110004 0/0/0 0.6/30/1 0/0/0"}));
    // The parameters are read back after the load to see what the query was given: period 3 has
    // dates but a null account code, and -1 stands for no chosen user.
    db::Query& q = *r->DataInterface().Module<TdmUsageSummary>().qryUsageSummary;
    EXPECT_TRUE(q.ParamByName(QStringLiteral("AccID3")).IsNull());
    EXPECT_FALSE(q.ParamByName(QStringLiteral("DTBegin3")).IsNull());
    EXPECT_EQ(q.ParamByName(QStringLiteral("UserID")).AsInteger(), -1);

    // The captions are checked after PrepareReport. lblPeriod counts from 0, so index 2 is period
    // 3.
    r->PrepareReport();
    EXPECT_EQ(r->lblPeriod[0]->caption, QStringLiteral("A/c period: November 2026"));
    EXPECT_EQ(r->lblPeriod[2]->caption, QStringLiteral("Date range: 2026/11/01 - 2026/11/03"));
    EXPECT_EQ(r->lblService->caption, QStringLiteral("Cellular"));
}

// Growth is the change over the starting value. From 200, the values 201, 203, 205 and 207 are
// 0.5, 1.5, 2.5 and 3.5 percent, and half to even makes them 0, 2, 2 and 4. A start of 0 gives
// "0%", as there is nothing to divide by.
TEST_F(UsageSummaryTest, GrowthIsAWholePercentRoundedHalfToEvenAndZeroFromNothing)
{
    const struct {
        double From, To;
        const char* Text;
    } cases[] = {{0, 50, "0%"}, {100, 150, "50%"}, {200, 201, "0%"}, {200, 203, "2%"}, {200, 205, "2%"}, {200, 207, "4%"}, {80, 0, "-100%"}};
    for (const auto& c : cases)
        EXPECT_EQ(UsageGrowthText(c.From, c.To), QString::fromLatin1(c.Text)) << c.From << " " << c.To;
}

TEST_F(UsageSummaryTest, ThePdfShowsTheThreePeriodsAndTheTotals)
{
    auto r = Summary();
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    r->Print();
    // The last argument "-" makes pdftotext write to standard output, so the text comes back
    // without a second file. The tool must be installed where the test runs.
    const QString text = rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), r->FileName, QStringLiteral("-")});
    for (const char* shown : {"Usage Summary Report", "A/c period: December 2026", "Owner:", "Ann Owner", "Acme Mining (ACM001)",
                              "A/c Totals:", "User Totals:", "-100%", "63.17"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
}

TEST_F(UsageSummaryTest, TheFormStartsAtTheLastRunsAndTheModuleQueuesItsPeriods)
{
    // The group goes in before the account codes that name it by groupId 5.
    Exec("insert into dbo.AccountCodeGroup (groupID, Description) values (5, 'Monthly')");
    Exec("insert into dbo.AccountCode (accID, groupId, description, shortDesc) values (20, 5, 'Jan 2027', '2027-01'), "
         "(21, 5, 'Feb 2027', '2027-02'), (22, 5, 'Mar 2027', '2027-03'), (19, 5, 'Dec 2026', '2026-12')");
    // The catalogue is static and outlives a test, so it is emptied here and again at the end to
    // keep entries from leaking between tests.
    TReportCatalogue::Clear();
    RegisterContractReportHooks();
    const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptUsageSummary"));
    ASSERT_NE(fill, nullptr);
    std::unique_ptr<TfmBasic> made(fill->MakeForm(nullptr));
    // The cast is to a reference, so a form of another class throws std::bad_cast instead of
    // giving null.
    auto& form = dynamic_cast<TfmRPTUsageSummary&>(*made);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Usage Summary"));
    EXPECT_EQ(form.GetUserID(), -1);
    // Panel 2 ends the day before panel 3 starts.
    EXPECT_EQ(form.Panel(2).DateForm().dtpTo->Date().addDays(1), form.Panel(3).DateForm().dtpFrom->Date());

    // The next runs by their short descriptions, not by a column that does not exist.
    form.Panel(1).SetSelection(TOrvoGenerationOption::goBillingPeriod);
    // From 2026-12 (19) the next two runs are 2027-01 (20) and 2027-02 (21), which the click puts
    // into panels 2 and 3.
    form.Panel(1).SetAccountID(19);
    form.UpdateAddNextVisibility();
    // isHidden is asked because the form is not shown here, and isVisible would be false for a
    // child of a window that isn't shown.
    EXPECT_FALSE(form.btnAddNext->isHidden());
    form.btnAddNext->click();
    EXPECT_EQ(form.Panel(2).GetAccountID(), 20);
    EXPECT_EQ(form.Panel(3).GetAccountID(), 21);
    form.Panel(1).SetSelection(TOrvoGenerationOption::goDateRange);
    EXPECT_TRUE(form.btnAddNext->isHidden());

    form.SetServiceID(910);
    form.Panel(1).DateForm().dtpFrom->SetDate(QDate(2026, 11, 1));
    form.Panel(1).DateForm().dtpTo->SetDate(QDate(2026, 11, 3));
    TOrvoScreenBatcher batcher;
    fill->Run(made.get(), batcher);
    ASSERT_EQ(batcher.Reports().Count(), 1);
    auto& r = dynamic_cast<TrptUsageSummary&>(*batcher.Reports().GetReport(0));
    EXPECT_EQ(r.GetServiceID(), 910);
    // Panel 1 still had account code 19 chosen before the switch to a date range, yet the report
    // gets -1.
    EXPECT_EQ(r.GetAccountCodeID(1), -1) << "a date range sends no account code";
    EXPECT_EQ(r.GetAccountCodeID(2), 20);
    // The picked end day is stretched to its last second, so calls made on 3 November fall inside
    // the period.
    EXPECT_EQ(r.GetDTEnd(1)->GetAsFmtOrvoDateTimeString(QStringLiteral("yyyy/mm/dd hh:nn:ss")), QStringLiteral("2026/11/03 23:59:59"));
    EXPECT_EQ(r.GetDTBegin(1)->GetAsFmtOrvoDateTimeString(QStringLiteral("yyyy/mm/dd hh:nn:ss")), QStringLiteral("2026/11/01 00:00:00"));
    TReportCatalogue::Clear();
}
