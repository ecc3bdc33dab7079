/*
 * Works a tree-shaped grid both through its row objects and through the Qt model and view behind
 * them, and checks that the two agree. Rows come from AddRow or AddChild and are turned into model
 * indexes by the fixture. Writing a check state to the model plays the user's tick, while
 * EditCell, ActiveEditor and EndEdit carry an edit from start to finish. Hooks are lambdas over
 * the test's local variables that count, refuse or supply what the grid asks for.
 */
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <gtest/gtest.h>

using ui::EditorKind;
using ui::GridRow;
using ui::GridTreeControl;

namespace {

// Columns are used by number in the tests: 0 text, 1 integer, 2 a list of choices, 3 date, 4 check
// box. A change in their order here shifts the meaning of those numbers in the tests.
struct Grid : ::testing::Test {
    GridTreeControl grid;
    void SetUp() override
    {
        grid.AddColumn("Name", 100, EditorKind::Text, true);
        grid.AddColumn("Qty", 60, EditorKind::Integer, true);
        grid.AddColumn("Bill?", 60, EditorKind::Combo, true);
        // A cell of this column holds the place of its choice in this list: value 1 shows as "No".
        grid.SetColumnEditor(2, EditorKind::Combo, {"Yes", "No", "-"});
        grid.AddColumn("Date", 90, EditorKind::Date, true);
        grid.AddColumn("Cancel?", 60, EditorKind::CheckBox);
        grid.resize(600, 300);
        grid.show();
    }
    QModelIndex Index(GridRow* r, int c) { return grid.IndexOf(r, c); }
};

} // namespace

TEST_F(Grid, ThreeStatePropagationThroughTheView)
{
    grid.SetShowCheckboxes(true);
    grid.SetCheckPropagation(true);
    GridRow* parent = grid.AddRow();
    GridRow* a = parent->AddChild();
    GridRow* b = parent->AddChild();
    int events = 0;
    grid.OnItemChecked = [&](GridRow*) { ++events; };
    // Ticks a row by way of the model and its first column, not by calling the row, so that hooks
    // and propagation take part.
    auto tick = [&](GridRow* r, Qt::CheckState s) { grid.model()->setData(Index(r, 0), int(s), Qt::CheckStateRole); };
    EXPECT_TRUE(grid.model()->flags(Index(a, 0)) & Qt::ItemIsUserCheckable);
    tick(a, Qt::Checked);
    // One of two children is ticked, so the parent is neither on nor off; with the second it
    // becomes fully checked.
    EXPECT_EQ(parent->CheckBoxState(), Qt::PartiallyChecked);
    EXPECT_EQ(grid.model()->data(Index(parent, 0), Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    tick(b, Qt::Checked);
    EXPECT_EQ(parent->CheckBoxState(), Qt::Checked);
    tick(parent, Qt::Unchecked);
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(b->Checked());
    // Three ticks give three events: the states passed on to the parent or the children raise none
    // of their own.
    EXPECT_EQ(events, 3);
}

TEST_F(Grid, RowsByTagAndDataCellsOnDemand)
{
    GridRow* top = grid.AddRow();
    GridRow* x = top->AddChild();
    GridRow* y = top->AddChild();
    x->SetTag(5);
    y->SetData(77);
    EXPECT_EQ(grid.FindChildByTag(top, 5), x);
    EXPECT_EQ(grid.FindChildByData(top, 77), y);
    // Without a parent row the search does not come upon x, which lies one level down.
    EXPECT_EQ(grid.FindChildByTag(nullptr, 5), nullptr);
    // Looking for a cell does not make one; a row without it has an empty text.
    EXPECT_EQ(y->FindCell(3), nullptr);
    EXPECT_EQ(y->CellText(3), QString());
    y->SetCellValue(1, 42);
    y->Cell(0).SetText("why");
    y->SetCellValue(3, QDate(2024, 3, 1));
    EXPECT_EQ(grid.model()->data(Index(y, 0)).toString(), "why");
    EXPECT_EQ(grid.model()->data(Index(y, 1)).toString(), "42");
    EXPECT_EQ(y->CellText(3), "2024/03/01");
    EXPECT_EQ(y->Level(), 1);
    EXPECT_EQ(y->Parent(), top);
    EXPECT_EQ(grid.RowCount(), 3);

    std::vector<GridRow*> gone;
    grid.OnItemDeletion = [&](GridRow* r) { gone.push_back(r); };
    grid.DeleteRow(top);
    // Deleting a row reports its whole subtree, the parent before its children. The pointers are
    // compared as addresses only, since the rows are gone by now.
    EXPECT_EQ(gone, (std::vector<GridRow*>{top, x, y}));
    EXPECT_EQ(grid.TopCount(), 0);
}

TEST_F(Grid, SortWithCompareHookKeepsSelection)
{
    for (int i = 0; i < 4; ++i) {
        GridRow* r = grid.AddRow();
        r->SetTag(i);
        r->SetCellValue(1, (i * 7) % 4);   // 0 3 2 1
    }
    auto order = [&] {
        QString s;
        for (GridRow* r : grid.AllRows())
            s += QString::number(r->Tag());
        return s;
    };
    // This row has tag 1 and value 3, so sorting moves it from second place to last; the selection
    // must go with the row, not stay at the place.
    GridRow* second = grid.TopRow(1);
    second->SetSelected(true);
    grid.AddSortSection(1, Qt::AscendingOrder, true);
    // Tags 0 to 3 hold the values 0, 3, 2 and 1, so rising values put the tags in the order 0, 3,
    // 2, 1.
    EXPECT_EQ(order(), "0321");
    EXPECT_TRUE(second->Selected());
    EXPECT_EQ(grid.SelectedRows(), std::vector<GridRow*>{second});

    // The hook takes the place of the comparison by value. For tags 1 and 3 it gives 2, which is
    // positive, so the row with tag 3 comes first.
    grid.OnCompareItems = [](const GridRow* a, const GridRow* b, int) { return b->Tag() - a->Tag(); };
    grid.Sort();
    EXPECT_EQ(order(), "3210");
    // The first row now has tag 3, whose value is 21 % 4 = 1; the model must tell the new order
    // too.
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), "1");
}

