// The unratable and unrated calls console over a fresh database filled by the
// calls fixture: the five-level tree with its totals, the kind filter with
// the cut-off date, the write-off of the calls below a selected row with the
// totals summed again, and the menu's window.
#include "monitoring/consoles/un_CdrConsoles.h"
#include "monitoring/un_MonitoringInit.h"
#include "monitoring/unratedcalls/fm_UnratedCallsConsole.h"
#include "monitoring/unratedcalls/fr_UnratedCallsConsole.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "monitoring/tests/CdrConsoleTest.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QDateEdit>
#include <QInputDialog>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace unratedcallstest {

using orvotest::CallState;
using TItem = TUnratedCallsElTreeItem;

// Fills the calls table with a few calls of known cost and length and compares the whole console
// tree, row by row, as text. Calls are grouped by company, kind, tariff type and location, with
// the single call as the fifth level, so one call on its own makes five rows. Tests add their
// calls first and then call Load, which builds the frame once and refreshes it each time.
// Write-offs run through the real reason dialog, answered by a responder, and are checked both in
// the tree and in the database.
class UnratedCallsConsoleTest : public cdrconsoletest::CdrConsoleTest {
protected:
    void SetUp() override
    {
        CdrConsoleTest::SetUp();
        Db().ExecSQL("insert into dbo.TariffType (tariffTypeID, description) values (1, 'Business'), (2, 'Prepaid')");
        Db().ExecSQL("insert into dbo.Location (LocID, Location) values (1, 'Local'), (2, 'National')");
    }
    void TearDown() override
    {
        Frame.reset();
        CdrConsoleTest::TearDown();
    }
    // A call of line L on tariff type T to location Loc.
    int Call(int L, CallState State, int Tariff, int Loc, double Minutes, double Cost, const char* At = "2026-11-02T10:00:00.000")
    {
        // L is an index into the fixture's lines, not a line ID; which line is taken also decides
        // the company the call is listed under.
        const int id = Calls->AddCall({.LineNo = Made.Lines[std::size_t(L)].LineNo, .State = State, .CallDateTime = At,
                                       .Minutes = Minutes, .SupplierCost = Cost});
        // Tariff type and location are written in a second step, by the ID that AddCall returned.
        // They pick the call's rows at levels 2 and 3.
        Db().ExecSQL("update dbo.Calls set TariffTypeID = :p1, LocID = :p2 where CallsID = :p3", {Tariff, Loc, id});
        return id;
    }
    TfrUnratedCallsConsole& Load()
    {
        // A frame that a test has already made itself is kept and only refreshed.
        if (!Frame) {
            Frame.reset(TfrBasic::Create<TfrUnratedCallsConsole>());
            TSecureAction::GetSecureActionList()->ApplyPermissions();
        }
        Frame->RefreshFrameData();
        return *Frame;
    }
    // "text|From|To|Cost|No Calls|Minutes" of every row in tree order, indented by level.
    QStringList Tree() const
    {
        QStringList rows;
        for (ui::TreeItem* r : Frame->AnElTree->AllItems()) {
            // A row's caption sits in the column with the number of its level, so the level serves
            // both as indent and as column. Cost and minutes are padded on the left for alignment
            // and are trimmed here.
            const int level = r->Level();
            rows << QString(level * 2, QLatin1Char(' ')) + r->CellText(level) + "|" + r->CellText(TItem::colFromDateTime) + "|" +
                        r->CellText(TItem::colToDateTime) + "|" + r->CellText(TItem::colCost).trimmed() + "|" +
                        r->CellText(TItem::colNoCalls) + "|" + r->CellText(TItem::colMinutes).trimmed();
        }
        return rows;
    }
    ui::TreeItem* Row(const QString& Text, int Level) const
    {
        // Both level and text have to match. A line with calls to two locations has two rows at
        // level 4, and the first in tree order is returned.
        for (ui::TreeItem* r : Frame->AnElTree->AllItems())
            if (r->Level() == Level && r->CellText(Level) == Text)
                return r;
        return nullptr;
    }
    void Focus(ui::TreeItem* Item)
    {
        // Ends only this helper when it fails, not the test that called it.
        ASSERT_NE(Item, nullptr);
        // Earlier selections are dropped first, because a write-off takes in the selected rows and
        // not just the focused one.
        Frame->AnElTree->DeselectAll();
        Frame->AnElTree->SetItemFocused(Item);
        Item->SetSelected(true);
        Frame->UpdateActions();
    }

