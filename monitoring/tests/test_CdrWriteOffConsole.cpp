// The CDR write-off console over a fresh database filled by the calls
// fixture: the flat list by status, dates and line number, completion ticks
// saved or asked about before a refresh or close, the return of a call to
// the pending calls, the recovered result, and the menu's window.
#include "monitoring/cdrwriteoff/fm_CdrWriteOffConsole.h"
#include "monitoring/cdrwriteoff/fr_CdrWriteOffConsole.h"
#include "monitoring/un_MonitoringInit.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "monitoring/tests/CdrConsoleTest.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace cdrwriteofftest {

using orvotest::CallState;
using TFrame = TfrCdrWriteOffConsole;

// The refresh and the close are both expected to put this same question, so one constant serves
// every ModalResponder expectation below.
const QString UnsavedQuestion = QStringLiteral("Unsaved items exists!\r\nShould they be saved now?");

class CdrWriteOffConsoleTest : public cdrconsoletest::CdrConsoleTest {
protected:
    // The fixed clock of 16 November 2026 makes the expected dates repeatable: the default range
    // becomes 1 to 30 November, so a call with the default date of 2 November falls inside it and
    // one of 20 October outside.
    CdrWriteOffConsoleTest() : CdrConsoleTest(rtl::EncodeDateTime(2026, 11, 16, 10, 0, 0, 0)) {}
    void SetUp() override
    {
        CdrConsoleTest::SetUp();

    }
    void TearDown() override
    {
        // The frame goes first, so it is destroyed while the base fixture it ran on is still
        // standing.
        Frame.reset();
        CdrConsoleTest::TearDown();
    }
    // L is an index into Made.Lines, not a line number, and is not range checked. The returned id
    // is what the tests later look up as CallsID. The fixed two minutes appear in the duration
    // column as 120.
    int Call(int L, CallState State = CallState::WrittenOff, const char* At = "2026-11-02T10:00:00.000")
    {
        return Calls->AddCall({.LineNo = Made.Lines[std::size_t(L)].LineNo, .State = State, .CallDateTime = At, .Minutes = 2});
    }
    // The frame is created on the first call only and refreshed on every call, so a filter changed
    // between two calls stays set and takes effect at the second. Permissions are applied before
    // the refresh. The reference stays good until TearDown resets Frame.
    TFrame& Load()
    {
        if (!Frame)
            Frame.reset(TfrBasic::Create<TFrame>());
        TSecureAction::GetSecureActionList()->ApplyPermissions();
        Frame->RefreshFrameData();
        return *Frame;
    }
    // "tick|line|result" of every row, the tick "x" (saved "X") or " ".
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Frame->AnElTree->TopCount(); ++i) {
            ui::TreeItem* r = Frame->AnElTree->TopItem(i);
            // The case of the mark tells a new tick from a stored one: a checked row whose box can
            // still be changed gives "x", a checked row with a disabled box gives "X". An archived
            // call without a result therefore reads "X|line|".
            const QString tick = !r->Checked() ? QStringLiteral(" ") : r->CheckBoxEnabled() ? QStringLiteral("x") : QStringLiteral("X");
            rows << tick + "|" + r->CellText(TFrame::colLineNumber) + "|" + r->CellText(TFrame::colResult);
        }
        return rows;
    }
    // Clears the old selection first, so exactly one row ends up focused and selected.
    // UpdateActions is called directly so that the actions' enabled state can be tested at once.
    void Select(int Row)
    {
        Frame->AnElTree->DeselectAll();
        Frame->AnElTree->SetItemFocused(Frame->AnElTree->TopItem(Row));
        Frame->AnElTree->TopItem(Row)->SetSelected(true);
        Frame->UpdateActions();
    }
    // Adds a tick without touching the other rows or the selection, then updates the actions as
    // Select does.
    void Tick(int Row)
    {
        Frame->AnElTree->TopItem(Row)->SetChecked(true);
        Frame->UpdateActions();
    }

    // Null until Load is called; Rows, Select and Tick use it unchecked, so a test must call Load
    // before them.
    std::unique_ptr<TFrame> Frame;
};

