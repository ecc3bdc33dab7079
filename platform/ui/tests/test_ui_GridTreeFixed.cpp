/*
 * Drives a grid that shows its leading columns in a second tree view, and checks that the two
 * views act as one control. SetFixedColumns decides how many shown columns the second view takes,
 * and FixedView() hands that view out, or null when the count is zero. Both views accept the same
 * model indexes, so a test can change something on one side and read the result from the other:
 * scroll offset, widths, expansion, hidden rows, editors, menus, cell widgets and row heights.
 * Pending events are processed before geometry is read wherever layout may still be outstanding.
 */
#include "platform/ui/ui_GridTree.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using ui::EditorKind;
using ui::GridRow;
using ui::GridTreeControl;

namespace {

// Eight wide columns in a narrow grid, so it scrolls sideways; the first
// rows have children and there are enough rows to scroll down.
struct FixedGrid : ::testing::Test {
    GridTreeControl grid;
    // Borrowed pointers in insertion order: rows[i] is top-level row i, which lets tests address
    // the same row by pointer or by number.
    std::vector<GridRow*> rows;
    void SetUp() override
    {
        grid.AddColumn("Account", 90, EditorKind::Text, true);
        for (int c = 1; c < 8; ++c)
            grid.AddColumn(QStringLiteral("C%1").arg(c), 120, EditorKind::Text, true);
        for (int i = 0; i < 60; ++i) {
            GridRow* r = grid.AddRow();
            for (int c = 0; c < 8; ++c)
                r->SetCellText(c, QStringLiteral("r%1c%2").arg(i).arg(c));
            rows.push_back(r);
        }
        // Only rows[0] gets children, and they stay out of rows, so the numbering of the top-level
        // rows is not shifted by them.
        for (int i = 0; i < 3; ++i)
            rows[0]->AddChild()->SetCellText(0, QStringLiteral("child%1").arg(i));
        // The columns add up to 90 + 7 * 120 = 930 pixels against a width of 400, so the
        // horizontal scroll bar has a real range to move through.
        grid.resize(400, 300);
        grid.show();
        grid.SetFixedColumns(1);
        QApplication::processEvents();
    }
    // Asked for anew on every use, because the view does not outlive SetFixedColumns(0); a pointer
    // kept across that call would dangle.
    QTreeView* Fixed() { return grid.FixedView(); }
    // Where a cell is on the screen, whichever view shows it.
    QPoint GlobalPos(QAbstractItemView* view, const QModelIndex& i) { return view->viewport()->mapToGlobal(view->visualRect(i).center()); }
};

} // namespace

TEST_F(FixedGrid, TheFirstColumnStaysWhileTheRestScrollsSideways)
{
    ASSERT_NE(Fixed(), nullptr);
    ASSERT_TRUE(Fixed()->isVisible());
    // The fixed view knows the same eight columns and hides those that are not fixed, which is why
    // column numbers mean the same in both views.
    for (int c = 1; c < 8; ++c)
        EXPECT_TRUE(Fixed()->isColumnHidden(c)) << c;
    EXPECT_FALSE(Fixed()->isColumnHidden(0));
    EXPECT_EQ(Fixed()->width(), 90);
    EXPECT_EQ(Fixed()->x(), grid.viewport()->x());
    // Both positions are taken in the grid's coordinates, so a header of a different height in the
    // fixed view would show up here as rows that are out of step.
    EXPECT_EQ(Fixed()->viewport()->mapTo(&grid, QPoint()).y(), grid.viewport()->y()) << "both views' rows start level";

    // Screen coordinates are compared, so a shift of the whole fixed view would be noticed as well
    // as a scroll inside it.
    const QPoint cellBefore = GlobalPos(Fixed(), grid.IndexOf(rows[2], 0));
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // Without this check the comparison below would also pass if the grid had not scrolled.
    EXPECT_GT(grid.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(GlobalPos(Fixed(), grid.IndexOf(rows[2], 0)), cellBefore);

    // A column scrolled under the fixed one comes out beside it.
    grid.scrollTo(grid.IndexOf(rows[2], 1));
    // The fixed view covers the left 90 pixels of the grid's viewport, so a cell counts as visible
    // only from x = 90 onwards, not from x = 0.
    EXPECT_GE(grid.visualRect(grid.IndexOf(rows[2], 1)).left(), Fixed()->width());
    // Going to the fixed column moves no columns.
    grid.horizontalScrollBar()->setValue(150);
    // Row 40 lies below the visible part, so this has to scroll down while the sideways offset of
    // 150 stays put. The vertical offsets must then agree in both views.
    grid.scrollTo(grid.IndexOf(rows[40], 0));
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 150);
    EXPECT_GT(grid.verticalScrollBar()->value(), 0);
    EXPECT_EQ(Fixed()->verticalScrollBar()->value(), grid.verticalScrollBar()->value());
}

