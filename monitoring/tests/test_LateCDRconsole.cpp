// The late CDR console over a fresh database filled by the calls fixture:
// the summary rows and their calls loaded once on opening, the header filter
// menus and the texts they send, the received cut-off, the write-off and
// the mark-done of the selected calls of one summary row, and the menu's
// window.
#include "monitoring/consoles/un_CdrConsoles.h"
#include "monitoring/latecdr/fm_LateCDRconsole.h"
#include "monitoring/latecdr/fr_LateCDRconsole.h"
#include "monitoring/un_MonitoringInit.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "monitoring/tests/CdrConsoleTest.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace latecdrtest {

using orvotest::CallState;
using TFrame = TfrLateCDRconsole;

// Each test fills the database through Call(), makes or refreshes Frame through Load(), and then
// reads the tree and the menus through the small helpers. Those helpers use Frame directly, so a
// test must have created it first.
class LateCDRconsoleTest : public cdrconsoletest::CdrConsoleTest {
protected:
    void SetUp() override
    {
        CdrConsoleTest::SetUp();
        // Call() books each call to this run by setting AccID to 1. Its default received date, 5
        // December, lies after the billing date of 30 November given here.
        Db().ExecSQL("insert into dbo.AccountCode (accID, description, billingDate) values (1, 'Nov 2026', '2026-11-30T00:00:00.000')");
        // Emptied first so that the status list holds exactly the two rows inserted next. The
        // filter test expects the ids "1,2" and nothing else.
        Db().ExecSQL("delete from dbo.CustCategoryStatus");
        Db().ExecSQL("insert into dbo.CustCategoryStatus (custCategoryStatusID, description) values (1, 'Active'), (2, 'Suspended')");
        Db().ExecSQL("insert into dbo.GroupCallType (id, description) values (1, 'Voice'), (2, 'Data')");
        // Call type 1 belongs to group 1 and type 2 to group 2, so Call(0, 1) ends up in a Voice
        // row and Call(0, 2) in a Data row.
        Db().ExecSQL("insert into dbo.CallType (CallTypeID, Description, GroupCallTypeId) values (1, 'Local', 1), (2, 'GPRS', 2)");
        // No customer is given status 2. "Suspended" is there to show that the status menu also
        // offers values that no loaded row has.
        Db().ExecSQL("update dbo.Customer set MasterStatusID = 1");
    }
    void TearDown() override
    {
        // The frame goes before the base class tears down. As a member it would otherwise live
        // until the fixture's destructor, which runs after TearDown.
        Frame.reset();
        CdrConsoleTest::TearDown();
    }
    // A call on line L of call type T received on Received (after the run was billed when in December).
    int Call(int L, int CallType, const char* Received = "2026-12-05T08:00:00.000", double Minutes = 1, double Cost = 0.5)
    {
        // L is an index into Made.Lines, not a line number. The returned id is the CallsID that
        // tests compare with the database.
        const int id = Calls->AddCall({.LineNo = Made.Lines[std::size_t(L)].LineNo, .State = CallState::Late,
                                       .Minutes = Minutes, .SupplierCost = Cost});
        // Account, call type and received date are not passed to AddCall above, so they are set on
        // the stored row afterwards.
        Db().ExecSQL("update dbo.Calls set AccID = 1, CallTypeID = :p1, ReceivedDate = :p2 where CallsID = :p3", {CallType, Received, id});
        return id;
    }
    // Creates the frame on the first use only and refreshes the same one after that. Menu checks
    // and the cut-off set by a test therefore still hold at the next Load(), which the filter
    // tests depend on.
    TFrame& Load()
    {
        if (!Frame)
            Frame.reset(TfrBasic::Create<TFrame>());
        Frame->RefreshFrameData();
        return *Frame;
    }
    // Gives the texts of one column for the rows of one level, in tree order: level 0 holds the
    // summary rows, level 1 their calls.
    QStringList Texts(int Column, int Level) const
    {
        QStringList texts;
        for (ui::TreeItem* r : Frame->AnElTree->AllItems())
            if (r->Level() == Level)
                texts << r->CellText(Column);
        return texts;
    }
    // Finds a menu entry by its exact text and returns null when there is none. Callers trigger
    // the result at once, so the text must match the menu to the letter.
    QAction* Entry(TFrame::TFilter Filter, const QString& Text) const
    {
        for (QAction* a : Frame->FilterMenu(Filter)->actions())
            if (a->text() == Text)
                return a;
        return nullptr;
    }
    // Expanding is what brings in the calls of a summary row, so it has to come before
    // SelectCalls(), which reaches for the row's children.
    void Expand(int Top) { Frame->AnElTree->TopItem(Top)->SetExpanded(true); }
    // The list holds child positions under the summary row, not call ids, and hides the fixture's
    // member of the same name. It must not be empty, because its first entry takes the focus.
    void SelectCalls(int Top, std::initializer_list<int> Calls)
    {
        ui::TreeItem* summary = Frame->AnElTree->TopItem(Top);
        Frame->AnElTree->DeselectAll();
        Frame->AnElTree->SetItemFocused(summary->Child(*Calls.begin()));
        for (int c : Calls)
            summary->Child(c)->SetSelected(true);
        // Brings the actions up to date with the new selection, so that a test can ask for their
        // enabled state straight away.
        Frame->UpdateActions();
    }

