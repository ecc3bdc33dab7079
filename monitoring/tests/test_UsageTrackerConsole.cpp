// The usage tracker console over a fresh database filled by the calls
// fixture: the growth texts, the filter tree's default checks and the ID
// texts it sends, the result tree with its group sums, and the menu's window.
#include "monitoring/un_MonitoringInit.h"
#include "monitoring/usagetracker/dm_UsageTrackerConsole.h"
#include "monitoring/usagetracker/fm_UsageTrackerConsole.h"
#include "monitoring/usagetracker/fr_UsageTrackerConsole.h"
#include "monitoring/tests/CdrConsoleTest.h"
#include "shell/startup/fm_Main.h"
#include "testing/QtPrint.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <memory>

namespace usagetrackertest {

using orvotest::CallState;
using TFrame = TfrUsageTrackerConsole;

// Positive growth gets a plus, negative keeps its minus, zero has no sign, and a missing value
// becomes n/a. 12.34 is cut to +12.3%, and 1234.5 shows the thousands separator.
TEST(UsageTrackerGrowth, TheGrowthTextCarriesItsSignAndOneDecimal)
{
    struct Case {
        std::optional<double> Growth;
        const char* Text;
    };
    for (const Case& c : {Case{12.34, "(+12.3%)"}, Case{-5, "(-5.0%)"}, Case{0, "(0.0%)"}, Case{std::nullopt, "(n/a)"},
                          Case{1234.5, "(+1,234.5%)"}}) {
        // Names the failing case in the output, since the loop runs them through one assertion.
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TdmUsageTrackerConsole::GrowthText(c.Growth), QString::fromLatin1(c.Text));
    }
}

// Fixture with three customers, two owners, one servicer and five account codes, on top of the
// base fixture's lines and calls. SetUp writes the rows before a test calls Frame(), so the frame
// is built over complete data.
class UsageTrackerConsoleTest : public cdrconsoletest::CdrConsoleTest {
protected:
    void SetUp() override
    {
        CdrConsoleTest::SetUp();
        // Account code m is billed in month m + 6, padded to two digits: run 1 in month 07, run 5
        // in month 11. A higher accID is therefore a later run, which the default checks depend
        // on.
        for (int m = 1; m <= 5; ++m)
            Db().ExecSQL("insert into dbo.AccountCode (accID, description, billingDate) values (:p1, :p2, :p3)",
                         {m, QStringLiteral("Run %1").arg(m), QStringLiteral("2026-%1-28").arg(m + 6, 2, 10, QLatin1Char('0'))});
        Db().ExecSQL("insert into dbo.CustContact (contactID, FirstName, LastName) values (501, 'Ann', 'Owner'), (502, 'Bob', 'Owner'), "
                     "(503, 'Sue', 'Servicer')");
        Ann = Line(0).CurrentCustID;
        Bob = Line(1).BeforeCustID;
        Carl = Line(3).CurrentCustID;
        // Ann and Carl share owner 501 but show up under different offices, so this owner is
        // listed twice in the filter.
        Db().ExecSQL("update dbo.Customer set UOwnerID = 501, UServiceID = 503 where CustID in (:p1, :p2)", {Ann, Carl});
        Db().ExecSQL("update dbo.Customer set UOwnerID = 502, UServiceID = 503 where CustID = :p1", {Bob});
        for (int cust : {Ann, Bob, Carl})
            Db().ExecSQL("insert into dbo.CustomerTracking_Usage (CustID, ServiceID) values (:p1, :p2)",
                         {cust, cust == Carl ? Line(3).OutServiceID : Line(0).OutServiceID});
        // Run 4 is the one before run 5.
        Call(0, Ann, 5, 3, 10);
        // Between runs 4 and 5 Ann grows from 2 to 3 minutes and from 8 to 10 in cost. Bob has run
        // 5 alone, so no growth can be worked out, and Carl's equal figures give 0.0%.
        Call(0, Ann, 4, 2, 8);
        Call(1, Bob, 5, 1.5, 4);
        Call(3, Carl, 5, 2, 5);
        Call(3, Carl, 4, 2, 5);
    }
    // Adds one rated call on line L for the customer, then puts it into account code Acc with a
    // separate update, using the ID that AddCall returned.
    void Call(int L, int Cust, int Acc, double Minutes, double Cost)
    {
        const int id = Calls->AddCall({.LineNo = Line(L).LineNo, .State = CallState::Rated, .Minutes = Minutes, .CustomerCost = Cost,
                                       .CustID = Cust, .LineID = Line(L).LineID});
        Db().ExecSQL("update dbo.Calls set AccID = :p1 where CallsID = :p2", {Acc, id});
    }
    // Builds the frame on first use and returns the same one afterwards. Tree() reads FFrame
    // directly, so a test has to call Frame() before it.
    TFrame& Frame()
    {
        if (!FFrame)
            FFrame.reset(TfrBasic::Create<TFrame>());
        return *FFrame;
    }
    // "text|Sites|Minutes|Turnover" of every row, indented by level, cells trimmed.
    QStringList Tree() const
    {
        QStringList rows;
        // Two spaces stand for one level, so the expected lists show the nesting. The turnover
        // cell is compared untrimmed.
        for (ui::TreeItem* r : FFrame->AnElTree->AllItems())
            rows << QString(r->Level() * 2, QLatin1Char(' ')) + r->Text() + "|" + r->CellText(TFrame::colSites).trimmed() + "|" +
                        r->CellText(TFrame::colMinutes).trimmed() + "|" + r->CellText(TFrame::colTurnover);
        return rows;
    }
    void TearDown() override
    {
        // The frame goes first, so that it does not outlive what the base fixture takes down.
        FFrame.reset();
        CdrConsoleTest::TearDown();
    }
    int Ann = 0, Bob = 0, Carl = 0;
    std::unique_ptr<TFrame> FFrame;
};