TEST_F(FixedGrid, WidthsHiddenColumnsAndOrderFollowTheGrid)
{
    grid.SetColumnWidth(0, 130);
    QApplication::processEvents();
    EXPECT_EQ(Fixed()->columnWidth(0), 130);
    EXPECT_EQ(Fixed()->width(), 130);

    // Resizing the section emits the same header signal as a drag. The expectations follow without
    // an event pass, so the width has to reach the grid, and come back as the view's own width,
    // synchronously.
    Fixed()->header()->resizeSection(0, 70);   // the user drags the fixed header
    EXPECT_EQ(grid.ColumnWidth(0), 70);
    EXPECT_EQ(Fixed()->width(), 70);

    // Two fixed columns, the first hidden: only the second is shown fixed.
    grid.SetFixedColumns(2);
    grid.SetColumnVisible(0, false);
    QApplication::processEvents();
    EXPECT_TRUE(Fixed()->isColumnHidden(0));
    EXPECT_FALSE(Fixed()->isColumnHidden(1));
    // Column 0 is 70 wide and column 1 is 120. A hidden column still uses up one of the two fixed
    // places but adds no width, hence 120 and not 190.
    EXPECT_EQ(Fixed()->width(), 120);
    grid.SetColumnVisible(0, true);


    // The fixed columns are the first ones as shown, after a section moved.
    grid.SetFixedColumns(1);
    // moveSection takes visual positions, so logical column 3 is translated first. The order
    // becomes 3, 0, 1, 2, 4 and so on, and the single fixed place passes from column 0 to column
    // 3.
    grid.header()->moveSection(grid.header()->visualIndex(3), 0);
    QApplication::processEvents();
    EXPECT_FALSE(Fixed()->isColumnHidden(3));
    EXPECT_TRUE(Fixed()->isColumnHidden(0));
    EXPECT_EQ(Fixed()->width(), 120);

    // Columns added later (as frames do on their first load) scroll with the rest.
    grid.ClearColumns();
    grid.AddColumn("First", 60);
    grid.AddColumn("Second", 70);
    // The count of one set earlier outlives ClearColumns, so the first new column is fixed as soon
    // as it is added, again without an event pass.
    EXPECT_FALSE(Fixed()->isColumnHidden(0));
    EXPECT_TRUE(Fixed()->isColumnHidden(1));
    EXPECT_EQ(Fixed()->width(), 60);
}

TEST_F(FixedGrid, RowsOpenCloseAndHideInBothViews)
{
    // A plain QModelIndex does not survive a model reset, so it is used only up to the batch
    // further down; after that, rows are addressed by number.
    const QModelIndex parent = grid.IndexOf(rows[0], 0);
    rows[0]->SetExpanded(true);
    EXPECT_TRUE(Fixed()->isExpanded(parent));
    Fixed()->collapse(parent);   // the user closes it in the fixed column
    EXPECT_FALSE(grid.isExpanded(parent));
    EXPECT_FALSE(rows[0]->Expanded());

    bool asked = false;
    grid.OnItemExpanding = [&](GridRow*, bool& allow) {
        asked = true;
        allow = false;
    };
    // The request starts in the fixed view, so a refusal has to close the row there again as well
    // as keep it closed in the grid.
    Fixed()->expand(parent);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(grid.isExpanded(parent)) << "the grid's refusal holds";
    EXPECT_FALSE(Fixed()->isExpanded(parent));
    // The handler refuses whatever it is asked, so it has to go before FullExpand.
    grid.OnItemExpanding = nullptr;

    grid.FullExpand();
    EXPECT_TRUE(Fixed()->isExpanded(parent));
    grid.FullCollapse();
    EXPECT_FALSE(Fixed()->isExpanded(parent));

    rows[3]->SetHidden(true);
    EXPECT_TRUE(Fixed()->isRowHidden(3, QModelIndex()));
    // QTreeView forgets its hidden rows on a reset, so they must be applied again in both views.
    // Row 3 was hidden before the batch and row 4 inside it, which covers both moments.
    grid.DoWithinUpdate([&] {
        rows[4]->SetHidden(true);
        grid.AddRow()->SetCellText(0, "new");   // a reset of both views
    });
    EXPECT_TRUE(Fixed()->isRowHidden(3, QModelIndex()));
    EXPECT_TRUE(Fixed()->isRowHidden(4, QModelIndex()));

    // The fixed view's own scrolling (the wheel over it) moves the grid.
    Fixed()->verticalScrollBar()->setValue(10);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 10);
}

