// The in-house call reports: find calls (its search, refusal, page and CSV
// file), the call reconciliation per service provider, and the statistics
// with their window.
#include "testing/ActingUser.h"
#include "core/session/un_Orvo.h"
#include "core/session/un_Global.h"
#include "InhouseCallsFixture.h"
#include "reports/inhouse/fm_RPTCallReconServiceProvider.h"
#include "reports/inhouse/fm_RPTFindCalls.h"
#include "reports/inhouse/fm_Statistics.h"
#include "reports/inhouse/rpt_CallReconServiceProvider.h"
#include "reports/inhouse/rpt_FindCalls.h"
#include "reports/inhouse/un_OrvoStatistics.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "core/types/un_Types.h"
#include "platform/data/DataSet.h"
#include "testing/ErrorText.h"
#include "shell/base/un_SecureAction.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace inhousetest;
using rpttest::TestDay;

namespace {

// Drives the in-house call reports and the statistics window against the fixture's calls and
// compares loaded rows, printed fields and the CSV file with fixed values. Tests build a report
// directly through the helpers or fill a form and take the report from NewReport, then load it.
// The expected values all derive from the same few calls: three in the November run on two lines
// of Supplier A, and one in December on Supplier B. Statistics tests first make the session act
// for a user holding the right, then refresh, because the list starts empty.
class InhouseCallReportsTest : public InhouseCallsTest {
protected:
    // The program's session acts for a user of "View Statistics", as after his log-in.
    void ActForStatisticsUser()
    {
        const int user = orvotest::ActWithRights(Db(), {103});
        // ActWithRights works on the fixture's Db(); the user it returns is then set as the
        // context of the global session's own connection, so that both act for the same user.
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), user);
    }
    // Starts as a date range over November and December 2026, which covers all the fixture's
    // calls. Tests that want a billing period switch the option and set the account run
    // afterwards.
    std::unique_ptr<TrptFindCalls> FindCalls(const QString& From, const QString& To, const QString& AcctNo)
    {
        auto r = New<TrptFindCalls>();
        r->SetCalledFrom(From);
        r->SetCallTo(To);
        r->SetAcctNoFrom(AcctNo);
        r->SetOption(TOrvoGenerationOption::goDateRange);
        r->SetStartDate(TestDay(2026, 11, 1));
        r->SetEndDate(TestDay(2026, 12, 31));
        return r;
    }
    // The rows' values of one column after loading.
    static QStringList Column(TrptBasic& Report, const QString& Field)
    {
        // Load has to come first, since the view dataset is read right after it. Load throws
        // EEmptyReport when no rows match, so callers expecting nothing must catch it instead of
        // waiting for an empty list.
        Report.DataInterface().Load();
        QStringList out;
        db::DataSet& ds = *Report.DataInterface().ViewDataset();
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(Field).AsString();
        return out;
    }
};

TEST_F(InhouseCallReportsTest, NumbersAreSearchedAsPrefixesUnlessTheyHoldTheWildcard)
{
    // A typed number without a percent sign gets one appended, so 0821 finds numbers starting with
    // 0821. One that already holds the sign is kept as typed, wherever the sign stands, and an
    // empty field becomes a lone % that matches any number.
    const struct {
        const char *Typed, *Stored;
    } cases[] = {{"0821", "0821%"}, {"08%21", "08%21"}, {"%1111", "%1111"}, {"", "%"}};
    TdmFindCalls m;
    for (const auto& c : cases) {
        m.SetCalledFrom(QString::fromUtf8(c.Typed));
        m.SetCallTo(QString::fromUtf8(c.Typed));
        EXPECT_EQ(m.GetCalledFrom(), QString::fromUtf8(c.Stored)) << c.Typed;
        EXPECT_EQ(m.GetCallTo(), QString::fromUtf8(c.Stored)) << c.Typed;
    }
}