    std::unique_ptr<TfrUnratedCallsConsole> Frame;
};

TEST_F(UnratedCallsConsoleTest, RefreshGroupsTheUnratableCallsWithTotalsAndMinutesFromSeconds)
{
    Call(0, CallState::Unratable, 1, 1, 1.5, 1.25, "2026-11-02T10:00:00.000");
    Call(1, CallState::Unratable, 1, 1, 2, 0.5, "2026-11-05T08:30:00.000");
    Call(0, CallState::Unratable, 1, 2, 1, 1, "2026-11-03T09:00:00.000");
    Call(3, CallState::Unratable, 2, 1, 0.5, 0, "2026-11-04T09:00:00.000");
    // Unrated, so it must be missing from the tree: the console starts on unratable calls.
    Call(0, CallState::Unrated, 1, 1, 1, 1);
    const QString l0 = Made.Lines[0].LineNo, l1 = Made.Lines[1].LineNo, l3 = Made.Lines[3].LineNo;
    TfrUnratedCallsConsole& frame = Load();
    // Company 1 sums three calls: cost 1.25 + 0.50 + 1.00 = 2.75 and minutes 1.5 + 2 + 1 = 4.50,
    // from the earliest call to the latest. Its Local row takes the first two, 1.75 and 3.50. A
    // call row has a start only, so its "To" date stays empty.
    EXPECT_EQ(Tree(), (QStringList{"Company 1|2026/11/02 10:00:00|2026/11/05 08:30:00|2.75|3|4.50",
                                   "  Unratable|2026/11/02 10:00:00|2026/11/05 08:30:00|2.75|3|4.50",
                                   "    Business|2026/11/02 10:00:00|2026/11/05 08:30:00|2.75|3|4.50",
                                   "      Local|2026/11/02 10:00:00|2026/11/05 08:30:00|1.75|2|3.50",
                                   "        " + l0 + "|2026/11/02 10:00:00||1.25|1|1.50",
                                   "        " + l1 + "|2026/11/05 08:30:00||0.50|1|2.00",
                                   "      National|2026/11/03 09:00:00|2026/11/03 09:00:00|1.00|1|1.00",
                                   "        " + l0 + "|2026/11/03 09:00:00||1.00|1|1.00",
                                   "Company 2|2026/11/04 09:00:00|2026/11/04 09:00:00|0.00|1|0.50",
                                   "  Unratable|2026/11/04 09:00:00|2026/11/04 09:00:00|0.00|1|0.50",
                                   "    Prepaid|2026/11/04 09:00:00|2026/11/04 09:00:00|0.00|1|0.50",
                                   "      Local|2026/11/04 09:00:00|2026/11/04 09:00:00|0.00|1|0.50",
                                   "        " + l3 + "|2026/11/04 09:00:00||0.00|1|0.50"}));
    const ui::TreeItem* call = Row(l0, 4);
    EXPECT_EQ(call->CellText(TItem::colFrom), l0);
    EXPECT_EQ(call->CellText(TItem::colTo), "0110001111");
    EXPECT_EQ(call->CellText(TItem::colRateStatus), "Unratable");
    // Padded to ten characters, which Tree() trims away.
    EXPECT_EQ(call->CellText(TItem::colCost), "      1.25");
    EXPECT_EQ(call->CellText(TItem::colCallsId), "1");
    // Only the zero-cost call.
    frame.chkCallCostZero->setChecked(true);
    Load();
    EXPECT_EQ(Tree().size(), 5);
    EXPECT_NE(Row(l3, 4), nullptr);
}

