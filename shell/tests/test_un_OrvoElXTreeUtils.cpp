/*
 * Checks the helpers that turn a grid tree's rows and selected cells into tab-separated text, walk
 * its rows, cells and header sections, and drive its check boxes, cell controls, dates and
 * colours. The fixture gives each test a fresh tree; the test adds columns first and then rows
 * through Row, which fills cells by column index. Export tests compare whole lines, so quoting,
 * empty fields and left-out columns are checked together. The typed walks depend on the row class
 * the fixture installs, and one test leaves that out to show the failure.
 */
#include "shell/trees/un_ElXTreeHelper.h"
#include "shell/trees/un_OrvoElXTreeUtils.h"
#include "platform/rtl/StringList.h"
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

namespace {

QStringList RowLines(ui::GridTreeControl& tree, bool headers, bool selectedOnly)
{
    rtl::TStringList lines;
    ElXTreeToTabbedLines(&tree, lines, headers, selectedOnly);
    return lines.ToQStringList();
}

QStringList CellLines(ui::GridTreeControl& tree)
{
    rtl::TStringList lines;
    ElXTreeSelectedCellsToLines(&tree, lines);
    return lines.ToQStringList();
}

struct GridTreeCase : ::testing::Test {
    ui::GridTreeControl tree;
    void SetUp() override
    {
        // Must be set before the first AddRow, since it decides the class of new rows.
        // CellClassesAndNullDates casts the result of Row with a static_cast, which would not
        // notice a wrong class.
        tree.RowFactory = ElXTreeItemClassOf<TOrvoBaseElXTreeItem>();
        tree.resize(600, 400);
    }
    // Cells past the end of the list are not written: Row({"c"}) in a tree of three columns fills
    // column 0 only.
    ui::GridRow* Row(const QStringList& cells, ui::GridRow* parent = nullptr)
    {
        ui::GridRow* r = tree.AddRow(parent);
        for (int i = 0; i < cells.size(); ++i)
            r->SetCellText(i, cells[i]);
        return r;
    }
};

} // namespace

TEST_F(GridTreeCase, RowsAsTextWithoutCheckColumns)
{
    tree.AddColumn("<b>Name</b>");
    tree.AddColumn("Note");
    tree.AddColumn("Tab\there");
    Row({"plain", "two words", "a\tb"});
    Row({"", "say \"x\"", ""});
    ui::GridRow* hidden = Row({"gone"});
    hidden->SetHidden(true);
    // A field with a space is put in quotes and its inner quotes are doubled, while a tab inside a
    // text becomes a backslash and a t, so a real tab only ever separates fields. The last line
    // keeps its empty first and third fields as bare tabs, and the hidden row gives no line.
    EXPECT_EQ(RowLines(tree, true, false),
              (QStringList{"Name\tNote\tTab\\there", "plain\t\"two words\"\ta\\tb", "\t\"say \"\"x\"\"\"\t"}));
    // Check boxes shown by the tree but by no row: still no check fields.
    tree.SetShowCheckboxes(true);
    for (ui::GridRow* r : tree.AllRows())
        r->SetShowCheckBox(false);
    EXPECT_EQ(RowLines(tree, true, false).first(), "Name\tNote\tTab\\there");
}

TEST_F(GridTreeCase, CheckColumnsAndCheckedCellPrefix)
{
    tree.AddColumn("Name");
    tree.AddColumn("Hidden");
    tree.AddColumn("Use", 80, ui::EditorKind::CheckBox);
    // Hiding a column does not renumber the others: "x" and "y" still go to column 1 and drop out
    // of the export, and Use keeps index 2.
    tree.SetColumnVisible(1, false);
    tree.SetShowCheckboxes(true);
    ui::GridRow* a = Row({"a", "x", ""});
    a->SetChecked(true);
    a->Cell(2).SetHasCheckBox(true);
    a->Cell(2).SetChecked(true);
    ui::GridRow* b = Row({"b", "y", "no"});
    b->SetCheckBoxEnabled(false);
    ui::GridRow* c = Row({"c"});
    c->SetShowCheckBox(false);
    // Row a is checked and enabled, b is neither, and c shows no box, so its two check fields stay
    // empty. The checked cell of a gets the prefix "[X] ", whose space brings the quotes although
    // the cell text is empty. The cell of b has no box and is written bare.
    EXPECT_EQ(RowLines(tree, true, false),
              (QStringList{"Checked\t\"Check Enabled\"\tName\tUse", "Yes\tYes\ta\t\"[X] \"", "No\tNo\tb\tno", "\t\tc\t"}));
}

