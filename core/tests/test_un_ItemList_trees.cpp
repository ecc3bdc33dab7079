/*
 * Runs item lists, ID string lists and statistic lists against the platform's own tree and grid
 * tree controls. AssignTo fills a whole control or the children of one node, putting the ID in the
 * item's data. Assign reads the rows back by position, so a deleted or nested row shifts the items
 * that follow onto other entries, and the changed flags reflect the tick found at each position.
 */
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "core/types/un_Types.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"
#include <gtest/gtest.h>

namespace {

void Fill(TOrvoItemList& list, std::initializer_list<std::tuple<int, const char*, bool>> entries)
{
    for (const auto& [id, desc, selected] : entries) {
        TOrvoItem* item = list.Add();
        item->SetID(id);
        item->SetDescription(desc);
        item->SetSelected(selected);
    }
}

} // namespace

TEST(ItemListOnTrees, TreeRoundTripMarksOnlyChangedTicks)
{
    TOrvoItemList list;
    Fill(list, {{1, "one", false}, {2, "two", true}, {3, "three", false}});
    ui::TreeControl tree;
    tree.SetShowCheckboxes(true);
    list.AssignTo(tree);
    ASSERT_EQ(tree.TopCount(), 3);
    EXPECT_EQ(tree.TopItem(1)->Text(), "two");
    EXPECT_EQ(tree.TopItem(1)->Data(), 2);
    EXPECT_TRUE(tree.TopItem(1)->Checked());
    EXPECT_TRUE(tree.TopItem(0)->ShowCheckBox());

    list.Assign(tree);
    EXPECT_FALSE(list.AnyItemHasChanged());
    tree.TopItem(2)->SetChecked(true);
    // The read goes depth first, so the list sees one, nested, two, three. Position 1 turns from
    // ticked to unticked, position 2 from unticked to ticked, and "three" is appended at position
    // 3.
    tree.AddItem(tree.TopItem(0))->SetText("nested");   // items of every level count
    list.Assign(tree);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_FALSE(list.GetItem(0)->GetHasChanged());
    EXPECT_EQ(list.GetItem(1)->GetDescription(), "nested");
    EXPECT_TRUE(list.GetItem(1)->GetHasChanged());   // was "two", ticked; now unticked
    EXPECT_TRUE(list.GetItem(3)->GetHasChanged());   // appended
    EXPECT_EQ(list.GetIDsAsString(true), "2,3");
}

TEST(ItemListOnTrees, GridTreeRowsCarryTheIdInTagAndData)
{
    TOrvoItemList list;
    Fill(list, {{4, "four", true}, {9, "nine", false}});
    ui::GridTreeControl grid;
    grid.AddColumn("Name");
    grid.SetShowCheckboxes(true);
    list.AssignTo(grid);
    ASSERT_EQ(grid.TopCount(), 2);
    ui::GridRow* row = grid.TopRow(0);
    EXPECT_EQ(row->CellText(0), "four");
    // A grid row carries the ID twice, in Tag and in Data, so both have to agree.
    EXPECT_EQ(row->Tag(), 4);
    EXPECT_EQ(row->Data(), 4);
    EXPECT_TRUE(row->Checked());
    EXPECT_TRUE(row->ShowCheckBox());

    // With the first row gone, the row for ID 9 is read into the item that held ID 4. That item
    // was ticked and the row is not, which flags it; the second item has no row left and is
    // dropped.
    grid.DeleteRow(grid.TopRow(0));
    list.Assign(grid);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->GetID(), 9);
    EXPECT_TRUE(list.GetItem(0)->GetHasChanged());   // was ticked, the row is not
}

TEST(ItemListOnTrees, NodeChildrenAndIdStringsOnTrees)
{
    ui::TreeControl tree;
    ui::TreeItem* keep = tree.AddItem();
    keep->SetText("keep");
    ui::TreeItem* node = tree.AddItem();
    tree.AddItem(node)->SetText("old");

    TOrvoIDStringList ids;
    ids.Add("a", 3);
    ids.Add("b", 7);
    // Replaces the children of this node only, so "old" goes and the sibling "keep" stays.
    ids.AssignTo(*node);
    ASSERT_EQ(node->ChildCount(), 2);
    EXPECT_EQ(node->Child(1)->Text(), "b");
    EXPECT_EQ(node->Child(1)->Data(), 7);
    EXPECT_EQ(tree.TopItem(0)->Text(), "keep");

    // Filling the whole tree replaces its top items, so the code below fetches items through
    // TopItem and no longer uses keep or node.
    ids.AssignTo(tree);
    ASSERT_EQ(tree.TopCount(), 2);
    EXPECT_EQ(tree.TopItem(0)->Text(), "a");
    EXPECT_EQ(tree.TopItem(0)->Data(), 3);

    TOrvoItemList list;
    Fill(list, {{5, "five", false}});
    list.AssignTo(*tree.TopItem(1));
    ASSERT_EQ(tree.TopItem(1)->ChildCount(), 1);
    EXPECT_EQ(tree.TopItem(1)->Child(0)->Data(), 5);
}

TEST(ItemListOnTrees, StatisticAddsFourColumnTexts)
{
    TOrvoStatisticList list;
    auto* stat = static_cast<TOrvoStatistic*>(list.Add());
    stat->SetDescription("Voice");
    stat->SetLineCount(12);
    stat->SetCustomerCount(3);
    // The first argument is the null flag; false makes the date count as a value.
    stat->GetMinCDT()->SetDateTime(false, rtl::FromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 0))));
    ui::TreeControl tree;
    list.AssignTo(tree);
    ASSERT_EQ(tree.TopCount(), 1);
    EXPECT_EQ(tree.TopItem(0)->Text(), "Voice");
    // The description becomes the caption and the other values follow as column texts in a fixed
    // order. The second text is blank, and the line count (12) comes before the customer count
    // (3).
    EXPECT_EQ(tree.TopItem(0)->ColumnTexts(), (QStringList{"2024/03/01 08:00:00", "", "12", "3"}));
}