TEST_F(UnratedCallsConsoleTest, TheKindChoosesTheRowsAndTheCutoffShowsForUnratedCalls)
{
    Call(0, CallState::Unratable, 1, 1, 1, 1);
    Call(1, CallState::Unrated, 1, 1, 1, 1, "2026-11-20T10:00:00.000");
    Call(2, CallState::Unrated, 1, 1, 1, 1, "2026-10-20T10:00:00.000");
    // Built here and not by Load, so the starting state can be checked before the first refresh.
    Frame.reset(TfrBasic::Create<TfrUnratedCallsConsole>());
    TfrUnratedCallsConsole& frame = *Frame;
    // The first day of the previous month by the server's clock; hidden for unratable calls.
    EXPECT_EQ(frame.dtpCutoff->date(), QDate(2026, 11, 1));
    EXPECT_TRUE(frame.rbUnratable->isChecked());
    EXPECT_TRUE(frame.dtpCutoff->isHidden());
    EXPECT_TRUE(frame.lblCutoff->isHidden());
    struct Case {
        QRadioButton* Kind;
        QStringList Kinds;
    };
    // The order counts: the loop ends on "Both", and the checks after it rely on unrated calls
    // being shown.
    for (const Case& c : {Case{frame.rbUnratable, {"Unratable"}}, Case{frame.rbUnrated, {"Unrated"}},
                          Case{frame.rbBoth, {"Unratable", "Unrated"}}}) {
        SCOPED_TRACE(c.Kind->text().toStdString());
        c.Kind->setChecked(true);
        // Choosing the kind shows or hides the date at once, before Load runs.
        EXPECT_EQ(frame.dtpCutoff->isHidden(), c.Kind == frame.rbUnratable);
        Load();
        QStringList kinds;
        for (ui::TreeItem* r : frame.AnElTree->AllItems())
            if (r->Level() == 1)
                kinds << r->CellText(1);
        EXPECT_EQ(kinds, c.Kinds);
    }
    // The unrated call before the cut-off is left out until the date moves back.
    EXPECT_EQ(Row(Made.Lines[2].LineNo, 4), nullptr);
    // The cut-off was 1 November; moved to 1 October it lets in the call of 20 October.
    frame.dtpCutoff->setDate(QDate(2026, 10, 1));
    Load();
    EXPECT_NE(Row(Made.Lines[2].LineNo, 4), nullptr);
}