TEST_F(CdrWriteOffConsoleTest, TheStatusListAndTheCallDatesChooseTheRows)
{
    // One call for each way of being filtered: pending in November, archived in November, and
    // pending but in October.
    Call(0);
    Call(1, CallState::Archived);
    Call(3, CallState::WrittenOff, "2026-10-20T10:00:00.000");
    const QString l0 = Made.Lines[0].LineNo, l1 = Made.Lines[1].LineNo, l3 = Made.Lines[3].LineNo;
    TFrame& frame = Load();
    // The current month by the server's clock; pending calls at first.
    EXPECT_EQ(frame.dtpCallDateFrom->Date(), QDate(2026, 11, 1));
    EXPECT_EQ(frame.dtpCallDateTo->Date(), QDate(2026, 11, 30));
    EXPECT_EQ(Rows(), (QStringList{" |" + l0 + "|"}));
    ui::TreeItem* row = frame.AnElTree->TopItem(0);
    EXPECT_EQ(row->CellText(TFrame::colSupplier), "Supplier 1");
    EXPECT_EQ(row->CellText(TFrame::colCallDateTime), "2026/11/02 10:00:00");
    EXPECT_EQ(row->CellText(TFrame::colDuration), "120");
    EXPECT_EQ(row->CellText(TFrame::colWriteOffDT), "2026/12/01 00:00:00");
    EXPECT_EQ(row->CellText(TFrame::colWriteOffFrom), "Fixture");
    EXPECT_EQ(row->CellText(TFrame::colReason), "Fixture write-off");
    // Index 1 lists archived calls only and index 2 both kinds; the October call stays out of both
    // because the date range still applies.
    frame.cboStatus->setCurrentIndex(1);
    Load();
    EXPECT_EQ(Rows(), (QStringList{"X|" + l1 + "|"}));
    frame.cboStatus->setCurrentIndex(2);
    Load();
    EXPECT_EQ(Rows(), (QStringList{" |" + l0 + "|", "X|" + l1 + "|"}));
    // With both dates unticked the range no longer limits the list, so the October call joins the
    // other two.
    frame.dtpCallDateFrom->SetChecked(false);
    frame.dtpCallDateTo->SetChecked(false);
    Load();
    EXPECT_EQ(Rows().size(), 3);
    // The line filter is a pattern, sent only while ticked.
    frame.edtLineNo->setText(l3.left(6) + "%" + l3.right(2));
    Load();
    EXPECT_EQ(Rows().size(), 3);
    frame.chkLineNo->setChecked(true);
    Load();
    EXPECT_EQ(Rows(), (QStringList{" |" + l3 + "|"}));
}

TEST_F(CdrWriteOffConsoleTest, SaveCompletedArchivesTheTickedRowsAndReloads)
{
    const int a = Call(0), b = Call(1);
    Call(3, CallState::Archived);
    TFrame& frame = Load();
    EXPECT_FALSE(frame.secSaveCompleted->GetEnabled());
    // Row 1 is call b; call a in row 0 stays unticked to show that only ticked rows are archived.
    Tick(1);
    ASSERT_TRUE(frame.secSaveCompleted->GetEnabled());
    EXPECT_TRUE(frame.btnSaveCompleted->isEnabled());
    TfrBasic::ExecuteAction(frame.secSaveCompleted);
    EXPECT_EQ(Rows(), (QStringList{" |" + Made.Lines[0].LineNo + "|"}));
    // The list of ids keeps out the third call, which was archived from the start, so the result
    // must be b alone.
    EXPECT_EQ(Db().ExecSQLScalar("select group_concat(CallsID) from dbo.Calls_writtenOff_or_invalid where Archived = 1 and CallsID in (:p1, :p2)",
                                 {a, b})
                  .toString(),
              QString::number(b));
    EXPECT_FALSE(frame.secSaveCompleted->GetEnabled());
}