TEST_F(GridTreeCase, SingleEmptyFieldLineAndSelectedRowsToClipboard)
{
    tree.AddColumn("Only");
    Row({""});
    ui::GridRow* second = Row({"s"});
    // A line made of one empty field is written as a pair of quotes, which tells it apart from a
    // blank line.
    EXPECT_EQ(RowLines(tree, false, false), (QStringList{"\"\"", "s"}));
    tree.SetMultiSelect(true);
    second->SetSelected(true);
    CopyElXTreeRowsToClipboard(&tree, true, true);
    EXPECT_EQ(QApplication::clipboard()->text(), "Only\r\ns\r\n");
}

TEST_F(GridTreeCase, SelectedCellsFormABlock)
{
    for (int c = 0; c < 9; ++c)
        tree.AddColumn(QString::number(c));
    for (int r = 0; r < 6; ++r) {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << QStringLiteral("r%1c%2").arg(r).arg(c);
        Row(cells);
    }
    tree.SetMultiSelect(true);
    tree.SetRowSelect(false);
    EXPECT_EQ(CellLines(tree), QStringList{});

    tree.SetCellSelected(tree.TopRow(1), 1, true);
    tree.SetCellSelected(tree.TopRow(3), 3, true);
    // The cells (1,1) and (3,3) span rows 1 to 3 and columns 1 to 3, so there are three lines of
    // three fields. Cells inside the span that are not selected come out empty, r2c2 among them.
    EXPECT_EQ(CellLines(tree), (QStringList{"r1c1\t\t", "\t\t", "\t\tr3c3"}));

    tree.DeselectAll();
    tree.SetCellSelected(tree.TopRow(0), 7, true);
    tree.SetCellSelected(tree.TopRow(5), 8, true);
    tree.TopRow(5)->SetCellText(8, "a \"q\"");
    const QStringList lines = CellLines(tree);
    // Rows 0 to 5 give six lines, each with two fields for columns 7 and 8. The assertion ends the
    // test on a wrong count, before first() and last() could read an empty list.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), "r0c7\t");
    EXPECT_EQ(lines.last(), "\t\"a \"\"q\"\"\"");
    CopyElXTreeSelectedCellsToClipboard(&tree);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("\r\n"));
}

TEST_F(GridTreeCase, EnumeratorsWithConditions)
{
    tree.AddColumn("A");
    tree.AddColumn("B");
    ui::GridRow* top = Row({"1"});
    Row({"2"}, top);
    Row({"3"});
    QStringList seen;
    for (TOrvoBaseElXTreeItem* r : ElXTreeItems<TOrvoBaseElXTreeItem>(tree))
        seen << r->GetCellText(0);
    EXPECT_EQ(seen, (QStringList{"1", "2", "3"}));

    int reads = 0;
    // The condition refuses each row, so the first MoveNext reads all three before it fails. The
    // count stays at 3 afterwards: a finished enumerator does not start again.
    TElXTreeItemsEnumerator<ui::GridRow> none(tree, [&](ui::GridRow* const&) { ++reads; return false; });
    EXPECT_FALSE(none.MoveNext());
    EXPECT_EQ(reads, 3);
    EXPECT_FALSE(none.MoveNext());
    EXPECT_EQ(reads, 3);

    int cells = 0;
    for (TElXOrvoBaseElXTreeCell* cell : ElXTreeCells(top)) {
        EXPECT_TRUE(cell->OwnStyle());
        ++cells;
    }
    EXPECT_EQ(cells, 2);
    QStringList captions;
    for (const TElXHeaderSection& s : ElXTreeSections(&tree))
        captions << s.Text();
    EXPECT_EQ(captions, (QStringList{"A", "B"}));

    // This tree has no row factory, so its row is not of the derived class, and both the typed
    // walk and GetBaseCell throw on the cast.
    ui::GridTreeControl plainTree;
    plainTree.AddColumn("A");
    plainTree.AddRow();
    EXPECT_THROW(for (TOrvoBaseElXTreeItem* r : ElXTreeItems<TOrvoBaseElXTreeItem>(plainTree)) (void)r,
                 rtl::EInvalidCast);
    EXPECT_THROW(GetBaseCell(*plainTree.TopRow(0), 0), rtl::EInvalidCast);
}

