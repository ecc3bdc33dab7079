// The orphaned calls console over a fresh database filled by the calls
// fixture: the four-level tree with summed groups and the usage-column rule,
// the write-off with its reason prompt and the removal of emptied groups,
// allocation to a holder with the totals updated, and the menu's window.
#include "monitoring/consoles/un_CdrConsoles.h"
#include "monitoring/orphanedcalls/fm_OrphanedCallsConsole.h"
#include "monitoring/orphanedcalls/fm_ViewOrphanedCallsDetail.h"
#include "monitoring/orphanedcalls/fr_OrphanedCallsConsole.h"
#include "monitoring/un_MonitoringInit.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/CallsFixture.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QInputDialog>
#include <QTreeWidget>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace orphanedcallstest {

using orvotest::CallState;
using TItem = TOrphanedCallsConsoleElXTreeItem;

// Calls adds orphaned calls on the lines listed in Made, Load() builds a frame over them, and
// Tree() turns the whole tree into text that a test can compare in one go.
class OrphanedCallsConsoleTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        InitializePermissionSet();
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        // Every right is granted, so whether an action is enabled depends on the selection and the
        // data alone.
        TSecureAction::GetSecureActionList()->SetPermissionCheck([](int) { return true; });
        Calls = std::make_unique<orvotest::CallsFixture>(Db());
        // The tests rely on the order of these lines: 0 and 1 come under Company 1 with the same
        // office and supplier, 3 under Company 2.
        Made = Calls->Make({.Companies = 2, .LinesPerOffice = 3});
        Calls->ActAs(77, {0});
    }
    void TearDown() override
    {
        // The frame is destroyed while the database and the permission check it was made under are
        // still in place.
        Frame.reset();
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }
    const orvotest::FixtureLine& Line(int I) const { return Made.Lines[std::size_t(I)]; }
    // Makes a new frame each time, which also resets its filter. A test that changes the filter
    // must call RefreshFrameData() on its frame instead.
    TfrOrphanedCallsConsole& Load()
    {
        Frame.reset(TfrBasic::Create<TfrOrphanedCallsConsole>());
        TSecureAction::GetSecureActionList()->ApplyPermissions();
        Frame->RefreshFrameData();
        return *Frame;
    }
    // "text|# Calls|Voice Mins|SMS Parts|Cost" of every row in tree order, indented by level.
    QStringList Tree() const
    {
        QStringList rows;
        for (ui::GridRow* r : Frame->AnElXTree->AllRows()) {
            const int level = r->Level();
            // Each of the three group levels has its text in the column of its own number; a line
            // row, at level 3, has it in the line number column.
            const QString text = level < 3 ? r->CellText(level) : r->CellText(TItem::colLineNo);
            // Two spaces for each level, and the padding of the figures is trimmed. A supplier row
            // at level 2 becomes "    Supplier 1|3|5.00|2.00|2.00".
            rows << QString(level * 2, QLatin1Char(' ')) + text + "|" + r->CellText(TItem::colNoCalls) + "|" +
                        r->CellText(TItem::colMinutes).trimmed() + "|" + r->CellText(TItem::colParts).trimmed() + "|" +
                        r->CellText(TItem::colCost).trimmed();
        }
        return rows;
    }
    // Looks at level 3 only, so a group row can't be taken for a line. Returns null when the line
    // is not in the tree, which the tests use to check presence.
    ui::GridRow* LineRow(const QString& LineNo) const
    {
        for (ui::GridRow* r : Frame->AnElXTree->AllRows())
            if (r->Level() == 3 && r->CellText(TItem::colLineNo) == LineNo)
                return r;
        return nullptr;
    }
    void Select(const QString& LineNo)
    {
        Frame->AnElXTree->DeselectAll();
        ui::GridRow* row = LineRow(LineNo);
        // A failed ASSERT leaves only the function it stands in, and that function must return
        // void; this is why Select() returns nothing.
        ASSERT_NE(row, nullptr);
        row->SetSelected(true);
        // Brings the actions in line with the new selection before a test asks whether they are
        // enabled.
        Frame->UpdateActions();
    }
    bool Visible(int Column) const { return Frame->AnElXTree->ColumnVisible(Column); }

    std::unique_ptr<orvotest::CallsFixture> Calls;
    orvotest::CallsFixture::Made Made;
    std::unique_ptr<TfrOrphanedCallsConsole> Frame;
    TSecureActionList::TPermissionCheck FSavedCheck;
};