TEST_F(CdrWriteOffConsoleTest, UnsavedTicksAreAskedAboutBeforeARefreshOrAClose)
{
    Call(0);
    Call(1);
    // The form is created by its class name, so the classes are registered first.
    RegisterMonitoringDomainClasses();
    std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(QStringLiteral("TfmCdrWriteOffConsole")));
    auto* console = dynamic_cast<TfmCdrWriteOffConsole*>(made.get());
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), "CDR Write-Off Console");
    TFrame* frame = console->frCdrWriteOffConsole;
    // Creating the console loads nothing; rows appear only after the explicit refresh.
    EXPECT_EQ(frame->AnElTree->TopCount(), 0);
    EXPECT_EQ(frame->secCopy->GetSecurityID(), 265);
    frame->RefreshFrameData();
    frame->AnElTree->TopItem(0)->SetChecked(true);
    {
        // Each responder lives in its own block around one action, and its answer is set up before
        // the call that opens the question. Cancel must stop the refresh and leave the tick in
        // place.
        uitest::ModalResponder modal;
        modal.ExpectMessage(UnsavedQuestion, ui::ModalResult::mrCancel);
        frame->RefreshFrameData();
    }
    EXPECT_TRUE(frame->AnElTree->TopItem(0)->Checked());
    // The form has to be shown first, or isVisible could not prove that Cancel kept it open.
    console->show();
    {
        uitest::ModalResponder modal;
        modal.ExpectMessage(UnsavedQuestion, ui::ModalResult::mrCancel);
        console->close();
    }
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(frame->AnElTree->TopItem(0)->Checked());
    {
        uitest::ModalResponder modal;
        // No lets the refresh go on without saving: the tick is gone and no call is archived.
        modal.ExpectMessage(UnsavedQuestion, ui::ModalResult::mrNo);
        frame->RefreshFrameData();
    }
    EXPECT_FALSE(frame->AnElTree->TopItem(0)->Checked());
    EXPECT_EQ(Db().ExecSQLScalar("select total(Archived) from dbo.Calls_writtenOff_or_invalid").toInt(), 0);
    frame->AnElTree->TopItem(1)->SetChecked(true);
    {
        uitest::ModalResponder modal;
        // Yes saves before reloading, so one call becomes archived and drops out of the pending
        // list, leaving one row of two.
        modal.ExpectMessage(UnsavedQuestion, ui::ModalResult::mrYes);
        frame->RefreshFrameData();
    }
    EXPECT_EQ(Db().ExecSQLScalar("select total(Archived) from dbo.Calls_writtenOff_or_invalid").toInt(), 1);
    EXPECT_EQ(frame->AnElTree->TopCount(), 1);
}

TEST_F(CdrWriteOffConsoleTest, RestoreSendsTheCallBackAndRecoveredMarksTheSelectedRows)
{
    const int a = Call(0), b = Call(1), c = Call(3);
    TFrame& frame = Load();
    EXPECT_FALSE(frame.secaSendBackToPendingCalls->GetEnabled());
    EXPECT_FALSE(frame.secaSetResultRecovered->GetEnabled());
    Select(0);
    ASSERT_TRUE(frame.secaSendBackToPendingCalls->GetEnabled());
    TfrBasic::ExecuteAction(frame.secaSendBackToPendingCalls);
    EXPECT_EQ(Rows().size(), 2);
    // Line number and status are joined to check both in one comparison. Together with the zero
    // count below, this shows the call was moved, not copied.
    EXPECT_EQ(Db().ExecSQLScalar("select LineNo || '/' || RateStatus from dbo.Calls where CallsID = :p1", {a}).toString(),
              Made.Lines[0].LineNo + "/1");
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.Calls_writtenOff_or_invalid where CallsID = :p1", {a}).toInt(), 0);
    // After the reload, rows 0 and 1 are calls b and c. Select must come first because it clears
    // the selection; the second row is then added to it.
    Select(0);
    frame.AnElTree->TopItem(1)->SetSelected(true);
    ASSERT_TRUE(frame.secaSetResultRecovered->GetEnabled());
    TfrBasic::ExecuteAction(frame.secaSetResultRecovered);
    EXPECT_EQ(Rows(), (QStringList{" |" + Made.Lines[1].LineNo + "|Recovered", " |" + Made.Lines[3].LineNo + "|Recovered"}));
    EXPECT_EQ(frame.AnElTree->SelectedCount(), 0);
    // No filter by id is needed, since call a has left the table and only b and c remain.
    EXPECT_EQ(Db().ExecSQLScalar("select group_concat(CallsID) from dbo.Calls_writtenOff_or_invalid where Recovered = 1").toString(),
              QStringLiteral("%1,%2").arg(b).arg(c));
}

} // namespace cdrwriteofftest