TEST_F(UnratedCallsConsoleTest, WritingOffATariffRowMovesEveryCallBelowItAndSumsTheGroupsAgain)
{
    Call(0, CallState::Unratable, 1, 1, 1, 1);
    Call(1, CallState::Unratable, 1, 2, 2, 2);
    Call(0, CallState::Unratable, 2, 1, 3, 4);
    TfrUnratedCallsConsole& frame = Load();
    // Rows 0 and 1 are the company and the kind. Writing off starts at the tariff type, so a whole
    // company or kind cannot be written off by one row.
    for (int level : {0, 1}) {
        Focus(frame.AnElTree->AllItems()[std::size_t(level)]);
        EXPECT_FALSE(frame.secaWriteOffSelectedCalls->GetEnabled()) << level;
    }
    Focus(Row("Business", 2));
    ASSERT_TRUE(frame.secaWriteOffSelectedCalls->GetEnabled());
    {
        uitest::ModalResponder modal;
        // Cancelling the reason dialog has to leave the calls alone, as the count of 0 below
        // confirms.
        modal.ExpectDialog<QInputDialog>([](QInputDialog& d) { d.reject(); });
        TfrBasic::ExecuteAction(frame.secaWriteOffSelectedCalls);
    }
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.Calls_writtenOff_or_invalid").toInt(), 0);
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), CdrConsoles::WriteOffCaption);
            // The text typed here is stored as the reason with each call written off.
            d.setTextValue("Never billable");
            uitest::Press(d, "OK");
        });
        TfrBasic::ExecuteAction(frame.secaWriteOffSelectedCalls);
    }
    // No Load in between: the console takes out the rows and sums the groups itself. Costs 1 and 2
    // under Business are gone, so the company falls from 7.00 to 4.00 and from 3 calls to 1.
    EXPECT_EQ(Tree(), (QStringList{"Company 1|2026/11/02 10:00:00|2026/11/02 10:00:00|4.00|1|3.00",
                                   "  Unratable|2026/11/02 10:00:00|2026/11/02 10:00:00|4.00|1|3.00",
                                   "    Prepaid|2026/11/02 10:00:00|2026/11/02 10:00:00|4.00|1|3.00",
                                   "      Local|2026/11/02 10:00:00|2026/11/02 10:00:00|4.00|1|3.00",
                                   "        " + Made.Lines[0].LineNo + "|2026/11/02 10:00:00||4.00|1|3.00"}));
    // One row for each call below the Business row, over both its locations. Call 3 is Prepaid and
    // is not among them.
    EXPECT_EQ(Db().ExecSQLScalar("select group_concat(CallsID || '/' || WriteOffReason || '/' || WriteOffFrom, ';') "
                                 "from dbo.Calls_writtenOff_or_invalid")
                  .toString(),
              "1/Never billable/Unrated and unratable Calls Consol;2/Never billable/Unrated and unratable Calls Consol");
}

TEST_F(UnratedCallsConsoleTest, SelectedCallRowsAloneAreWrittenOffAndTheLastCallTakesItsGroupsWithIt)
{
    const int first = Call(0, CallState::Unratable, 1, 1, 1, 1);
    Call(3, CallState::Unratable, 2, 1, 2, 2);
    TfrUnratedCallsConsole& frame = Load();
    // Level 4 is the call itself, so just this one call is written off, not its group.
    Focus(Row(Made.Lines[3].LineNo, 4));
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
            d.setTextValue("Test calls");
            uitest::Press(d, "OK");
        });
        TfrBasic::ExecuteAction(frame.secaWriteOffSelectedCalls);
    }
    // What is left is the one call of Company 1 with its four groups. Company 2 had no other call,
    // so its rows went from the location up to the company.
    EXPECT_EQ(Tree().size(), 5);
    EXPECT_EQ(Row("Company 2", 0), nullptr);
    // The call that was not selected is still in the table.
    EXPECT_EQ(Db().ExecSQLScalar("select CallsID from dbo.Calls").toInt(), first);
}

TEST_F(UnratedCallsConsoleTest, TheStatisticsMenuOpensTheConsoleEmptyAndCloseClosesIt)
{
    // Put in before the window opens, so an empty tree below means that opening does not load, not
    // that there is nothing to show.
    Call(0, CallState::Unratable, 1, 1, 1, 1);
    RegisterMonitoringDomainClasses();
    // The pointer made keeps the window; console is the same object seen by its real type.
    std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(QStringLiteral("TfmUnratedCallsConsole")));
    auto* console = dynamic_cast<TfmUnratedCallsConsole*>(made.get());
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), "Unratable and Unrated Calls Console");
    TfrUnratedCallsConsole* frame = console->frUnratedCallsConsole;
    EXPECT_EQ(frame->AnElTree->ItemCount(), 0);
    EXPECT_EQ(frame->secCopy->GetSecurityID(), 265);
    EXPECT_EQ(frame->secaWriteOffSelectedCalls->GetSecurityID(), 347);
    // The first refresh brings the one call with its four groups.
    frame->btnRefresh->click();
    EXPECT_EQ(frame->AnElTree->ItemCount(), 5);
    // Shown first, because a window that was not shown is invisible anyway and the check after the
    // click would prove nothing.
    console->show();
    frame->btnClose->click();
    EXPECT_FALSE(console->isVisible());
}

} // namespace unratedcallstest