TEST_F(UsageTrackerConsoleTest, TheFiltersStartWithTheLatestFourRunsAndEveryOfficePersonAndService)
{
    TFrame& frame = Frame();
    ui::TreeItem* accounts = frame.FilterGroup(TFrame::fgAccountCodes);
    EXPECT_EQ(accounts->Text(), "Account Code(s)");
    // Four of the five runs are ticked, which leaves the group partly checked.
    EXPECT_EQ(accounts->CheckBoxState(), Qt::PartiallyChecked);
    EXPECT_EQ(frame.FilterAccIDs(), "5,4,3,2");
    EXPECT_EQ(frame.FilterGroup(TFrame::fgOffices)->Text(), "Office(s)");
    EXPECT_EQ(frame.FilterOfficeIDs(), "100,101");
    // IDs are collected per office without removing duplicates: 501 and 502 under the first
    // office, 501 again under the second.
    EXPECT_EQ(frame.FilterContactIDs(), "501,502,501");
    EXPECT_EQ(frame.FilterGroup(TFrame::fgServices)->Text(), "Service(s)");
    EXPECT_EQ(frame.FilterOutServiceIDs(), "5100,5101");
    // The servicers instead of the owners: the checks start again.
    frame.FilterGroup(TFrame::fgServices)->Child(0)->SetChecked(false);
    // Index 1 switches to contact type 2, the servicers. Contact 503 serves customers in both
    // offices and so appears twice.
    frame.cboPersonFilterBy->setCurrentIndex(1);
    EXPECT_EQ(frame.ContactType(), 2);
    EXPECT_EQ(frame.FilterContactIDs(), "503,503");
    // The service unticked above is back, which shows that the switch rebuilt the checks.
    EXPECT_EQ(frame.FilterOutServiceIDs(), "5100,5101");
    ui::TreeControl::SetCheckStateRecursive(frame.FilterGroup(TFrame::fgServices), Qt::Unchecked);
    // With nothing ticked the ID text is empty, not a list of the whole group.
    EXPECT_EQ(frame.FilterOutServiceIDs(), "");
}

TEST_F(UsageTrackerConsoleTest, RefreshTotalsTheServicesWithTheirGrowthAndSumsTheGroups)
{
    TFrame& frame = Frame();
    EXPECT_EQ(frame.AnElTree->TopCount(), 0);
    frame.RefreshFrameData();
    // Minutes and turnover add up level by level: 2.00 + 3.00 gives 5.00 for Ann, with Bob's 1.50
    // it gives 6.50, and office 2 brings the total to 10.50. Growth stands on the service rows: (3
    // - 2) / 2 is +50.0% and (10 - 8) / 8 is +25.0%. Run 4 has no calls in the run before it,
    // hence n/a.
    EXPECT_EQ(Tree(), (QStringList{"Total Usage||10.50|32.00", "  Office 1||6.50|22.00", "    Ann Owner||5.00|18.00",
                                   "      Run 4||2.00|8.00", "        Cellular 1|1(n/a)|2.00(n/a)|8.00(n/a)", "      Run 5||3.00|10.00",
                                   "        Cellular 1|1(0.0%)|3.00(+50.0%)|10.00(+25.0%)", "    Bob Owner||1.50|4.00",
                                   "      Run 5||1.50|4.00", "        Cellular 1|1(n/a)|1.50(n/a)|4.00(n/a)", "  Office 2||4.00|10.00",
                                   "    Ann Owner||4.00|10.00", "      Run 4||2.00|5.00", "        Cellular 2|1(n/a)|2.00(n/a)|5.00(n/a)",
                                   "      Run 5||2.00|5.00", "        Cellular 2|1(0.0%)|2.00(0.0%)|5.00(0.0%)"}));
    // Run 4 unticked and office 2 too: run 5 keeps its growth over run 4.
    frame.FilterGroup(TFrame::fgAccountCodes)->Child(1)->SetChecked(false);
    // The recursive call also clears the persons below the office, whose own checks feed the
    // contact ID text.
    ui::TreeControl::SetCheckStateRecursive(frame.FilterGroup(TFrame::fgOffices)->Child(1), Qt::Unchecked);
    frame.RefreshFrameData();
    EXPECT_EQ(Tree(), (QStringList{"Total Usage||4.50|14.00", "  Office 1||4.50|14.00", "    Ann Owner||3.00|10.00",
                                   "      Run 5||3.00|10.00", "        Cellular 1|1(0.0%)|3.00(+50.0%)|10.00(+25.0%)",
                                   "    Bob Owner||1.50|4.00", "      Run 5||1.50|4.00", "        Cellular 1|1(n/a)|1.50(n/a)|4.00(n/a)"}));
}

TEST_F(UsageTrackerConsoleTest, TheStatisticsMenuOpensTheConsoleWithItsFiltersAndNoResults)
{
    // The form is looked up by its class name, so the registration has to come first.
    RegisterMonitoringDomainClasses();
    std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(QStringLiteral("TfmUsageTrackerConsole")));
    auto* console = dynamic_cast<TfmUsageTrackerConsole*>(made.get());
    // Stops the test here if the lookup gave nothing or another class, before the pointer is used.
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), "Usage Tracker Console");
    EXPECT_EQ(console->frUsageTrackerConsole->AnElTree->TopCount(), 0);
    // The three top items are the account codes, offices and services groups, filled before any
    // refresh.
    EXPECT_EQ(console->frUsageTrackerConsole->frFilter->AnElTree->TopCount(), 3);
    EXPECT_EQ(console->frUsageTrackerConsole->secCopy->GetSecurityID(), 266);
}

} // namespace usagetrackertest
