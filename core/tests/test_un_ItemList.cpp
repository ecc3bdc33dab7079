/*
 * Runs the item list against tree widgets, string lists, single tree nodes and other lists.
 * AssignTo writes items out, with the ID of each row stored under OrvoIDRole; Assign reads them
 * back by position. During that read an item counts as changed when its tick differs from the one
 * held at the same position, or when it had to be added. A colour item and a two-column map, both
 * defined here, cover lists of a derived item class and named sub-items.
 */
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_ItemList.h"
#include "platform/rtl/StringList.h"
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class TTestColourItem : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    QString Colour;
    // Copies the common part through the base, then the colour if the source is a colour item too.
    // With a plain TOrvoItem as source the cast gives null and Colour keeps its old value.
    void Assign(const TOrvoItem& Source) override
    {
        TOrvoItem::Assign(Source);
        if (auto* c = dynamic_cast<const TTestColourItem*>(&Source))
            Colour = c->Colour;
    }
};

// Registers two named columns.
class TTestColumnsMap : public TOrvoItemListViewMap {
public:
    static TTestColumnsMap& GetInstance() { return InstanceOf<TTestColumnsMap>(); }
    void ResetSubItemIndexes() override
    {
        TOrvoItemListViewMap::ResetSubItemIndexes();
        // Entries are written as "name=index", and GetSubItemIndex looks them up by name:
        // "Count=1" makes "Count" return 1.
        GetSubItemIndexes().Add("Supplier=0");
        GetSubItemIndexes().Add("Count=1");
    }
};

void Fill(TOrvoItemList& list, std::initializer_list<std::pair<int, bool>> entries)
{
    for (auto [id, selected] : entries) {
        TOrvoItem* item = list.Add();
        item->SetID(id);
        item->SetDescription(QString("item %1").arg(id));
        item->SetSelected(selected);
    }
}

QTreeWidgetItem* Row(QTreeWidget& view, int i)
{
    return view.topLevelItem(i);
}

TEST(ItemList, ListViewRoundTripMarksOnlyChangedTicks)
{
    TOrvoItemList list;
    Fill(list, {{1, false}, {2, true}, {3, false}});
    QTreeWidget view;
    list.AssignTo(view);
    ASSERT_EQ(view.topLevelItemCount(), 3);
    EXPECT_EQ(Row(view, 1)->text(0), "item 2");
    EXPECT_EQ(Row(view, 1)->data(0, OrvoIDRole).toInt(), 2);
    EXPECT_EQ(Row(view, 1)->checkState(0), Qt::Checked);
    EXPECT_EQ(Row(view, 0)->checkState(0), Qt::Unchecked);

    // The rows still carry the ticks just written, so reading them back finds no difference and
    // flags nothing.
    list.Assign(view);
    EXPECT_FALSE(list.AnyItemHasChanged());

    Row(view, 2)->setCheckState(0, Qt::Checked); // the user ticks one more
    // Only the third row differs from its item (false became true), so only that item is flagged.
    // Items 2 and 3 are now ticked, hence "2,3".
    list.Assign(view);
    EXPECT_TRUE(list.AnyItemHasChanged());
    EXPECT_FALSE(list.GetItem(0)->GetHasChanged());
    EXPECT_FALSE(list.GetItem(1)->GetHasChanged());
    EXPECT_TRUE(list.GetItem(2)->GetHasChanged());
    EXPECT_TRUE(list.GetItem(2)->GetSelected());
    EXPECT_EQ(list.GetIDsAsString(true), "2,3");
}