    std::unique_ptr<TFrame> Frame;
};

TEST_F(LateCDRconsoleTest, SummaryRowsOpenOnceIntoTheirCalls)
{
    // This call and the next share customer and call group, so they fold into one row: usage 1.5 +
    // 2 = 3.50 and cost 1.25 + 1000 = 1,001.25.
    Call(0, 1, "2026-12-05T08:00:00.000", 1.5, 1.25);
    Call(0, 1, "2026-12-07T08:00:00.000", 2, 1000);
    Call(0, 2);
    Call(3, 1);
    Call(3, 1, "2026-11-20T08:00:00.000");   // received before the run was billed: not late
    TFrame& frame = Load();
    const QString ac0 = QStringLiteral("AC%1").arg(Made.Lines[0].CurrentCustID), ac3 = QStringLiteral("AC%1").arg(Made.Lines[3].CurrentCustID);
    EXPECT_EQ(Texts(TFrame::colAccount, 0), (QStringList{ac0, ac0, ac3}));
    ui::TreeItem* voice = frame.AnElTree->TopItem(0);
    EXPECT_EQ(voice->CellText(TFrame::colClient), QStringLiteral("Customer %1").arg(Made.Lines[0].CurrentCustID));
    EXPECT_EQ(voice->CellText(TFrame::colOffice), "Office 1");
    EXPECT_EQ(voice->CellText(TFrame::colMasterStatus), "Active");
    EXPECT_EQ(voice->CellText(TFrame::colProvider), "Supplier 1");
    EXPECT_EQ(voice->CellText(TFrame::colCallTypeGroup), "Voice");
    EXPECT_EQ(voice->CellText(TFrame::colFirstReceived), "2026/12/05 08:00:00") << "in the program's date form";
    EXPECT_EQ(voice->CellText(TFrame::colLastReceived), "2026/12/07 08:00:00");
    EXPECT_EQ(voice->CellText(TFrame::colUsage), "3.50");
    EXPECT_EQ(voice->CellText(TFrame::colNoOfCalls), "2");
    EXPECT_EQ(voice->CellText(TFrame::colSupplierCost), "1,001.25");
    EXPECT_EQ(voice->CellText(TFrame::colBillCycle), "Company 1");
    // A summary row stands for several calls and carries -1 as its call id. The rows under it
    // carry the real id, as checked further down.
    EXPECT_EQ(frame.LateRow(voice)->LateCdrItem().GetCallsID(), -1);
    EXPECT_EQ(frame.LateRow(voice)->LateCdrItem().GetCallGroupTypeID(), 1);
    // Before the first expansion the row has no children, so its expand button has to be forced.
    // Once the calls are there it no longer is.
    EXPECT_TRUE(voice->ForceButtons());
    Expand(0);
    ASSERT_EQ(voice->ChildCount(), 2);
    EXPECT_FALSE(voice->ForceButtons());
    EXPECT_EQ(voice->Child(0)->CellText(TFrame::colLineNo), Made.Lines[0].LineNo);
    EXPECT_EQ(voice->Child(0)->CellText(TFrame::colCallDateTime), "2026/11/02 10:00:00");
    EXPECT_EQ(voice->Child(1)->CellText(TFrame::colSupplierCost), "1,000.00");
    EXPECT_EQ(frame.LateRow(voice->Child(0))->LateCdrItem().GetCallsID(), 1);
    // Opened again: no second load.
    Db().ExecSQL("update dbo.Calls set LateDone = 1");
    // All calls are marked done by now, and a fresh load would leave them out. Two children after
    // reopening therefore means the rows already held were kept.
    voice->SetExpanded(false);
    Expand(0);
    EXPECT_EQ(voice->ChildCount(), 2);
}