TEST_F(InhouseCallReportsTest, FindCallsMatchesNumbersAccountAndPeriod)
{
    const struct {
        const char *From, *To, *AcctNo;
        int AccID;   // -1: November and December as a date range
        QStringList CallTos;
    } cases[] = {
        {"0821", "", "", -1, {"0114441111", "0215552222", "0114441111"}},
        {"0821110001", "", "", -1, {"0114441111", "0215552222"}},
        {"", "011444", "", -1, {"0114441111", "0114441111", "0114441234"}},
        {"", "%1234", "", -1, {"0114441234"}},
        {"", "", "BET002", -1, {"0114441234"}},
        {"0821", "", "", DecemberRun, {}},
        {"", "0114441111", "", NovemberRun, {"0114441111", "0114441111"}},
        // A quote in a typed number is a character of the pattern, nothing more.
        {"0821' or '1'='1", "", "", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.From + std::string("|") + c.To + "|" + c.AcctNo);
        auto r = FindCalls(QString::fromUtf8(c.From), QString::fromUtf8(c.To), QString::fromUtf8(c.AcctNo));
        // Keeps the empty cases free of a message box; the reconciliation test below leaves this
        // unset and has to answer one.
        r->SetSilentExceptions(true);
        if (c.AccID != -1) {
            // Replaces the date range set by FindCalls, so the run given by AccID decides which
            // calls count.
            r->SetOption(TOrvoGenerationOption::goBillingPeriod);
            r->SetAccountID(c.AccID);
        }
        try {
            EXPECT_EQ(Column(*r, QStringLiteral("CallTo")), c.CallTos);
        } catch (const EEmptyReport&) {
            // Reached when no call matched. A case that expected rows fails here, so a wrongly
            // empty result can't pass unnoticed.
            EXPECT_TRUE(c.CallTos.isEmpty());
        }
    }
}

TEST_F(InhouseCallReportsTest, FindCallsRefusesASearchNothingNarrows)
{
    // The empty number is stored as % and so equals the typed one; with no account number either,
    // nothing narrows the search. The setters accept this, and the refusal comes from Load.
    auto r = FindCalls(QString(), QStringLiteral("%"), QString());
    EXPECT_EQ(orvotest::ErrorOf([&] { r->DataInterface().Load(); }), QStringLiteral("Incorrect searching values"));
    // An account number alone is enough.
    r->SetAcctNoFrom(QStringLiteral("ACM001"));
    // Both number patterns are still % on this same report, so the three rows are those of account
    // ACM001 in the two months.
    EXPECT_EQ(Column(*r, QStringLiteral("CallFrom")).size(), 3);
}