TEST_F(OrphanedCallsConsoleTest, RefreshGroupsTheOrphansByCompanyOfficeServiceAndLineWithSummedGroups)
{
    Calls->AddCall({.LineNo = Line(0).LineNo, .Minutes = 2, .SupplierCost = 1.25});
    Calls->AddCall({.LineNo = Line(0).LineNo, .CallDateTime = "2026-11-03T10:00:00.000", .Minutes = 3, .SupplierCost = 0.5});
    Calls->AddCall({.LineNo = Line(1).LineNo, .Minutes = 0, .SmsParts = 2, .SupplierCost = 0.25, .FromRawCdr = true});
    Calls->AddCall({.LineNo = Line(3).LineNo, .Minutes = 1, .SupplierCost = 1});
    TfrOrphanedCallsConsole& frame = Load();
    EXPECT_EQ(Tree(), (QStringList{"Company 1|3|5.00|2.00|2.00", "  Office 1|3|5.00|2.00|2.00", "    Supplier 1|3|5.00|2.00|2.00",
                                   "      " + Line(0).LineNo + "|2|5.00|0.00|1.75", "      " + Line(1).LineNo + "|1|0.00|2.00|0.25",
                                   "Company 2|1|1.00|0.00|1.00", "  Office 2|1|1.00|0.00|1.00", "    Supplier 2|1|1.00|0.00|1.00",
                                   "      " + Line(3).LineNo + "|1|1.00|0.00|1.00"}));
    // A group spans its earliest and latest call. The first call is given no time of its own, so 2
    // November 10:00 is the fixture's default.
    EXPECT_EQ(frame.AnElXTree->TopRow(0)->CellText(TItem::colDateFrom), "2026/11/02 10:00:00");
    EXPECT_EQ(frame.AnElXTree->TopRow(0)->CellText(TItem::colDateTo), "2026/11/03 10:00:00");
    // The call on this line is the only one added with FromRawCdr.
    EXPECT_EQ(LineRow(Line(1).LineNo)->TextColor(), QColor(Qt::blue));
    // Voice and SMS usage are there; data and the others are not.
    EXPECT_TRUE(Visible(TItem::colMinutes));
    EXPECT_TRUE(Visible(TItem::colParts));
    EXPECT_FALSE(Visible(TItem::colKiloBytes));
    EXPECT_FALSE(Visible(TItem::colRands));
    EXPECT_FALSE(Visible(TItem::colCSM));
}

TEST_F(OrphanedCallsConsoleTest, WithoutAnyUsageOnlyVoiceMinsShowsAndTheRawFilterNarrowsTheRows)
{
    // Neither call has any usage, yet the minutes column must stay, so that the tree is never
    // without a usage column.
    Calls->AddCall({.LineNo = Line(0).LineNo, .Minutes = 0});
    Calls->AddCall({.LineNo = Line(1).LineNo, .Minutes = 0, .FromRawCdr = true});
    TfrOrphanedCallsConsole& frame = Load();
    EXPECT_TRUE(Visible(TItem::colMinutes));
    EXPECT_FALSE(Visible(TItem::colParts));
    EXPECT_FALSE(Visible(TItem::colKiloBytes));
    frame.rbOnlyRaw->setChecked(true);
    frame.RefreshFrameData();
    // One row for each level: company, office, supplier and the single line with a raw call.
    EXPECT_EQ(Tree().size(), 4);
    EXPECT_NE(LineRow(Line(1).LineNo), nullptr);
}

TEST_F(OrphanedCallsConsoleTest, WriteOffAsksForFiveCharactersAndRemovesTheLineWithItsEmptiedGroups)
{
    Calls->AddCall({.LineNo = Line(0).LineNo, .Minutes = 2});
    Calls->AddCall({.LineNo = Line(3).LineNo, .Minutes = 1});
    TfrOrphanedCallsConsole& frame = Load();
    Select(Line(3).LineNo);
    ASSERT_TRUE(frame.secaWriteOffAccount->GetEnabled());
    {
        uitest::ModalResponder modal;
        // Cancelling the prompt must leave everything in place: two branches of four rows make the
        // eight checked below.
        modal.ExpectDialog<QInputDialog>([](QInputDialog& d) { d.reject(); });
        TfrBasic::ExecuteAction(frame.secaWriteOffAccount);
    }
    EXPECT_EQ(Tree().size(), 8);
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), CdrConsoles::WriteOffCaption);
            EXPECT_EQ(d.labelText(), CdrConsoles::WriteOffPrompt);
            EXPECT_EQ(d.textValue(), "");
            d.setTextValue("four");
            uitest::Press(d, "OK");
        });
        // Four characters are too few, so the prompt comes a second time with the typed text kept.
        // "fiver" has five and is just long enough. The dialogs are answered in the order they are
        // registered.
        modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
            EXPECT_EQ(d.textValue(), "four");
            d.setTextValue("fiver");
            uitest::Press(d, "OK");
        });
        TfrBasic::ExecuteAction(frame.secaWriteOffAccount);
    }
    EXPECT_EQ(Tree(), (QStringList{"Company 1|1|2.00|0.00|0.50", "  Office 1|1|2.00|0.00|0.50", "    Supplier 1|1|2.00|0.00|0.50",
                                   "      " + Line(0).LineNo + "|1|2.00|0.00|0.50"}));
    EXPECT_EQ(Db().ExecSQLScalar("select WriteOffReason || '/' || WriteOffFrom from dbo.Calls_writtenOff_or_invalid").toString(),
              "fiver/" + TfrOrphanedCallsConsole::WriteOffOrigin);
}