TEST_F(LateCDRconsoleTest, TheHeaderMenusSendTheCheckedIdsAndNothingWhenNoneIsChecked)
{
    Call(0, 1);
    Call(0, 2);
    Call(3, 1);
    TFrame& frame = Load();
    QStringList commands;
    // The first four entries are commands; the values to check come after them.
    for (QAction* a : frame.FilterMenu(TFrame::fltCallTypeGroup)->actions().mid(0, 4))
        commands << a->text();
    EXPECT_EQ(commands, (QStringList{"Select all", "Unselect all", "Invert selection", "Done"}));
    struct Case {
        TFrame::TFilter Filter;
        QString All;
    };
    // The ids come in menu order, not in number order: "2,1" is Data before Voice.
    for (const Case& c : {Case{TFrame::fltMasterStatus, "1,2"}, Case{TFrame::fltProvider, "100,101"},
                          Case{TFrame::fltCallTypeGroup, "2,1"}, Case{TFrame::fltBillCycle, "100,101,1"}}) {
        SCOPED_TRACE(int(c.Filter));
        // Everything is checked at the start, so the full list is expected before any entry is
        // triggered. Inverting an empty selection must bring the same list back.
        EXPECT_EQ(frame.FilterText(c.Filter), c.All);
        Entry(c.Filter, "Unselect all")->trigger();
        EXPECT_EQ(frame.FilterText(c.Filter), "");
        Entry(c.Filter, "Invert selection")->trigger();
        EXPECT_EQ(frame.FilterText(c.Filter), c.All);
    }
    // One value off: its rows go.
    Entry(TFrame::fltCallTypeGroup, "Data")->trigger();
    EXPECT_EQ(frame.FilterText(TFrame::fltCallTypeGroup), "1");
    Load();
    EXPECT_EQ(Texts(TFrame::colCallTypeGroup, 0), (QStringList{"Voice", "Voice"}));
    Entry(TFrame::fltBillCycle, "Company 1")->trigger();
    Load();
    EXPECT_EQ(Texts(TFrame::colBillCycle, 0), (QStringList{"Company 2"}));
    // None checked: the filter is left out.
    Entry(TFrame::fltBillCycle, "Unselect all")->trigger();
    // Data is still unchecked from before, so the two Voice rows come back rather than all three.
    Load();
    EXPECT_EQ(Texts(TFrame::colBillCycle, 0).size(), 2);
}

TEST_F(LateCDRconsoleTest, TheCutoffStartsOnTheMonthAndUncheckedSendsNoDate)
{
    Call(0, 1, "2026-12-05T08:00:00.000");
    Call(3, 1, "2026-12-01T08:00:00.000");
    // Made by hand instead of through Load(), so that the starting date can be read before any
    // refresh.
    Frame.reset(TfrBasic::Create<TFrame>());
    EXPECT_EQ(Frame->dtpCutoff->date(), QDate(2026, 12, 1));
    // 3 December lies between the two received dates, so the call of 1 December drops out and that
    // of 5 December stays.
    Frame->dtpCutoff->setDate(QDate(2026, 12, 3));
    Load();
    EXPECT_EQ(Texts(TFrame::colBillCycle, 0), (QStringList{"Company 1"}));
    // The date field still holds 3 December; clearing the box alone brings the earlier call back.
    Frame->chkCutoff->setChecked(false);
    Load();
    EXPECT_EQ(Texts(TFrame::colBillCycle, 0), (QStringList{"Company 1", "Company 2"}));
}

