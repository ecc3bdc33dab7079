// The base frames: the tree frames' loading, copy and selection rules.
#include "shell/trees/fr_OrvoBaseELTree.h"
#include "shell/trees/fr_OrvoBaseElXTree.h"
#include "shell/base/un_SecureAction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Drives two tree frames through small descendants that make up their own rows, so loading,
// selection, copying and column sizing can be checked without a data source. The list-tree
// descendant adds items to the list its frame hands out, while the grid-tree one writes cells
// directly and logs the steps it is called for. The tests load a frame, change the selection or
// the cells on its tree control, and then read back what the frame returns, copies or leaves in
// the tree. Rows exist only after a load, so any test that needs them loads first.
class TestELTreeFrame : public TfrOrvoBaseELTree {
public:
    // Set between two loads, so that a frame already holding rows and a selection meets a failing
    // reload.
    bool Fail = false;
    int Loads = 0;

protected:
    void LoadData() override
    {
        ++Loads;
        // Thrown before the sections or rows are touched, so whatever a failed refresh has cleared
        // was cleared by the frame and not by this loader.
        if (Fail)
            throw std::runtime_error("load failed");
        AnElTree->SetSections({QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Note")});
        // Adding to the list of the null parent creates the top-level tree items, which is why the
        // second loop can reach the same rows through TopItem.
        IOwnedItemListPtr top = GetListForTreeItem(nullptr);
        for (int i = 1; i <= 3; ++i) {
            auto id = std::dynamic_pointer_cast<IIdentityDescription>(top->Add());
            id->setIdDescription(i, QStringLiteral("n%1").arg(i));
        }
        // The column texts start at the second section, because the item's own text takes the
        // first: row 0 reads n1, c1, x1 under Name, Code, Note.
        for (int i = 0; i < AnElTree->TopCount(); ++i)
            AnElTree->TopItem(i)->SetColumnTexts({QStringLiteral("c%1").arg(i + 1), QStringLiteral("x%1").arg(i + 1)});
    }
};

TEST(ElTreeFrame, FillTreeItemTakesTheIdAsTagOrMinusOne)
{
    TestELTreeFrame frame;
    ui::TreeItem* item = frame.AnElTree->AddItem();
    // Whole numbers, and text that reads as one, become the tag. Text such as "abc", a null ID and
    // the fraction 2.5 all give -1, so 2.5 is not rounded to 2 or 3.
    struct Case {
        QVariant ID;
        int Tag;
    } cases[] = {{42, 42}, {QStringLiteral("17"), 17}, {QStringLiteral("abc"), -1}, {QVariant(), -1}, {2.5, -1}};
    for (const Case& c : cases) {
        frame.FillTreeItem(item, c.ID, QStringLiteral("text"), {QStringLiteral("a"), 7});
        EXPECT_EQ(item->Tag(), c.Tag) << c.ID.toString().toStdString();
    }
    // One item is reused for all the cases, so these are the values of the last call; the number 7
    // has become the text "7".
    EXPECT_EQ(item->Text(), QStringLiteral("text"));
    EXPECT_EQ(item->ColumnTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("7")}));
}