TEST_F(FixedGrid, FixedCellsAreClickedAndEditedWhereTheyAreSeen)
{
    GridRow* dbl = nullptr;
    grid.OnDblClick = [&](GridRow* r, int) { dbl = r; };
    const QModelIndex cell = grid.IndexOf(rows[2], 0);
    // Item views get their mouse events through the viewport, so the click is sent there, in that
    // viewport's coordinates.
    QTest::mouseClick(Fixed()->viewport(), Qt::LeftButton, {}, Fixed()->visualRect(cell).center());
    EXPECT_EQ(grid.ItemFocused(), rows[2]);
    EXPECT_TRUE(grid.IsCellSelected(rows[2], 0));
    EXPECT_TRUE(grid.hasFocus()) << "keys stay with the grid";

    ASSERT_TRUE(grid.EditCell(rows[2], 0));
    auto* editor = qobject_cast<QLineEdit*>(grid.ActiveEditor());
    ASSERT_NE(editor, nullptr);
    // The editor has to be a child of the viewport that shows the cell; placed in the grid's own
    // viewport it would lie underneath the fixed view.
    EXPECT_EQ(editor->parentWidget(), Fixed()->viewport());
    editor->setText("renamed");
    // Ending with false stores the editor's text in the cell, as the check on CellText shows.
    grid.EndEdit(false);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(rows[2]->CellText(0), "renamed");

    // A key that starts an edit in the grid opens it over the fixed cell too.
    grid.setCurrentIndex(cell);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_NE(grid.ActiveEditor(), nullptr);
    EXPECT_EQ(grid.ActiveEditor()->parentWidget(), Fixed()->viewport());
    grid.EndEdit(true);
    EXPECT_EQ(rows[2]->CellText(0), "renamed");

    // A double click on a fixed cell is the grid's double click, and edits the cell there.
    const QPointF at = Fixed()->visualRect(grid.IndexOf(rows[5], 0)).center();
    const QPointF global = Fixed()->viewport()->mapToGlobal(at);
    // QAbstractItemView treats a double click on an index that was not pressed before as a mere
    // press, so the press and release must come first. The release reports no held buttons, as a
    // real one does.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent e(type, at, global, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(Fixed()->viewport(), &e);
    }
    EXPECT_EQ(dbl, rows[5]);
    ASSERT_NE(grid.ActiveEditor(), nullptr);
    EXPECT_EQ(grid.ActiveEditor()->parentWidget(), Fixed()->viewport());
    grid.EndEdit(true);
}

TEST_F(FixedGrid, TheGridsMenuOpensOverTheFixedColumn)
{
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    // A position no cell can have, so a signal that does not arrive is told apart from one at the
    // origin.
    QPoint asked(-1, -1);
    QObject::connect(&grid, &QWidget::customContextMenuRequested, &grid, [&](const QPoint& p) { asked = p; });
    const QPoint local = Fixed()->visualRect(grid.IndexOf(rows[4], 0)).center();
    const QPoint global = Fixed()->viewport()->mapToGlobal(local);
    QContextMenuEvent e(QContextMenuEvent::Mouse, local, global);
    QApplication::sendEvent(Fixed()->viewport(), &e);
    // The signal must carry a point in the grid viewport's coordinates, not the fixed view's,
    // because handlers pass it on to calls such as RowAt.
    EXPECT_EQ(asked, grid.viewport()->mapFromGlobal(global));
    EXPECT_EQ(grid.RowAt(asked), rows[4]);
}

TEST_F(FixedGrid, CellWidgetsGoWithTheirColumnAndComeBackWhenUnfixed)
{
    auto* button = new QPushButton("go");
    grid.SetCellWidget(rows[1], 0, button);
    // The widget sits in the view that shows its column, and the other view must not claim it too.
    EXPECT_EQ(Fixed()->indexWidget(grid.IndexOf(rows[1], 0)), button);
    EXPECT_EQ(grid.indexWidget(grid.IndexOf(rows[1], 0)), nullptr);
    QPointer<QPushButton> alive(button);
    grid.SetFixedColumns(0);
    QApplication::processEvents();
    // processEvents does not reliably run deferred deletions, so they are forced here. A button
    // queued for deletion along with the old fixed view would be caught by the check on alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.FixedView(), nullptr);
    ASSERT_TRUE(alive);
    EXPECT_EQ(grid.indexWidget(grid.IndexOf(rows[1], 0)), button);
    EXPECT_EQ(grid.CellWidget(rows[1], 0), button);

    grid.SetFixedColumns(1);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    EXPECT_EQ(Fixed()->indexWidget(grid.IndexOf(rows[1], 0)), button);
    grid.SetCellWidget(rows[1], 0, nullptr);
    // Setting null deletes the old widget immediately; no events are processed in between.
    EXPECT_FALSE(alive);
}

TEST_F(FixedGrid, WrappedRowsAreEquallyTallInBothViews)
{
    grid.SetWordWrap(true);
    // Column 3 is hidden in the fixed view, so that view could not work out the taller row from
    // its own visible cells; the height has to come from the grid.
    rows[1]->SetCellText(3, "a text long enough to wrap over several lines in its narrow column");
    QApplication::processEvents();
    const QModelIndex fixedCell = grid.IndexOf(rows[1], 0);
    EXPECT_GT(grid.visualRect(grid.IndexOf(rows[1], 3)).height(), grid.visualRect(grid.IndexOf(rows[0], 3)).height());
    EXPECT_EQ(Fixed()->visualRect(fixedCell).height(), grid.visualRect(grid.IndexOf(rows[1], 3)).height());
    // Comparing the row below as well shows that the extra height moves the following rows
    // equally.
    EXPECT_EQ(Fixed()->visualRect(grid.IndexOf(rows[2], 0)).top(), grid.visualRect(grid.IndexOf(rows[2], 3)).top());
}