TEST(ItemList, ReadingLongerAndShorterListViews)
{
    QTreeWidget five;
    TOrvoItemList source;
    Fill(source, {{1, false}, {2, false}, {3, false}, {4, true}, {5, false}});
    source.AssignTo(five);

    TOrvoItemList list;
    Fill(list, {{1, false}, {2, false}, {3, false}});
    // Rows 0 to 2 meet existing items with equal ticks and stay unflagged. Rows 3 and 4 have no
    // item yet, so items are appended and flagged, whether ticked (ID 4) or not (ID 5).
    list.Assign(five);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_FALSE(list.GetItem(2)->GetHasChanged());
    EXPECT_TRUE(list.GetItem(3)->GetHasChanged());
    EXPECT_TRUE(list.GetItem(4)->GetHasChanged());
    EXPECT_EQ(list.GetItem(4)->GetID(), 5);

    QTreeWidget two;
    TOrvoItemList shortSource;
    Fill(shortSource, {{1, false}, {2, false}});
    shortSource.AssignTo(two);
    TOrvoItemList three;
    Fill(three, {{1, false}, {2, false}, {3, false}});
    // The view has two rows, so the third item is dropped: the list ends up as long as the view.
    three.Assign(two);
    EXPECT_EQ(three.Count(), 2);
    EXPECT_EQ(three.GetIDsAsString(false), "1,2");
}

TEST(ItemList, IDsAsString)
{
    TOrvoItemList list;
    Fill(list, {{4, false}, {9, false}});
    // Passing true limits the result to selected items. None is selected here, which gives an
    // empty text and no error.
    EXPECT_EQ(list.GetIDsAsString(true), "");
    EXPECT_EQ(list.GetIDsAsString(false), "4,9");
    // IndexOf searches by ID and returns a position: ID 9 sits at index 1, and an ID not in the
    // list gives -1.
    EXPECT_EQ(list.IndexOf(9), 1);
    EXPECT_EQ(list.IndexOf(5), -1);
}

// The two calls raise different exception classes: GetItem an rtl::EListError, Delete an
// EOrvoListError whose text also names the list class. Handlers for one should not be assumed to
// see the other's message.
TEST(ItemList, IndexErrors)
{
    TOrvoItemList list;
    Fill(list, {{1, false}});
    try {
        list.GetItem(1);
        FAIL();
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds: 1");
        EXPECT_EQ(e.ClassName(), "EListError");
    }
    try {
        list.Delete(-1);
        FAIL();
    } catch (const EOrvoListError& e) {
        EXPECT_EQ(e.Message(), "List class TOrvoItemList index out of bounds: -1");
    }
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ItemList, MismatchedItemClasses)
{
    TOrvoItemList plain;
    Fill(plain, {{1, false}});
    // The list is told which item class to create, so its Add() yields colour items instead of
    // plain ones.
    TOrvoItemList colours(TOrvoItemClass::Of<TTestColourItem>());
    try {
        colours.Add(plain);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "mismatched System.Types in TOrvoItemList.Add(TOrvoItemList)");
    }
    // The classes are compared before anything is appended, so a refused Add leaves the target
    // empty.
    EXPECT_EQ(colours.Count(), 0);
    try {
        colours.Assign(plain);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "cannot assign a TOrvoItemList containing TOrvoItems to a TOrvoItemList "
                               "containing TTestColourItems");
    }
}

TEST(ItemList, TypedEntriesAndEnumerators)
{
    TOrvoItemList a(TOrvoItemClass::Of<TTestColourItem>());
    for (int i = 1; i <= 4; ++i) {
        // The cast is valid only because the list was built with TTestColourItem as its item
        // class.
        auto* item = static_cast<TTestColourItem*>(a.Add());
        item->SetID(i);
        item->Colour = i % 2 ? "red" : "blue";
        item->SetSelected(i > 2);
    }
    TOrvoItemList b(TOrvoItemClass::Of<TTestColourItem>());
    b.Add(a);
    ASSERT_EQ(b.Count(), 4);
    EXPECT_EQ(static_cast<TTestColourItem*>(b.GetItem(2))->Colour, "red");
    // Adding a list copies its entries: the colour matches, but the objects are different ones.
    EXPECT_NE(b.GetItem(2), a.GetItem(2));
    // Entries appended during the call must not be copied in their turn, or the count would pass
    // 8.
    b.Add(b); // onto itself: doubled once
    EXPECT_EQ(b.Count(), 8);

    std::vector<int> blue;
    // The enumerator casts to the item type and skips entries the predicate rejects. Even numbers
    // were made blue above, so 2 and 4 remain.
    TOrvoItemList::TEnumerator<TTestColourItem> e(a, [](TTestColourItem* i) { return i->Colour == "blue"; });
    for (TTestColourItem* item : e)
        blue.push_back(item->GetID());
    EXPECT_EQ(blue, (std::vector<int>{2, 4}));

    std::vector<int> all;
    for (TOrvoItem* item : a)
        all.push_back(item->GetID());
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4}));

    TOrvoItemList empty;
    auto en = empty.GetEnumerator();
    // An enumerator starts in front of the first item, so MoveNext has to be called before an item
    // is taken; on an empty list the first call already returns false.
    EXPECT_FALSE(en.MoveNext());
}