TEST(ElTreeFrame, RefreshLoadsThroughListsAndGivesTheBoundObjects)
{
    TestELTreeFrame frame;
    frame.RefreshFrameData();
    ASSERT_EQ(frame.AnElTree->TopCount(), 3);
    // With rows loaded but none selected, the single-selection getter gives null, so callers must
    // test it before use.
    EXPECT_EQ(frame.SelectedIDString(), nullptr);
    frame.AnElTree->TopItem(1)->SetSelected(true);
    frame.AnElTree->TopItem(2)->SetSelected(true);
    EXPECT_EQ(frame.SelectedCount(), 2);
    ASSERT_NE(frame.SelectedIDString(), nullptr);
    IListPtr selected = frame.SelectedIDStrings();
    ASSERT_EQ(selected->Count(), 2);
    // The selected objects come back in tree order. IDs start at 1, so the item at index 1 carries
    // ID 2 and the one at index 2 carries "n3".
    EXPECT_EQ(std::dynamic_pointer_cast<IIdentityDescription>(selected->Item(0))->getId(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<IIdentityDescription>(selected->Item(1))->getDescription(), QStringLiteral("n3"));
    EXPECT_TRUE(frame.secaWriteToFile->isEnabled());
    EXPECT_FALSE(frame.secExpandAll->isVisible()) << "hidden until a descendant shows it";
}

TEST(ElTreeFrame, RefreshClearsTheSelectionEvenWhenTheReloadFails)
{
    TestELTreeFrame frame;
    frame.RefreshFrameData();
    frame.AnElTree->TopItem(0)->SetSelected(true);
    frame.Fail = true;
    // Going through the action shows that the exception reaches the caller instead of being
    // swallowed on the way.
    EXPECT_THROW(frame.actRefresh->Execute(), std::runtime_error);
    EXPECT_EQ(frame.SelectedCount(), 0);
    EXPECT_FALSE(frame.AnElTree->IsUpdating()) << "the items are unlocked after the failure";
}

TEST(ElTreeFrame, CopySelectedCellsOnlyWithCellSelection)
{
    TestELTreeFrame frame;
    frame.RefreshFrameData();
    frame.AnElTree->setSelectionBehavior(QAbstractItemView::SelectItems);
    EXPECT_EQ(frame.CopyCellsOnlyLines(),
              (QStringList{QStringLiteral("\tc1\tx1"), QStringLiteral("\tc2\tx2"), QStringLiteral("\tc3\tx3")}))
        << "with nothing selected every line begins with a tab";
    frame.AnElTree->TopItem(1)->SetSelected(true);
    frame.AnElTree->TopItem(2)->SetHidden(true);
    // Selection decides only whether the first cell is written. Row 0 is not selected and still
    // gives c1 and x1 after an empty first cell, row 1 also gives n2, and the hidden row 2 gives
    // no line at all.
    EXPECT_EQ(frame.CopyCellsOnlyLines(), (QStringList{QStringLiteral("\tc1\tx1"), QStringLiteral("n2\tc2\tx2")}));
    frame.secaCopyCellsOnly->Execute();
    // On the clipboard each line ends with CR LF, the last one included.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\tc1\tx1\r\nn2\tc2\tx2\r\n"));
}

TEST(ElTreeFrame, LineTogglesFollowTheirCheckMarks)
{
    TestELTreeFrame frame;
    EXPECT_TRUE(frame.AnElTree->HorizontalLines());
    // trigger() flips the check mark before the handler runs, so the lines follow the new state of
    // the mark.
    frame.actHorLines->trigger();
    EXPECT_FALSE(frame.AnElTree->HorizontalLines());
    EXPECT_FALSE(frame.actHorLines->isChecked());
    frame.actVertLines->trigger();
    EXPECT_FALSE(frame.AnElTree->VerticalLines());
}

// ---- the grid-tree frame

class TestElXTreeFrame : public TfrOrvoBaseElXTree {
public:
    // The steps in the order the frame ran them. The load entry includes the identity of that
    // moment, so "load 7" also proves that the identity was set before loading began.
    QStringList Calls;

protected:
    void BeforeLoadData() override { Calls << QStringLiteral("before"); }
    void DoLoadData() override
    {
        Calls << QStringLiteral("load %1").arg(GetIdentity());
        // Columns are added on the first load only; a reload finds them in place and would
        // otherwise append a second pair.
        if (AnElXTree->ColumnCount() == 0) {
            AnElXTree->AddColumn(QStringLiteral("Name"));
            ui::GridColumn amount;
            amount.Caption = QStringLiteral("Amount");
            // Set on the column and not on any cell, so that a right-aligned cell later can only
            // have taken it from its header section.
            amount.Alignment = Qt::AlignRight | Qt::AlignVCenter;
            AnElXTree->AddColumn(amount);
        }
        AnElXTree->Clear();
        for (int i = 0; i < 3; ++i) {
            ui::GridRow* row = AnElXTree->AddRow();
            row->SetCellText(0, QStringLiteral("r%1").arg(i));
            row->SetCellText(1, QString::number(i));
        }
        // A row below the top level, with text only in the second column, for the copy-down test
        // to leave alone.
        AnElXTree->TopRow(2)->AddChild()->SetCellText(1, QStringLiteral("child"));
    }
    void SetupHeaderSections() override
    {
        // The base step runs first, so the "header" entry is logged only if that step finished
        // without throwing.
        TfrOrvoBaseElXTree::SetupHeaderSections();
        Calls << QStringLiteral("header");
    }
};

TEST(ElXTreeFrame, LoadDataRunsItsStepsInOrderAndReloadOnlyLoads)
{
    TestElXTreeFrame frame;
    frame.LoadData(7);
    EXPECT_EQ(frame.GetIdentity(), 7);
    EXPECT_EQ(frame.Calls, (QStringList{QStringLiteral("before"), QStringLiteral("load 7"), QStringLiteral("header")}));
    EXPECT_EQ(frame.AnElXTree->TopRow(0)->Cell(1).Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight)
        << "cells take their header section's alignment";
    // Emptied so that only the refresh is logged: it repeats the load with the kept identity 7 and
    // skips the before and header steps.
    frame.Calls.clear();
    frame.RefreshFrameData();
    EXPECT_EQ(frame.Calls, QStringList{QStringLiteral("load 7")});
    EXPECT_FALSE(frame.AnElXTree->IsUpdating());
    EXPECT_NE(dynamic_cast<TOrvoBaseElXTreeItem*>(frame.AnElXTree->TopRow(0)), nullptr) << "rows of the default item class";
}

TEST(ElXTreeFrame, CopyCellDownGoesToEnabledTopLevelRowsOnly)
{
    TestElXTreeFrame frame;
    frame.LoadData(1);
    ui::GridTreeControl& grid = *frame.AnElXTree;
    grid.TopRow(1)->Cell(1).SetEnabled(false);
    ui::GridRow* child = grid.TopRow(2)->Child(0);
    grid.TopRow(0)->SetSelected(true);
    grid.TopRow(1)->SetSelected(true);
    grid.TopRow(2)->SetSelected(true);
    child->SetSelected(true);
    // The column to copy is the one last right-clicked; setting the field stands in for the click.
    frame.LastHeaderSectionRighClicked = 1;
    // The value comes from the first selected row, so "0" goes down: row 2 changes from "2" to
    // "0", while the disabled cell in row 1 and the child row keep their texts.
    frame.CopyCellDownSelection();
    EXPECT_EQ(grid.TopRow(1)->CellText(1), QStringLiteral("1")) << "disabled cell";
    EXPECT_EQ(grid.TopRow(2)->CellText(1), QStringLiteral("0"));
    EXPECT_EQ(child->CellText(1), QStringLiteral("child")) << "not a top-level row";

    frame.LastHeaderSectionRighClicked = -1;
    // Row 2 already equals the source row after the first copy, so it needs a different text for
    // an unwanted second copy to show.
    grid.TopRow(2)->SetCellText(1, QStringLiteral("9"));
    frame.CopyCellDownSelection();
    EXPECT_EQ(grid.TopRow(2)->CellText(1), QStringLiteral("9")) << "no column was right-clicked";
}

TEST(ElXTreeFrame, AutosizeBurstSizesOnceAfterTheLastCall)
{
    TestElXTreeFrame frame;
    frame.LoadData(1);
    EXPECT_FALSE(frame.tmrAutosizeColumns->isActive());
    for (int i = 0; i < 3; ++i) {
        // Read after the previous 20 ms wait, when the remaining time has dropped, so only a
        // restart can raise it again. A stopped timer counts as -1, below any remaining time.
        const int before = frame.tmrAutosizeColumns->isActive() ? frame.tmrAutosizeColumns->remainingTime() : -1;
        frame.AutoSizeAllColumns();
        EXPECT_TRUE(frame.tmrAutosizeColumns->isActive());
        EXPECT_GT(frame.tmrAutosizeColumns->remainingTime(), before) << "each call starts the wait again";
        QTest::qWait(20);
    }
    // The timer can fire only while events are processed, hence the short waits; the 5000 ms limit
    // keeps a timer that never stops from hanging the run.
    for (int waited = 0; frame.tmrAutosizeColumns->isActive() && waited < 5000; waited += 20)
        QTest::qWait(20);
    EXPECT_FALSE(frame.tmrAutosizeColumns->isActive()) << "fired once and stopped";
}

} // namespace