TEST_F(Grid, HiddenColumnsAndRowsSurviveAnUpdate)
{
    grid.SetColumnVisible(2, false);
    EXPECT_TRUE(grid.isColumnHidden(2));
    GridRow* a = grid.AddRow();
    GridRow* b = grid.AddRow();
    // A row needs a child before it can be shown as expanded.
    a->AddChild();
    b->SetHidden(true);
    EXPECT_TRUE(grid.isRowHidden(1, QModelIndex()));
    // Rows hidden or expanded between these two calls must have that state in the view once the
    // update ends, and b, hidden before it, must keep its own.
    grid.BeginUpdate();
    GridRow* c = grid.AddRow();
    c->SetHidden(true);
    a->SetExpanded(true);
    grid.EndUpdate();
    EXPECT_TRUE(grid.isRowHidden(1, QModelIndex()));
    EXPECT_TRUE(grid.isRowHidden(2, QModelIndex()));
    EXPECT_TRUE(grid.isExpanded(Index(a, 0)));
    EXPECT_FALSE(grid.ColumnVisible(2));
    b->SetHidden(false);
    EXPECT_FALSE(grid.isRowHidden(1, QModelIndex()));
}

TEST_F(Grid, EditThroughTheDelegate)
{
    GridRow* r = grid.AddRow();
    r->SetCellText(0, "old");
    int changes = 0;
    grid.OnCellChange = [&](GridRow*, int) { ++changes; };
    // Refuses the one text "bad" by clearing accept; other values pass.
    grid.OnInplaceEditorValidate = [](GridRow*, int, QVariant& value, QString&, bool& accept) {
        accept = value.toString() != "bad";
    };

    ASSERT_TRUE(grid.EditCell(r, 0));
    auto* line = qobject_cast<QLineEdit*>(grid.ActiveEditor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "old");
    line->setText("bad");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    QApplication::processEvents();
    EXPECT_TRUE(grid.IsEditing());            // refused: the editor stays
    // The argument tells whether to cancel. With false the edit is ended as if the user had left
    // the cell, and a refused value is then dropped instead of holding the editor open.
    grid.EndEdit(false);                      // leaving drops the refused value
    EXPECT_EQ(r->CellText(0), "old");
    EXPECT_FALSE(grid.IsEditing());

    ASSERT_TRUE(grid.EditCell(r, 0));
    line = qobject_cast<QLineEdit*>(grid.ActiveEditor());
    line->setText("new");
    QApplication::sendEvent(line, &enter);
    QApplication::processEvents();            // the view commits Enter queued
    EXPECT_EQ(r->CellText(0), "new");
    // Only the accepted edit counts; neither the refused text nor the value written by code before
    // the hook was set adds to it.
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(grid.EditCell(r, 0));
    qobject_cast<QLineEdit*>(grid.ActiveEditor())->setText("cancelled");
    // Cancels, so the text in the editor reaches neither the cell nor the change hook.
    grid.EndEdit(true);
    EXPECT_EQ(r->CellText(0), "new");
    EXPECT_EQ(changes, 1);
}