TEST_F(GridTreeCase, SetCheckBoxesClicksLikeTheUser)
{
    tree.AddColumn("Name");
    tree.AddColumn("Tick");
    ui::GridRow* on = Row({"on"});
    ui::GridRow* off = Row({"off"});
    ui::GridRow* disabled = Row({"disabled"});
    Row({"no box"});
    for (ui::GridRow* r : {on, off, disabled})
        r->Cell(1).SetHasCheckBox(true);
    on->Cell(1).SetChecked(true);
    disabled->Cell(1).SetChecked(true);
    disabled->Cell(1).SetCheckBoxEnabled(false);
    tree.SetItemFocused(off);
    off->SetSelected(true);
    QStringList clicks;
    // Each row must already have the focus when its handler runs, although off was focused at the
    // start. Afterwards off is the selected row again.
    tree.OnCellCheckBoxClick = [&](ui::GridRow* r, int) {
        EXPECT_EQ(tree.ItemFocused(), r);
        clicks << r->CellText(0);
    };
    // Mode 2 turns the states round: on becomes unchecked and off checked, with one click each.
    // The disabled box ends unchecked too but raises no click, nor does the row without a box.
    SetCheckBoxes(&tree, 1, 2);
    EXPECT_FALSE(on->Cell(1).Checked());
    EXPECT_TRUE(off->Cell(1).Checked());
    EXPECT_FALSE(disabled->Cell(1).Checked());
    EXPECT_FALSE(disabled->Cell(1).CheckBoxVisible());
    EXPECT_EQ(clicks, (QStringList{"on", "off"}));
    EXPECT_EQ(tree.Selected(), off);

    clicks.clear();
    // Mode 1 checks the boxes. The box of off is checked already from the step before, so only on
    // is clicked.
    SetCheckBoxes(&tree, 1, 1);
    EXPECT_EQ(clicks, QStringList{"on"});
    SetCheckBoxes(&tree, 1, 7);   // any other mode keeps the states
    EXPECT_TRUE(on->Cell(1).Checked());
}

TEST_F(GridTreeCase, CellClassesAndNullDates)
{
    tree.AddColumn("Date");
    tree.AddColumn("Other");
    auto* row = static_cast<TOrvoBaseElXTreeItem*>(Row({""}));
    TElXOrvoBaseElXTreeCell& cell = row->BaseCell(0);
    cell.SetEnabled(false);
    EXPECT_FALSE(cell.GetEnabled());
    EXPECT_EQ(cell.BkColor(), QColor(0xF0, 0xF0, 0xF0));
    auto* extra = new QWidget;
    // QPointer becomes null when its widget is destroyed, which is how the test sees that the cell
    // frees the old control on replacement.
    QPointer<QWidget> guard(extra);
    cell.SetExtraControl(extra);
    cell.ShowExtraControl(20);
    // The tree is never shown, so isVisible would be false in any case; isVisibleTo asks whether
    // the widget would appear along with the viewport.
    EXPECT_TRUE(extra->isVisibleTo(tree.viewport()));
    cell.HideExtraControl();
    EXPECT_FALSE(extra->isVisibleTo(tree.viewport()));
    cell.SetExtraControl(new QWidget);
    EXPECT_TRUE(guard.isNull());   // the old one is freed

    auto value = CreateNullDateTime();
    value->SetDateTime(false, rtl::FromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30))));
    using Fmt = un_ElXTreeHelperClasses::TElXTreeCellNullDateTime::Fmt;
    const struct {
        Fmt F;
        QString Text;
    } cases[] = {{Fmt::full, "2024/03/01 10:15:30"}, {Fmt::dateOnly, "2024/03/01"}, {Fmt::autoCompact, "2024/03/01 10:15:30"}};
    // With seconds present, autoCompact gives the same text as full. The midnight value further
    // down shows the short form.
    for (const auto& c : cases) {
        un_ElXTreeHelperClasses::TElXTreeCellNullDateTime shown(&row->Cell(1), c.F);
        shown.Assign(value);
        EXPECT_EQ(row->CellText(1), c.Text);
        shown.Assign(nullptr);
        EXPECT_EQ(row->CellText(1), "");
    }
    un_OrvoElXTreeUtils::TElXTreeCellNullDateTime compact(&row->Cell(0));
    value->SetDateTime(false, rtl::FromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
    compact.Assign(value);
    EXPECT_EQ(row->CellText(0), "2024/03/01");
    compact.SetIsNull(true);
    EXPECT_EQ(row->CellText(0), "");
}

TEST_F(GridTreeCase, ChildByTagAndColours)
{
    tree.AddColumn("A");
    ui::GridRow* top = Row({"t"});
    ui::GridRow* child = Row({"c"}, top);
    child->SetTag(9);
    EXPECT_EQ(FindElXTreeChildByTag(top, 9), child);
    EXPECT_EQ(FindElXTreeChildByTag(top, 1), nullptr);
    ResetElXTreeItemColors(top);
    EXPECT_FALSE(top->ParentColors());
    EXPECT_EQ(top->TextColor(), QColor(Qt::black));
    EXPECT_EQ(top->BkColor(), QColor(Qt::white));
}
