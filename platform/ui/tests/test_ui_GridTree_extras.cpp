/*
 * Covers the grid's additions beyond plain cells: vertical joins, widgets in cells, radio rows,
 * header colours and bands, borders, wrapping, lookup by typing, HTML text and check boxes in
 * cells. Several of these are repeated on the simpler tree control, which has to follow the same
 * rules. The tests set state through the control or its rows, then read it back through the model,
 * the view or a rendered picture. User actions are imitated by writing the check state role or
 * calling the delegate, so that the event handlers run; where events are counted, the starting
 * state is set before the handler is installed.
 */
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QPointer>
#include <gtest/gtest.h>

using ui::CheckBoxType;
using ui::EditorKind;
using ui::GridRow;
using ui::GridTreeControl;

namespace {

struct ExtrasGrid : ::testing::Test {
    GridTreeControl grid;
    // Borrowed from the grid: once a row is deleted or the grid cleared, its entry here must not
    // be used any more.
    std::vector<GridRow*> rows;
    void SetUp() override
    {
        grid.AddColumn("Contract", 100, EditorKind::Text, true);
        grid.AddColumn("Lease", 100, EditorKind::Text, true);
        // The only column added without an editor kind or the editable flag; the tests put widgets
        // and check boxes in it.
        grid.AddColumn("Bill?", 80);
        for (int i = 0; i < 5; ++i) {
            GridRow* r = grid.AddRow();
            r->SetCellText(0, QStringLiteral("c%1").arg(i));
            r->SetCellText(1, QStringLiteral("l%1").arg(i));
            rows.push_back(r);
        }
        grid.resize(400, 300);
        grid.show();
    }
    // Asks the model rather than the column, because a join can withdraw editing from a single
    // cell.
    bool Editable(GridRow* r, int c) { return grid.model()->flags(grid.IndexOf(r, c)) & Qt::ItemIsEditable; }
};

// True when some pixel of the widget's picture is clearly red.
bool HasRedPixel(QWidget& w)
{
    // grab() renders the widget even when it has not been shown, so callers only need to give it a
    // size.
    const QImage img = w.grab().toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The limits leave room for blending: pure red (255, 0, 0) passes, while white fails
            // on its green of 255 and black on its red of 0.
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

} // namespace

TEST_F(ExtrasGrid, JoinedCellsCoverTheRowsBelowAndRejoinReleasesThem)
{
    // The count includes the starting cell, so 3 covers rows 0 to 2 and only rows 1 and 2 become
    // joined over.
    grid.JoinCellsDown(rows[0], 0, 3);
    EXPECT_EQ(rows[0]->Cell(0).RowSpan(), 3);
    EXPECT_FALSE(rows[0]->Cell(0).IsJoinedOver());
    for (int i : {1, 2}) {
        EXPECT_TRUE(rows[i]->Cell(0).IsJoinedOver()) << i;
        EXPECT_EQ(grid.JoinOrigin(rows[i], 0), rows[0]);
        EXPECT_FALSE(Editable(rows[i], 0)) << "a covered cell takes no edit";
        EXPECT_TRUE(Editable(rows[i], 1)) << "other columns stay as they were";
    }
    // A cell outside any join is its own origin, so callers need no special case for it.
    EXPECT_EQ(grid.JoinOrigin(rows[3], 0), rows[3]);
    EXPECT_TRUE(Editable(rows[0], 0));
    (void)grid.grab();   // paints every part of the joined cell

    // Joining the same cell over fewer rows releases the rest.
    grid.JoinCellsDown(rows[0], 0, 2);
    EXPECT_TRUE(rows[1]->Cell(0).IsJoinedOver());
    EXPECT_FALSE(rows[2]->Cell(0).IsJoinedOver());
    EXPECT_TRUE(Editable(rows[2], 0));

    // A join never runs past the last sibling.
    grid.JoinCellsDown(rows[3], 1, 10);
    // Of five rows, only row 4 follows row 3, so the requested 10 is cut down to 2.
    EXPECT_EQ(rows[3]->Cell(1).RowSpan(), 2);
    EXPECT_TRUE(rows[4]->Cell(1).IsJoinedOver());

    // Joins exist in both column 0 and column 1 at this point, so both must be released by the one
    // call.
    grid.ClearJoins();
    for (GridRow* r : rows) {
        EXPECT_FALSE(r->Cell(0).IsJoinedOver());
        EXPECT_FALSE(r->Cell(1).IsJoinedOver());
    }
}

TEST_F(ExtrasGrid, DeletingTheJoinedRowLeavesNoStaleCover)
{
    grid.JoinCellsDown(rows[1], 0, 3);   // rows 1..3
    // The deleted row held the span, so the rows it covered have to become their own origins and
    // take edits again.
    grid.DeleteRow(rows[1]);
    // Rows 2 and 3 now sit at 1 and 2; the row above them (row 0) spans nothing.
    EXPECT_EQ(grid.JoinOrigin(rows[2], 0), rows[2]);
    EXPECT_EQ(grid.JoinOrigin(rows[3], 0), rows[3]);
    EXPECT_TRUE(Editable(rows[2], 0));
    (void)grid.grab();
}

TEST_F(ExtrasGrid, CellWidgetsSurviveBatchesAndGoWithTheirRow)
{
    auto* combo = new QComboBox;
    combo->addItems({"Yes", "No", "-"});
    // The combo box is created without a parent; from here on the grid looks after it and deletes
    // it.
    grid.SetCellWidget(rows[0], 2, combo);
    EXPECT_EQ(grid.indexWidget(grid.IndexOf(rows[0], 2)), combo);
    EXPECT_EQ(grid.CellWidget(rows[0], 2), combo);
    EXPECT_EQ(rows[0]->Cell(2).Widget(), combo);

    // A batch with structural changes resets the view; the widgets come back.
    QPointer<QComboBox> inBatch;
    grid.BeginUpdate();
    GridRow* added = grid.AddRow();
    inBatch = new QComboBox;
    // The widget is attached while the batch is open, so it can only get its place in the view
    // reliably once EndUpdate has brought the new row in.
    grid.SetCellWidget(added, 2, inBatch);
    grid.EndUpdate();
    ASSERT_FALSE(combo == nullptr);
    EXPECT_EQ(grid.indexWidget(grid.IndexOf(rows[0], 2)), combo);
    ASSERT_TRUE(inBatch);
    EXPECT_EQ(grid.indexWidget(grid.IndexOf(added, 2)), inBatch.data());

    // Sorting moves the widget with its row.
    grid.AddSortSection(0, Qt::DescendingOrder, true);
    // The index is fetched again because "c0", first until now, has a new position in the
    // descending order and an old index would not follow it.
    EXPECT_EQ(grid.indexWidget(grid.IndexOf(rows[0], 2)), combo);

    // Replacing deletes the old widget; deleting the row deletes its widget.
    QPointer<QComboBox> first = combo;
    // The deletion is immediate: the guarded pointer is already null on the next line, with no
    // events processed.
    grid.SetCellWidget(rows[0], 2, new QComboBox);
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> second = grid.CellWidget(rows[0], 2);
    grid.DeleteRow(rows[0]);
    EXPECT_TRUE(second.isNull());
    // The row added in the batch is still there, so clearing the grid has to take its widget
    // along.
    grid.Clear();
    EXPECT_TRUE(inBatch.isNull());
}

TEST_F(ExtrasGrid, RadioRowsKeepOneChoicePerParent)
{
    // This drops the fixture's own rows, so the rows vector is left alone for the rest of the
    // test.
    grid.Clear();
    grid.SetShowCheckboxes(true);
    GridRow* groupA = grid.AddRow();
    GridRow* groupB = grid.AddRow();
    std::vector<GridRow*> a, b;
    for (int i = 0; i < 3; ++i) {
        a.push_back(groupA->AddChild());
        b.push_back(groupB->AddChild());
        a.back()->SetCheckBoxType(CheckBoxType::RadioButton);
        b.back()->SetCheckBoxType(CheckBoxType::RadioButton);
    }
    GridRow* plain = groupA->AddChild();   // an ordinary box among them
    // Set before OnItemChecked is installed, so this starting state leaves nothing in the event
    // list.
    plain->SetChecked(true);
    a[0]->SetChecked(true);
    b[0]->SetChecked(true);
    EXPECT_EQ(a[0]->GetCheckBoxType(), CheckBoxType::RadioButton);
    // A radio button is either on or off, so the model must not offer the partly checked state.
    EXPECT_FALSE(grid.model()->flags(grid.IndexOf(a[0], 0)) & Qt::ItemIsUserTristate);
    std::vector<GridRow*> events;
    grid.OnItemChecked = [&](GridRow* r) { events.push_back(r); };
    // Writes the check state role through the model, as a delegate does on a click; the state
    // passed is the one the click asks for.
    auto click = [&](GridRow* r, Qt::CheckState s) { grid.model()->setData(grid.IndexOf(r, 0), int(s), Qt::CheckStateRole); };

    click(a[2], Qt::Checked);
    EXPECT_FALSE(a[0]->Checked());
    EXPECT_TRUE(a[2]->Checked());
    EXPECT_TRUE(plain->Checked());
    EXPECT_TRUE(b[0]->Checked()) << "another parent's group is untouched";
    // Clicking the chosen one again does not clear it.
    click(a[2], Qt::Unchecked);
    EXPECT_TRUE(a[2]->Checked());
    // Two clicks give one event: a[0] is cleared without being reported, and the attempt to
    // uncheck a[2] changes nothing and so reports nothing.
    EXPECT_EQ(events, std::vector<GridRow*>{a[2]});
    // The radio rows are children, so their parents have to be open for the grab to paint them.
    grid.FullExpand();
    (void)grid.grab();
}

TEST_F(ExtrasGrid, HeaderColoursBordersWrapAndLookup)
{
    grid.SetColumnHeaderColor(0, Qt::white);
    EXPECT_EQ(grid.ColumnHeaderColor(0), QColor(Qt::white));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_FALSE(grid.model()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
    // An invalid colour removes the setting, and the model then answers with an empty value so
    // that the header falls back to its normal look.
    grid.SetColumnHeaderColor(0, QColor());
    EXPECT_FALSE(grid.model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());

    rows[1]->Cell(1).SetBorders(Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    // Setting borders gives the cell a style of its own; the same column in the next row stays
    // without borders.
    EXPECT_TRUE(rows[1]->Cell(1).OwnStyle());
    EXPECT_EQ(rows[1]->Cell(1).Borders(), Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    EXPECT_EQ(rows[2]->Cell(1).Borders(), Qt::Edges());

    grid.SetWordWrap(true);
    EXPECT_TRUE(grid.WordWrap());
    // With uniform heights QTreeView gives every row the same height, so wrapping needs that
    // shortcut off.
    EXPECT_FALSE(grid.uniformRowHeights());

    // Typing finds the row by the focused column; switched off, typing does nothing.
    rows[3]->SetCellText(1, QStringLiteral("zulu"));
    grid.SetItemFocused(rows[0], 1);
    grid.keyboardSearch(QStringLiteral("zu"));
    EXPECT_EQ(grid.ItemFocused(), rows[3]);
    // The focus goes back to row 0 first; left on row 3, a search that still worked would look the
    // same as one that did nothing.
    grid.SetItemFocused(rows[0], 1);
    grid.SetColumnLookup(false);
    grid.keyboardSearch(QStringLiteral("zu"));
    EXPECT_EQ(grid.ItemFocused(), rows[0]);
}

TEST(HtmlItems, MarkedRowsAndItemsDrawTheirMarkup)
{
    // The marker is matched without regard to case but has to be the very first thing in the text:
    // a single leading space makes it plain.
    EXPECT_TRUE(ui::IsHtmlText(QStringLiteral("<HTML><b>x</b>")));
    EXPECT_FALSE(ui::IsHtmlText(QStringLiteral(" <html>x")));

    // Red appears only if the markup is interpreted; shown as text, "#ff0000" is just characters
    // in the normal text colour.
    const QString red = QStringLiteral("<html><span style=\"background-color:#ff0000\">MMMMMMMM</span>");
    GridTreeControl grid;
    grid.AddColumn("Date", 200);
    GridRow* row = grid.AddRow();
    row->SetCellText(0, red);
    grid.resize(260, 120);
    EXPECT_FALSE(HasRedPixel(grid)) << "unmarked rows show the markup as text";
    row->SetIsHtml(true);
    EXPECT_TRUE(HasRedPixel(grid));

    ui::TreeControl tree;
    tree.AddSection("Day", 200);
    ui::TreeItem* item = tree.AddItem();
    item->SetText(red);
    tree.resize(260, 120);
    EXPECT_FALSE(HasRedPixel(tree));
    item->SetIsHtml(true);
    EXPECT_TRUE(HasRedPixel(tree));
}

TEST(TreeRadioAndSections, RadioItemsAndSectionColours)
{
    ui::TreeControl tree;
    tree.SetShowCheckboxes(true);
    ui::TreeItem* group = tree.AddItem();
    ui::TreeItem* none = tree.AddItem(group);
    ui::TreeItem* one = tree.AddItem(group);
    ui::TreeItem* other = tree.AddItem();   // top level: another group
    for (ui::TreeItem* i : {none, one, other})
        i->SetCheckBoxType(CheckBoxType::RadioButton);
    none->SetChecked(true);
    other->SetChecked(true);
    int events = 0;
    tree.OnItemChecked = [&](ui::TreeItem*) { ++events; };
    // Goes through the item's check state role, as a click does, so the radio rule and the event
    // are both exercised.
    one->setData(0, Qt::CheckStateRole, int(Qt::Checked));
    EXPECT_TRUE(one->Checked());
    EXPECT_FALSE(none->Checked());
    EXPECT_TRUE(other->Checked());
    one->setData(0, Qt::CheckStateRole, int(Qt::Unchecked));
    EXPECT_TRUE(one->Checked());
    // Only choosing one counts: clearing none is silent, and the request to uncheck the chosen
    // item is ignored.
    EXPECT_EQ(events, 1);
    group->SetExpanded(true);
    tree.resize(200, 120);
    (void)tree.grab();

    tree.AddSection("A");
    tree.AddSection("B");
    tree.SetSectionColor(1, Qt::white);
    EXPECT_EQ(tree.SectionColor(1), QColor(Qt::white));
    EXPECT_FALSE(tree.SectionColor(0).isValid());
    tree.SetSectionColor(1, QColor());
    EXPECT_FALSE(tree.SectionColor(1).isValid());
}

TEST(HeaderBands, ABandLineAboveTheSectionsOfBothControls)
{
    GridTreeControl grid;
    for (const char* c : {"", "Fixed Line", "Mobile", "All", "CUG"})
        grid.AddColumn(c, 70);
    grid.AddRow()->SetCellText(0, QStringLiteral("Vosk Qel"));
    grid.resize(400, 150);
    grid.show();
    // The height without bands is the yardstick: with bands the header must be twice as tall, and
    // with an empty list exactly this tall again.
    const int plain = grid.header()->sizeHint().height();
    // A band is a caption with its first and last column, both included, so column 2 belongs to
    // the first band and column 0 to none.
    grid.SetHeaderBands({{QStringLiteral("Outbound Traffic"), 1, 2}, {QStringLiteral("Inbound Traffic"), 3, 4}});
    ASSERT_EQ(grid.HeaderBands().size(), 2u);
    auto* header = qobject_cast<ui::BandedHeaderView*>(grid.header());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->sizeHint().height(), 2 * plain);
    EXPECT_EQ(header->BandOf(2)->Caption, QStringLiteral("Outbound Traffic"));
    EXPECT_EQ(header->BandOf(0), nullptr);
    (void)grid.grab();
    grid.SetHeaderBands({});
    EXPECT_EQ(header->sizeHint().height(), plain);

    ui::TreeControl tree;
    tree.SetSections({"Service", "Mon", "Tue"});
    tree.SetHeaderBands({{QStringLiteral("Excpected usage / day of week"), 1, 2}});
    EXPECT_EQ(tree.HeaderBands().front().LastColumn, 2);
    tree.resize(300, 100);
    (void)tree.grab();
}

TEST_F(ExtrasGrid, ACheckBoxAloneInACentredCellIsHitInTheMiddle)
{
    ui::GridCell& cell = rows[1]->Cell(2);
    cell.SetHasCheckBox(true);
    cell.SetAlignment(Qt::AlignCenter);
    int clicks = 0;
    grid.OnCellCheckBoxClick = [&](GridRow*, int) { ++clicks; };
    const QModelIndex index = grid.IndexOf(rows[1], 2);
    // The delegate is called directly, so the option has to carry what a view would supply, above
    // all the cell's rectangle, from which the box position follows.
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.rect = grid.visualRect(index);
    option.widget = &grid;
    auto release = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        return grid.itemDelegate()->editorEvent(&e, grid.model(), option, index);
    };
    // The column is 80 wide, so a point 2 pixels from its left edge is well clear of a centred
    // box. The delegate reports the release as not handled.
    EXPECT_FALSE(release(option.rect.topLeft() + QPoint(2, option.rect.height() / 2)));
    EXPECT_EQ(clicks, 0) << "the left edge is not the box";
    EXPECT_TRUE(release(option.rect.center()));
    EXPECT_EQ(clicks, 1);
    // The release has to change the cell's state as well as raise the click event.
    EXPECT_TRUE(cell.Checked());
    (void)grid.grab();
}

TEST_F(ExtrasGrid, JoiningACoveredCellEndsTheJoinAboveIt)
{
    grid.JoinCellsDown(rows[0], 0, 4);
    // Row 2 is covered by the join over rows 0 to 3. Starting a new one there cuts the upper join
    // to rows 0 and 1, while the new one takes rows 2 and 3 and row 4 stays free.
    grid.JoinCellsDown(rows[2], 0, 2);
    EXPECT_EQ(rows[0]->Cell(0).RowSpan(), 2);
    EXPECT_EQ(grid.JoinOrigin(rows[1], 0), rows[0]);
    EXPECT_EQ(grid.JoinOrigin(rows[2], 0), rows[2]);
    EXPECT_EQ(grid.JoinOrigin(rows[3], 0), rows[2]);
    EXPECT_EQ(grid.JoinOrigin(rows[4], 0), rows[4]);
}