namespace {

TEST(ElXTreeFrame, RightClickOnTheFixedColumnsHeaderNamesItsSection)
{
    TestElXTreeFrame frame;
    frame.resize(300, 200);
    frame.show();
    frame.LoadData(1);
    // The headers must be laid out before section positions are read from them.
    QApplication::processEvents();
    ui::GridTreeControl& grid = *frame.AnElXTree;
    ASSERT_EQ(grid.FixedColumns(), 1);
    // The fixed column is drawn by a view of its own with a separate header, so two headers have
    // to report into the same field.
    QHeaderView* fixedHeader = grid.FixedView()->header();
    auto press = [](QHeaderView* header, int section) {
        // A point 3 pixels inside the section's left edge and halfway down, in viewport
        // coordinates, because the events are sent to the viewport.
        const QPoint at(header->sectionViewportPosition(section) + 3, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(header->viewport(), Qt::RightButton, {}, at);
    };
    // Section 1 goes first, so the 0 expected afterwards can only come from the press on the other
    // header.
    press(grid.header(), 1);
    EXPECT_EQ(frame.LastHeaderSectionRighClicked, 1);
    press(fixedHeader, 0);
    EXPECT_EQ(frame.LastHeaderSectionRighClicked, 0) << "the fixed column's header";
}

TEST(TreeFrames, EachIsFilledByItsNamedViewInTheStandardLook)
{
    TestELTreeFrame tree;
    TestElXTreeFrame grid;
    struct Case {
        const char* Name;
        QWidget* Frame;
        QTreeView* View;
    } cases[] = {{"AnElTree", &tree, tree.AnElTree}, {"AnElXTree", &grid, grid.AnElXTree}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.View->objectName(), QLatin1String(c.Name));
        // A descendant puts its own bars into this column, above the view.
        auto* column = qobject_cast<QVBoxLayout*>(c.Frame->layout());
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
        // Exactly one entry: the view has the whole column until a descendant adds to it.
        ASSERT_EQ(column->count(), 1);
        EXPECT_EQ(column->itemAt(0)->widget(), c.View);
        EXPECT_EQ(c.View->font().family(), QStringLiteral("Courier New"));
        // Qt gives -1 here for a font sized in points, so this also pins that the size was set in
        // pixels.
        EXPECT_EQ(c.View->font().pixelSize(), 11);
        EXPECT_EQ(c.View->header()->minimumHeight(), 19);
        EXPECT_TRUE(c.View->uniformRowHeights());
    }
}

} // namespace