TEST_F(LateCDRconsoleTest, WriteOffActsOnTheSelectedCallsOfTheFocusedSummaryRowOnly)
{
    // Calls a and b share the first summary row and c sits under the second, so position 1 under
    // the first row is b.
    const int a = Call(0, 1), b = Call(0, 1), c = Call(3, 1);
    TFrame& frame = Load();
    Expand(0);
    Expand(1);
    EXPECT_FALSE(frame.secaWriteOff->GetEnabled());
    // Selected under the other summary row on purpose: SelectCalls() must clear it, or the
    // write-off would start with calls of two rows selected.
    frame.AnElTree->TopItem(1)->Child(0)->SetSelected(true);
    SelectCalls(0, {1});
    ASSERT_TRUE(frame.secaWriteOff->GetEnabled());
    EXPECT_FALSE(frame.AnElTree->TopItem(1)->Child(0)->Selected());
    {
        uitest::ModalResponder modal;
        // The answer is registered before the action runs, because the modal dialog holds up
        // ExecuteAction until it is closed.
        modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), CdrConsoles::WriteOffCaption);
            d.setTextValue("Too late");
            uitest::Press(d, "OK");
        });
        TfrBasic::ExecuteAction(frame.secaWriteOff);
    }
    EXPECT_EQ(frame.AnElTree->TopItem(0)->ChildCount(), 1);
    EXPECT_EQ(frame.AnElTree->TopItem(1)->ChildCount(), 1);
    // Joins every row of the table, so a second call written off by mistake would show up in the
    // text.
    EXPECT_EQ(Db().ExecSQLScalar("select group_concat(CallsID || '/' || WriteOffReason || '/' || WriteOffFrom) "
                                 "from dbo.Calls_writtenOff_or_invalid")
                  .toString(),
              QStringLiteral("%1/Too late/Late CDR Console").arg(b));
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.Calls where CallsID in (:p1, :p2)", {a, c}).toInt(), 2);
}

TEST_F(LateCDRconsoleTest, MarkDoneAsksFirstAndNoChangesNothing)
{
    const int a = Call(0, 1), b = Call(0, 1);
    TFrame& frame = Load();
    Expand(0);
    SelectCalls(0, {0, 1});
    {
        uitest::ModalResponder modal;
        modal.ExpectMessage("Mark selected CDR as done. Are you sure?", ui::ModalResult::mrNo);
        TfrBasic::ExecuteAction(frame.secaMarkDone);
    }
    EXPECT_EQ(frame.AnElTree->TopItem(0)->ChildCount(), 2);
    // total() gives 0 even when no row has a value, where sum() would give null.
    EXPECT_EQ(Db().ExecSQLScalar("select total(LateDone) from dbo.Calls").toInt(), 0);
    {
        uitest::ModalResponder modal;
        modal.ExpectMessage("Mark selected CDR as done. Are you sure?", ui::ModalResult::mrYes);
        TfrBasic::ExecuteAction(frame.secaMarkDone);
    }
    // The calls leave the tree at once, but their summary row stays, now empty, until the next
    // Load() drops it.
    EXPECT_EQ(frame.AnElTree->TopItem(0)->ChildCount(), 0);
    EXPECT_EQ(Db().ExecSQLScalar("select group_concat(CallsID) from dbo.Calls where LateDone = 1").toString(),
              QStringLiteral("%1,%2").arg(a).arg(b));
    Load();
    EXPECT_EQ(frame.AnElTree->TopCount(), 0);
}

TEST_F(LateCDRconsoleTest, TheStatisticsMenuOpensTheConsoleEmpty)
{
    // The form can be created by its class name only after it has been registered.
    RegisterMonitoringDomainClasses();
    std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(QStringLiteral("TfmLateCDRconsole")));
    auto* console = dynamic_cast<TfmLateCDRconsole*>(made.get());
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), "Late CDR console");
    EXPECT_EQ(console->frLateCDRconsole->AnElTree->TopCount(), 0);
    // The menu caption ends in a space; the window title does not.
    EXPECT_EQ(CdrConsoles::Find(QStringLiteral("TfmLateCDRconsole"))->MenuCaption, "Late CDR console ");
}

} // namespace latecdrtest