TEST_F(Grid, EditorKindsGiveTypedValues)
{
    GridRow* r = grid.AddRow();
    ASSERT_TRUE(grid.EditCell(r, 1));
    qobject_cast<QLineEdit*>(grid.ActiveEditor())->setText("42");
    grid.EndEdit(false);
    EXPECT_EQ(r->CellValue(1).toLongLong(), 42);

    ASSERT_TRUE(grid.EditCell(r, 2));
    auto* combo = qobject_cast<QComboBox*>(grid.ActiveEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(1);
    grid.EndEdit(false);
    // The cell stores the index of the choice, and its text is looked up in the column's list.
    EXPECT_EQ(r->CellValue(2).toInt(), 1);
    EXPECT_EQ(r->CellText(2), "No");

    r->SetCellValue(3, QDate(2024, 3, 1));
    ASSERT_TRUE(grid.EditCell(r, 3));
    auto* picker = qobject_cast<ui::NullDateTimePicker*>(grid.ActiveEditor());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->Checked());
    EXPECT_EQ(picker->Date(), QDate(2024, 3, 1));
    // An unticked picker means no date: the cell ends up with an invalid value and an empty text,
    // not with the date it had.
    picker->SetChecked(false);
    grid.EndEdit(false);
    EXPECT_FALSE(r->CellValue(3).isValid());
    EXPECT_EQ(r->CellText(3), QString());

    // Per-cell and hook decisions, and cells that take no editor.
    EXPECT_FALSE(grid.EditCell(r, 4));           // check-box column
    // The hook gets the column's editor kind and may change it for one cell; None makes EditCell
    // refuse a column that was edited above.
    grid.OnInplaceEditorNeeded = [](GridRow*, int column, EditorKind& kind) {
        if (column == 1)
            kind = EditorKind::None;
    };
    EXPECT_FALSE(grid.EditCell(r, 1));
    // A disabled cell takes no editor even though its column is editable.
    r->Cell(0).SetEnabled(false);
    EXPECT_FALSE(grid.EditCell(r, 0));
}

TEST_F(Grid, CellCheckBoxesClickAndDisable)
{
    GridRow* r = grid.AddRow();
    std::vector<int> clicks;
    grid.OnCellCheckBoxClick = [&](GridRow*, int column) { clicks.push_back(column); };
    EXPECT_TRUE(grid.model()->flags(Index(r, 4)) & Qt::ItemIsUserCheckable);
    grid.model()->setData(Index(r, 4), int(Qt::Checked), Qt::CheckStateRole);
    EXPECT_TRUE(r->Cell(4).Checked());
    // A click flips the box, so the tick made through the model is taken off again.
    grid.ClickCellCheckBox(r, 4);
    EXPECT_FALSE(r->Cell(4).Checked());
    r->Cell(4).SetCheckBoxEnabled(false);
    EXPECT_FALSE(grid.model()->flags(Index(r, 4)) & Qt::ItemIsUserCheckable);
    // The box is disabled now: the click neither changes it nor reaches the hook, which leaves the
    // two entries from the calls before.
    grid.ClickCellCheckBox(r, 4);
    EXPECT_FALSE(r->Cell(4).Checked());
    EXPECT_EQ(clicks, (std::vector<int>{4, 4}));
    // A cell of another column shows a box only when given one.
    EXPECT_FALSE(grid.model()->data(Index(r, 1), Qt::CheckStateRole).isValid());
    r->Cell(1).SetHasCheckBox(true);
    EXPECT_TRUE(grid.model()->data(Index(r, 1), Qt::CheckStateRole).isValid());
}

TEST_F(Grid, VirtualTextIsAskedForOnDemand)
{
    int asked = 0;
    grid.OnVirtualTextNeeded = [&](const GridRow* r, int column, QString& text) {
        ++asked;
        text = QStringLiteral("%1/%2").arg(r->Tag()).arg(column);
    };
    grid.SetVirtualMode(true);
    grid.BeginUpdate();
    // The rows get a tag but no text, so what a cell shows can only come from the hook.
    for (int i = 0; i < 1000; ++i)
        grid.AddRow()->SetTag(i);
    grid.EndUpdate();
    const int afterBuild = asked;
    // Asking once for each cell would make 1000 rows times 5 columns, 5000 calls; building the
    // list has to stay below that.
    EXPECT_LT(afterBuild, 1000 * grid.ColumnCount());   // only what is painted, if anything
    EXPECT_EQ(grid.model()->data(grid.model()->index(500, 2)).toString(), "500/2");
    // A row asked directly goes through the same hook as the model: tag 7 and column 1 give "7/1".
    EXPECT_EQ(grid.TopRow(7)->CellText(1), "7/1");
}

TEST_F(Grid, LargeListsMakeNoWidgetsPerRow)
{
    // Counted before the rows exist, because the view has child widgets of its own; only the
    // difference matters.
    const auto widgetsBefore = grid.findChildren<QWidget*>().size();
    grid.BeginUpdate();
    for (int i = 0; i < 100000; ++i) {
        GridRow* r = grid.AddRow();
        r->SetTag(i);
        r->SetCellText(0, QStringLiteral("row"));
    }
    grid.EndUpdate();
    EXPECT_EQ(grid.TopCount(), 100000);
    EXPECT_EQ(grid.model()->rowCount(), 100000);
    // With 100000 rows even one widget for each would be far too many, so the count must not
    // change at all.
    EXPECT_EQ(grid.findChildren<QWidget*>().size(), widgetsBefore);
}