TEST_F(OrphanedCallsConsoleTest, AllocationGoesToTheHolderTheItemNamesAndUpdatesTheTotals)
{
    Calls->AddCall({.LineNo = Line(0).LineNo, .Minutes = 2});
    Calls->AddCall({.LineNo = Line(1).LineNo, .Minutes = 3});
    TfrOrphanedCallsConsole& frame = Load();
    Select(Line(1).LineNo);
    // Held before and after the calls, by nobody now.
    EXPECT_FALSE(frame.secaAllocateCurrent->GetEnabled());
    EXPECT_FALSE(frame.secaGoToCurrent->GetEnabled());
    // Both former holders can be chosen, while the two actions for a current holder stay off.
    EXPECT_TRUE(frame.secaAllocateBefore->GetEnabled());
    ASSERT_TRUE(frame.secaAllocateAfter->GetEnabled());
    TfrBasic::ExecuteAction(frame.secaAllocateAfter);
    EXPECT_EQ(Tree(), (QStringList{"Company 1|1|2.00|0.00|0.50", "  Office 1|1|2.00|0.00|0.50", "    Supplier 1|1|2.00|0.00|0.50",
                                   "      " + Line(0).LineNo + "|1|2.00|0.00|0.50"}));
    // The call now belongs to the customer who held the line after it, which is the one the chosen
    // action names.
    EXPECT_EQ(Db().ExecSQLScalar("select CustID from dbo.Calls where LineNo = :p1", {Line(1).LineNo}).toInt(), Line(1).AfterCustID);
    // The selected row has left the tree and must not leave a selection behind.
    EXPECT_EQ(frame.AnElXTree->SelectedCount(), 0);
}

TEST_F(OrphanedCallsConsoleTest, ViewCallsOpensTheLinesCallsInTheirRange)
{
    Calls->AddCall({.LineNo = Line(0).LineNo, .CallDateTime = "2026-11-02T10:00:00.000", .CallTo = "0211110000", .Minutes = 2,
                    .SupplierCost = 1.5});
    Calls->AddCall({.LineNo = Line(0).LineNo, .CallDateTime = "2026-11-03T10:00:00.000", .CallTo = "0211112222"});
    TfrOrphanedCallsConsole& frame = Load();
    Select(Line(0).LineNo);
    ASSERT_TRUE(frame.secaViewCalls->GetEnabled());
    TfrBasic::ExecuteAction(frame.secaViewCalls);
    TfmViewOrphanedCallsDetail* detail = nullptr;
    // The action doesn't hand back the window it opens, so it is looked up among the application's
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<TfmViewOrphanedCallsDetail*>(w))
            detail = d;
    ASSERT_NE(detail, nullptr);
    // Takes over the window so that it is deleted when the test ends, even if a later ASSERT
    // leaves early.
    std::unique_ptr<TfmViewOrphanedCallsDetail> owned(detail);
    // Supplier, line and the two ends of the range are joined by slashes, with one more at the
    // end. The dates contain slashes too, so the title can't be split on them.
    EXPECT_EQ(detail->windowTitle(),
              "Orphaned Calls Detail: Supplier 1/" + Line(0).LineNo + "/2026/11/02 10:00:00/2026/11/03 10:00:00/");
    // The calls lie exactly on the two ends of the range, so both ends must be included.
    ASSERT_EQ(detail->lvCalls->topLevelItemCount(), 2);
    const QTreeWidgetItem* first = detail->lvCalls->topLevelItem(0);
    EXPECT_EQ(first->text(0), "2026-11-02 10:00:00");
    EXPECT_EQ(first->text(1), "0211110000");
    // Minutes are padded to ten characters with two decimals, while the cost in column 6 is shown
    // as the plain number.
    EXPECT_EQ(first->text(4), "      2.00");
    EXPECT_EQ(first->text(6), "1.5");
}

TEST(CdrConsoles, TheKeyIsTheTextInTheLastParenthesesClosingTheText)
{
    struct Case {
        const char* Text;
        const char* Key;
    };
    // The last pair of parentheses counts, so "(Pty)" is passed over. Text after the closing one
    // means there is no key, and "()" gives the same empty result as no parentheses at all.
    for (const Case& c : {Case{"Acme (Pty) Ltd (AC100)", "AC100"}, Case{"Acme", ""}, Case{"Acme (AC100) x", ""}, Case{"", ""},
                          Case{"()", ""}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(CdrConsoles::CustomerKey(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Key));
    }
}

TEST_F(OrphanedCallsConsoleTest, TheStatisticsMenuOpensTheConsoleEmpty)
{
    // Registration comes first, because the form is created by its class name.
    RegisterMonitoringDomainClasses();
    std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(QStringLiteral("TfmOrphanedCallsConsole")));
    auto* console = dynamic_cast<TfmOrphanedCallsConsole*>(made.get());
    // The cast gives null both when nothing was created and when the form is of another class; the
    // test stops here before using it.
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), "Orphaned Calls");
    EXPECT_EQ(console->frOrphanedCallsConsole->AnElXTree->RowCount(), 0);
    EXPECT_EQ(console->frOrphanedCallsConsole->secCopy->GetSecurityID(), 262);
    EXPECT_EQ(CdrConsoles::Find(QStringLiteral("TfmOrphanedCallsConsole"))->SecurityID, 216);
}

} // namespace orphanedcallstest