TEST(FindCallsText, DurationsAsHoursOrMinutes)
{
    // Hours appear only when there are some, and the leading part is not padded: 65 seconds is
    // 1:05, while 3725 is one hour, two minutes and five seconds, 1:02:05. Parts after the first
    // take two digits, as in 10:00:05.
    const struct {
        qint64 Seconds;
        const char* Text;
    } cases[] = {{3725, "1:02:05"}, {65, "1:05"}, {0, "0:00"}, {3600, "1:00:00"}, {36005, "10:00:05"}, {600, "10:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(CallDurationText(c.Seconds), QString::fromUtf8(c.Text)) << c.Seconds;
}

TEST_F(InhouseCallReportsTest, FindCallsPrintsItsSearchAndTotalsAndWritesItsCsv)
{
    auto r = FindCalls(QStringLiteral("0821"), QString(), QString());
    EXPECT_EQ(Output(*r, TOrvoReportFileFormat::ffCSV, QStringLiteral("find_calls.csv")).toStdString(),
              Golden(QStringLiteral("find_calls.csv")).toStdString());
    // Plain text output is refused with an error, unlike CSV, so the same report object goes on to
    // be generated as pages.
    EXPECT_EQ(orvotest::ErrorOf([&] { Output(*r, TOrvoReportFileFormat::ffTXT); }), QStringLiteral("Print to text not implemented!"));

    const report::Document doc = r->Report().Generate();
    // The page shows the stored patterns with their wildcard, not the text as typed.
    EXPECT_EQ(Printed(doc, QStringLiteral("pplCalledFrom")), QStringList{"0821%"});
    EXPECT_EQ(Printed(doc, QStringLiteral("pplCalledTo")), QStringList{"%"});
    EXPECT_EQ(Printed(doc, QStringLiteral("lblSubTitle")), QStringList{"Find Calls"});
    EXPECT_EQ(Printed(doc, QStringLiteral("pplGenerationTypeCaption")), QStringList{"2026/11/01 - 2026/12/31"});
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtCallDateTime")),
              (QStringList{"2026/11/02 08:05", "2026/11/03 09:10", "2026/11/04 10:00"}));
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtUsage")), (QStringList{"1:05", "1:02:05", "1:30"}));
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtCharge")), (QStringList{"1.25", "12.50", "0.00"}));
    // 65, 3725 and 90 seconds add up to 3880, or one hour, four minutes and forty seconds. The
    // total pads its hours to two digits, which the rows above do not.
    EXPECT_EQ(Printed(doc, QStringLiteral("dbcUsageTotal")), QStringList{"01:04:40"});
    EXPECT_EQ(Printed(doc, QStringLiteral("dbcChargeTotal")), QStringList{"13.75"});
}

TEST_F(InhouseCallReportsTest, TheFindCallsFormFillsItsReport)
{
    std::unique_ptr<TfmRPTFindCalls> form(TfmBasic::Create<TfmRPTFindCalls>());
    EXPECT_EQ(form->gbNumberCalled->title(), QStringLiteral(" Number called "));
    // The blanks around the number must be gone before the wildcard is appended, otherwise the
    // pattern would be searched with them inside.
    form->edtCalledFrom->setText(QStringLiteral(" 0821110001 "));
    form->edtAcctNoFrom->setText(QStringLiteral("ACM001"));
    form->SetSelection(TOrvoGenerationOption::goBillingPeriod);
    form->SetAccountID(NovemberRun);
    // NewReport copies the form's values, so the fields and the period have to be set before it.
    // The untouched called-to field arrives as %.
    auto r = form->NewReport();
    EXPECT_EQ(r->GetCalledFrom(), QStringLiteral("0821110001%"));
    EXPECT_EQ(r->GetCallTo(), QStringLiteral("%"));
    EXPECT_EQ(r->GetAcctNoFrom(), QStringLiteral("ACM001"));
    EXPECT_EQ(r->GetAccountID(), NovemberRun);
    EXPECT_EQ(Column(*r, QStringLiteral("CallTo")), (QStringList{"0114441111", "0215552222"}));
}

// ---- call reconciliation

TEST_F(InhouseCallReportsTest, TheReconciliationSumsFreeAndAirtimePerLine)
{
    std::unique_ptr<TfmRPTCallReconServiceProvider> form(TfmBasic::Create<TfmRPTCallReconServiceProvider>());
    // The picker starts on inbound services, and Supplier A is selected from that list without
    // changing the choice.
    EXPECT_TRUE(form->frSelectService->rbInbound->isChecked());
    form->SetSelection(TOrvoGenerationOption::goBillingPeriod);
    form->SetAccountID(NovemberRun);
    IIdentityDescriptionPtr picked;
    form->frSelectService->GetItems()->SelectID(SupplierA, picked);
    // Ends the test here if the service was not found, since the figures below depend on it.
    ASSERT_TRUE(picked);
    auto r = form->NewReport();
    r->Print();   // loads and prepares; the pages are generated below
    const report::Document doc = r->Report().Generate();
    EXPECT_EQ(Printed(doc, QStringLiteral("lblSubTitle")), QStringList{"Supplier A"});
    // Three calls become two rows, one per line number: 0821110001 made two of them and 0821110002
    // one.
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtLineNo")), (QStringList{"0821110001", "0821110002"}));
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtFreeMinTime")), (QStringList{"0", "1.5"}));
    // 65 and 3725 seconds on the first line make 3790, which is 63.17 minutes. The second line's
    // 90 seconds count as free time, 1.5 minutes, so its airtime is 0.
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtAirtimeTime")), (QStringList{"63.17", "0"}));
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtAirtimeCost")), (QStringList{"5.40", "0.00"}));
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtAirtimeCostChk")), (QStringList{"4.90", "0.00"}));
    // The difference is the airtime cost less the check amount: 5.40 - 4.90 = 0.50.
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtDiff")), (QStringList{"0.50", "0.00"}));
    EXPECT_EQ(Printed(doc, QStringLiteral("dbtTotal")), (QStringList{"5.40", "0.00"}));
    EXPECT_EQ(Printed(doc, QStringLiteral("dbcFreeMinTime")), QStringList{"1.5"});
    EXPECT_EQ(Printed(doc, QStringLiteral("dbcAirtimeTime")), QStringList{"63.17"});
    EXPECT_EQ(Printed(doc, QStringLiteral("dbcTotal")), QStringList{"5.40"});
    EXPECT_EQ(orvotest::ErrorOf([&] { Output(*r, TOrvoReportFileFormat::ffCSV); }),
              QStringLiteral("CSV format not implemented for this report"));
}

TEST(CallReconText, SecondsAsDecimalMinutes)
{
    // Seconds are divided by 60 and rounded to at most two decimals, without trailing zeros: 3790
    // / 60 gives 63.17 and 60 gives 1. Thirty hours are 1800 minutes, printed with a thousands
    // separator.
    const struct {
        qint64 Seconds;
        const char* Text;
    } cases[] = {{90, "1.5"}, {60, "1"}, {0, "0"}, {3790, "63.17"}, {3600 * 30, "1,800"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReconMinutesText(c.Seconds), QString::fromUtf8(c.Text)) << c.Seconds;
}

TEST_F(InhouseCallReportsTest, AnEmptyReconciliationPeriodIsTheEmptyReport)
{
    // Supplier B's only call falls in December, so the November run leaves it without rows.
    auto r = New<TrptCallReconServiceProvider>();
    r->SetServiceID(SupplierB);
    r->SetAccountID(NovemberRun);
    // The responder must exist before Load, which shows the message and then still throws
    // EEmptyReport.
    uitest::ModalResponder modal;
    modal.ExpectMessage("There is no data for the report: Call Recon (Service Provider)", ui::ModalResult::mrOk);
    EXPECT_THROW(r->DataInterface().Load(), EEmptyReport);
}

// ---- statistics

TEST_F(InhouseCallReportsTest, RefreshingTheStatisticsCountsEveryRatedCall)
{
    ActForStatisticsUser();
    TOrvoStatistics front;
    // Creating the object loads nothing; the list fills through RefreshStatistics.
    EXPECT_EQ(front.GetStatistics()->Count(), 0);
    front.RefreshStatistics();
    auto list = front.GetStatistics();
    // Stops before the loop reads two items by index.
    ASSERT_EQ(list->Count(), 2);
    const struct {
        const char *Desc, *Min, *Max;
        // Lines and customers are counted once each, not per call: Supplier A's three calls come
        // from two lines of one customer.
        int Lines, Customers;
    } expected[] = {{"Supplier A", "2026/11/02 08:05", "2026/11/04 10:00", 2, 1}, {"Supplier B", "2026/12/01 11:30", "2026/12/01 11:30", 1, 1}};
    for (int i = 0; i < 2; ++i) {
        auto* s = static_cast<TOrvoStatistic*>(list->GetItem(i));
        EXPECT_EQ(s->GetID(), -1);
        EXPECT_EQ(s->GetDescription(), QString::fromUtf8(expected[i].Desc));
        // In this format mm is the month and nn the minutes.
        EXPECT_EQ(s->GetMinCDT()->GetAsFmtOrvoDateTimeString(QStringLiteral("yyyy/mm/dd hh:nn")), QString::fromUtf8(expected[i].Min));
        EXPECT_EQ(s->GetMaxCDT()->GetAsFmtOrvoDateTimeString(QStringLiteral("yyyy/mm/dd hh:nn")), QString::fromUtf8(expected[i].Max));
        EXPECT_EQ(s->GetLineCount(), expected[i].Lines);
        EXPECT_EQ(s->GetCustomerCount(), expected[i].Customers);
        EXPECT_FALSE(s->GetSelected());
    }
}

TEST_F(InhouseCallReportsTest, TheStatisticsWindowShowsTheListAndRefreshesIt)
{
    ActForStatisticsUser();
    // The temporary object is gone after this statement, so the window shows what the refresh left
    // behind, not that object's list.
    TOrvoStatistics().RefreshStatistics();
    std::unique_ptr<TfmStatistics> form(TfmBasic::Create<TfmStatistics>());
    form->show();
    QTreeWidget& lv = *form->lvStatistics;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Statistics"));
    QStringList headings;
    for (int i = 0; i < lv.columnCount(); ++i)
        headings << lv.headerItem()->text(i);
    EXPECT_EQ(headings, (QStringList{"Service", "Calls: From", "Calls: To", "Active Lines", "Customers"}));
    ASSERT_EQ(lv.topLevelItemCount(), 2);
    EXPECT_EQ(lv.topLevelItem(1)->text(0), QStringLiteral("Supplier B"));
    EXPECT_EQ(lv.topLevelItem(1)->text(3), QStringLiteral("1"));

    // A new customer's call on Supplier B shows after "Refresh".
    Exec("insert into dbo.Calls (CallsID, InServiceID, LineID, CustID, AccID, LineNo, CallTo, CallDateTime, Duration, RateStatus) "
         "values (6, 901, 502, 36, 5, '0821110002', '011', '2026-12-02T08:00:00.000', 5, 1)");
    EXPECT_EQ(form->actRefresh->toolTip(), QStringLiteral("Refresh form details"));
    // Clicking the button on the toolbar, instead of triggering the action, also proves that the
    // action is placed there.
    qobject_cast<QToolButton*>(form->tbMain->widgetForAction(form->actRefresh))->click();
    // Still two rows: the refresh replaces the list instead of appending to it.
    ASSERT_EQ(lv.topLevelItemCount(), 2);
    // The added call uses a line not yet counted for Supplier B, so its active lines go from 1 to
    // 2.
    EXPECT_EQ(lv.topLevelItem(1)->text(3), QStringLiteral("2"));
    // The mask ignores any vertical alignment flags stored with the horizontal one.
    EXPECT_EQ(lv.topLevelItem(1)->textAlignment(3) & Qt::AlignRight, Qt::AlignRight);
    form->close();
}

} // namespace