TEST(ItemList, AssignBetweenListsReusesEntries)
{
    TOrvoItemList src;
    Fill(src, {{1, true}, {2, false}});
    TOrvoItemList dst;
    Fill(dst, {{7, true}, {8, true}, {9, true}});
    TOrvoItem* first = dst.GetItem(0);
    // Entries are overwritten by position and the surplus third one is removed. The first keeps
    // its object and is not flagged even though its ID goes from 7 to 1, because the tick is true
    // on both sides. The second goes from ticked to unticked and is flagged.
    dst.Assign(src);
    ASSERT_EQ(dst.Count(), 2);
    EXPECT_EQ(dst.GetItem(0), first);
    EXPECT_EQ(first->GetID(), 1);
    EXPECT_FALSE(first->GetHasChanged());
    EXPECT_TRUE(dst.GetItem(1)->GetHasChanged());
    EXPECT_FALSE(dst.GetItem(1)->GetSelected());
}

TEST(ItemList, StringsAndTreeNode)
{
    TOrvoItemList list;
    Fill(list, {{1, false}, {2, false}});
    rtl::TStringList strings;
    strings.Add("old");
    // Existing strings are replaced, not appended to, so "old" disappears.
    list.AssignTo(strings);
    EXPECT_EQ(strings.ToQStringList(), (QStringList{"item 1", "item 2"}));

    QTreeWidget tree;
    // Items built with a tree or another item as parent are owned by it, so none of them is
    // deleted here.
    auto* other = new QTreeWidgetItem(&tree, QStringList{"other"});
    auto* node = new QTreeWidgetItem(&tree, QStringList{"node"});
    new QTreeWidgetItem(node, QStringList{"old"});
    // Only the children of this node are replaced; its sibling gets none.
    list.AssignTo(*node);
    ASSERT_EQ(node->childCount(), 2);
    EXPECT_EQ(node->child(1)->text(0), "item 2");
    EXPECT_EQ(node->child(1)->data(0, OrvoIDRole).toInt(), 2);
    EXPECT_EQ(other->childCount(), 0);
}

TEST(ItemList, MapColumns)
{
    auto& map = TTestColumnsMap::GetInstance();
    EXPECT_EQ(&map, &TTestColumnsMap::GetInstance());
    EXPECT_EQ(map.GetSubItemIndex("Count"), 1);
    try {
        // An unknown column name raises an exception instead of returning a marker such as -1.
        map.GetSubItemIndex("Colour");
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "Invalid sub-item id: Colour");
    }
    QTreeWidget view;
    QTreeWidgetItem* row = map.Add(view);
    EXPECT_EQ(row->columnCount(), 3); // caption and two sub-items
    map.SetID(*row, 12);
    EXPECT_EQ(map.GetID(*row), 12);
    // The base map is a separate instance, so columns registered by the derived map do not show up
    // in it.
    EXPECT_TRUE(TOrvoItemListViewMap::GetInstance().GetSubItemIndexes().IsEmpty());
}

} // namespace
