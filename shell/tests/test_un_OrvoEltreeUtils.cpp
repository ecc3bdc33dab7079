/*
 * Checks the text export, column texts, check states, moves and searches of tree items, and then
 * the classes that keep an ID string, a list of interfaces or a date on such items. The fixture's
 * tests start from a chain of three items, the later ones build their own tree. The wrapper
 * classes write through to the item: an ID goes to the tag or a column object, a description to
 * the text or a column text, a list entry to a child item. The tests therefore change one side and
 * read the other.
 */
#include "shell/trees/un_OrvoEltreeUtils.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/StringList.h"
#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

namespace {

QStringList TreeLines(ui::TreeControl& tree, bool headers, bool selectedOnly, bool indent)
{
    rtl::TStringList lines;
    ElTreeToTabbedLines(&tree, lines, headers, selectedOnly, indent);
    return lines.ToQStringList();
}

// Name | Code | City, a top item with a child and a grandchild.
struct ElTreeCase : ::testing::Test {
    ui::TreeControl tree;
    ui::TreeItem* top = nullptr;
    ui::TreeItem* child = nullptr;
    ui::TreeItem* grand = nullptr;
    void SetUp() override
    {
        tree.SetSections({"<b>Name</b>", "Code", "City"});
        top = tree.AddItem();
        top->SetText("Top");
        // Column texts start at the second section, since the item's own text fills the first.
        // "extra" would need a fourth section and therefore never reaches the export.
        top->SetColumnTexts({"1", "<i>Cape</i> Town", "extra"});
        child = tree.AddItem(top);
        child->SetText("Child");
        child->SetColumnTexts({"2"});
        grand = tree.AddItem(child);
        grand->SetText("Grand");
    }
};

} // namespace

TEST_F(ElTreeCase, TabbedLinesFollowTheVisibleSections)
{
    // Lines are not padded to the number of sections: Child has one column text and ends after it,
    // and Grand has none and ends after its own text.
    EXPECT_EQ(TreeLines(tree, true, false, false),
              (QStringList{"Name\tCode\tCity", "Top\t1\tCape Town", "Child\t2", "Grand"}));
    // Indenting puts one tab before the text for each level, so Child gets one and Grand two.
    // These tabs look the same as the field separators.
    EXPECT_EQ(TreeLines(tree, false, false, true), (QStringList{"Top\t1\tCape Town", "\tChild\t2", "\t\tGrand"}));

    tree.SetSectionVisible(0, false);
    tree.SetSectionVisible(2, false);
    child->SetHidden(true);
    // With the first section hidden its caption is left empty but its field stays, and the items
    // still write their own text there. The hidden City section drops out altogether. A hidden
    // item loses its own line only: Grand is still listed below the hidden Child.
    EXPECT_EQ(TreeLines(tree, true, false, false), (QStringList{"\tCode", "Top\t1", "Grand"}));
}

TEST_F(ElTreeCase, SelectedOnlyAndClipboard)
{
    tree.SetMultiSelect(true);
    child->SetSelected(true);
    EXPECT_EQ(TreeLines(tree, true, true, false), (QStringList{"Name\tCode\tCity", "Child\t2"}));
    CopyElTreeToClipboard(&tree, true, true, false);
    EXPECT_EQ(QApplication::clipboard()->text(), "Name\tCode\tCity\r\nChild\t2\r\n");
}

TEST_F(ElTreeCase, ColumnTextsByIndex)
{
    ui::TreeItem* item = tree.AddItem();
    item->SetColumnTexts({"a", "b"});
    // Reading past the last column text gives an empty string, whereas writing there fills the
    // gap: index 5 on a list of two adds three empty texts and then "42".
    EXPECT_EQ(GetElTreeItemColumnText(item, 5), "");
    SetElTreeItemColumnText(item, 5, 42);
    EXPECT_EQ(item->ColumnTexts(), (QStringList{"a", "b", "", "", "", "42"}));
    item->SetText("t");
    // Cell indexes count the item's own text as 0, so cell 2 is column text 1, which is "b".
    EXPECT_EQ(GetElTreeItemCellText(item, 0), "t");
    EXPECT_EQ(GetElTreeItemCellText(item, 2), "b");
    EXPECT_EQ(GetElTreeItemCellText(item, 9), "");
}

TEST_F(ElTreeCase, CheckStatePropagation)
{
    ui::TreeItem* leaf = tree.AddItem();
    UpdateElTreeParentCheckStates(leaf);
    EXPECT_EQ(leaf->CheckBoxState(), Qt::Checked);   // no children: checked

    // top has one child (child); add a second beside it.
    ui::TreeItem* second = tree.AddItem(top);
    SetElTreeItemCheckStateRecursive(top, Qt::Unchecked);
    second->SetCheckBoxState(Qt::Checked);
    child->SetCheckBoxState(Qt::PartiallyChecked);
    // One checked and one partly checked child make the parent partly checked, and its box is
    // switched to the three-state type to show it.
    UpdateElTreeParentCheckStates(top);
    EXPECT_EQ(top->CheckBoxState(), Qt::PartiallyChecked);
    EXPECT_EQ(top->GetCheckBoxType(), ui::CheckBoxType::ThreeState);

    child->SetCheckBoxState(Qt::Checked);
    // Only direct children count for an item: grand is still unchecked from the recursive call
    // above, yet top becomes checked because child and second are. The box type goes back to
    // normal as well.
    UpdateElTreeParentCheckStates(top);
    EXPECT_EQ(top->CheckBoxState(), Qt::Checked);
    EXPECT_EQ(top->GetCheckBoxType(), ui::CheckBoxType::Normal);

    // From the grandchild up: grand unchecked makes child unchecked and top grayed.
    grand->SetCheckBoxState(Qt::Unchecked);
    // The update works out the given item from its children first and then climbs. Child follows
    // grand, and top then sees one unchecked and one checked child.
    UpdateElTreeParentCheckStates(child);
    EXPECT_EQ(child->CheckBoxState(), Qt::Unchecked);
    EXPECT_EQ(top->CheckBoxState(), Qt::PartiallyChecked);

    SetElTreeItemCheckStateRecursive(top, Qt::Checked);
    EXPECT_EQ(grand->CheckBoxState(), Qt::Checked);
}

TEST_F(ElTreeCase, MoveFindAndDeselect)
{
    MoveElTreeItem(child, top);   // already its parent
    EXPECT_EQ(child->Parent(), top);
    // Grand lies below top, so this move would close a loop of parents and is refused with an
    // exception.
    EXPECT_THROW(MoveElTreeItem(top, grand), rtl::EInvalidOperation);
    // A null parent means the top level, which now holds top and grand.
    MoveElTreeItem(grand, nullptr);
    EXPECT_EQ(grand->Parent(), nullptr);
    EXPECT_EQ(tree.TopCount(), 2);

    ui::TreeControl other;
    ui::TreeItem* target = other.AddItem();
    // An item can move between trees and stays the same object, so the pointer held here is still
    // good and reports the new tree.
    MoveElTreeItem(child, target);
    EXPECT_EQ(child->Tree(), &other);
    EXPECT_EQ(child->Parent(), target);
    EXPECT_EQ(top->ChildCount(), 0);

    child->SetTag(7);
    child->SetData(99);
    child->SetColumnObject(1, 55);
    EXPECT_EQ(FindElTreeChildByTag(target, 7), child);
    EXPECT_EQ(FindElTreeChildByTag(target, 8), nullptr);
    // Column -1 searches the item's own data, and a column of 0 or more its column objects. Column
    // 4 was never given an object, so nothing is found there.
    EXPECT_EQ(FindElTreeChildByData(target, -1, 99), child);
    EXPECT_EQ(FindElTreeChildByData(target, 1, 55), child);
    EXPECT_EQ(FindElTreeChildByData(target, 4, 55), nullptr);

    other.SetItemFocused(child);
    child->SetSelected(true);
    DeselectElTreeItem(child);
    EXPECT_EQ(other.SelectedCount(), 0);
    EXPECT_EQ(GetElTreeRootItem(&other), other.invisibleRootItem());
}

TEST_F(ElTreeCase, ResetColoursMakesTheItemItsOwn)
{
    ResetElTreeItemColors(top);
    EXPECT_FALSE(top->ParentColors());
    EXPECT_EQ(top->Color(), QColor(Qt::black));
    EXPECT_EQ(top->BkColor(), QColor(Qt::white));
    EXPECT_EQ(top->RowBkColor(), QColor(Qt::white));
    EXPECT_TRUE(top->UseBkColor());
}

TEST(ElTreeItemIDString, BindsIdToTagAndTextToItem)
{
    // EXPECT_THROW looks at the type only, so the inner catch compares the message and throws
    // again; without that the outer check would see no exception.
    EXPECT_THROW(
        {
            try {
                TElTreeItemIDString::Create(nullptr, 0);
            } catch (const EOrvoException& e) {
                EXPECT_EQ(e.Message(), "ElTreeItem MUST be supplied");
                throw;
            }
        },
        EOrvoException);
    ui::TreeControl tree;
    ui::TreeItem* item = tree.AddItem();
    item->SetTag(5);
    // A weak pointer does not keep the object alive, so once the block has released s, only the
    // item's own reference can.
    std::weak_ptr<TElTreeItemIDString> weak;
    {
        auto s = TElTreeItemIDString::Create(item, 0);
        weak = s;
        EXPECT_EQ(s->getId(), -1);
        // Creating the ID string overwrites the tag of 5 with the unset ID, so a tag needed later
        // has to be read beforehand.
        EXPECT_EQ(item->Tag(), -1);
        EXPECT_EQ(ElTreeItemDataInterface(item), std::static_pointer_cast<IInterface>(s));
        s->setIdDescription(12, "twelve");
        EXPECT_EQ(item->Tag(), 12);
        EXPECT_EQ(item->Text(), "twelve");
    }
    EXPECT_FALSE(weak.expired());   // the item keeps it
    // The strong reference has to be taken before the item is deleted, because the item holds the
    // last one.
    auto s = weak.lock();
    tree.DeleteItem(item);
    s->setId(3);                    // the item is gone: nothing to write to
    EXPECT_EQ(s->getDescription(), "");
    EXPECT_EQ(s->GetElTreeItem(), nullptr);
}

TEST(ElTreeItemIDString, SubItemsAreColumnTextsAndChildrenAreSubItems)
{
    ui::TreeControl tree;
    ui::TreeItem* item = tree.AddItem();
    auto root = TElTreeItemIDString::Create<TElTreeItemIDStringWithSubItems>(item, 0);
    auto sub = root->GetSubItems();
    // A sub item added through this list lands in a column of the same item: its description
    // becomes column text 0 and its ID column object 0.
    auto added = std::dynamic_pointer_cast<IIdentityDescription>(sub->Add());
    added->setIdDescription(4, "col");
    EXPECT_EQ(item->ColumnTexts(), QStringList{"col"});
    EXPECT_EQ(item->ColumnObject(0), 4);

    auto childStr = root->AddSubItem();
    // The sub item added before went into a column, so the one from AddSubItem is the first real
    // child.
    ASSERT_EQ(item->ChildCount(), 1);
    EXPECT_EQ(childStr->GetLevel(), 1);
    EXPECT_EQ(childStr->GetParent(), std::static_pointer_cast<IIDStringWithSubItems>(root));
    EXPECT_EQ(root->GetParent(), nullptr);
    childStr->setChecked(true);
    EXPECT_TRUE(item->Child(0)->Checked());
}

TEST(ElTreeItemIDStringList, ChildrenAreTheEntries)
{
    ui::TreeControl tree;
    auto list = std::make_shared<TElTreeItemIDStringList>(&tree, true, 0);
    for (int id : {10, 20, 30}) {
        auto e = std::dynamic_pointer_cast<IIdentityDescription>(list->Add());
        e->setIdDescription(id, QString::number(id));
    }
    ASSERT_EQ(tree.TopCount(), 3);
    EXPECT_TRUE(tree.TopItem(0)->ForceButtons());
    EXPECT_EQ(tree.TopItem(1)->Tag(), 20);
    EXPECT_EQ(list->Count(), 3);

    // Stays null after the call, which shows that SelectID reports its result through the tree's
    // selection and not through this argument.
    IIdentityDescriptionPtr unused;
    list->SelectID(20, unused);
    EXPECT_EQ(unused, nullptr);
    EXPECT_EQ(list->GetSelectedID(), 20);
    EXPECT_EQ(list->GetSelectedDescription(), "20");
    list->SelectID(77, unused);   // unknown: the selection is cleared, no error
    EXPECT_EQ(tree.SelectedCount(), 0);
    EXPECT_EQ(list->GetSelectedID(), -1);
    list->SelectFirst();
    EXPECT_EQ(list->GetSelectedID(), 10);

    auto inserted = std::dynamic_pointer_cast<IIdentityDescription>(list->Insert(0));
    inserted->setIdDescription(5, "five");
    EXPECT_EQ(tree.TopItem(0)->Text(), "five");

    // A child added by other code gets an ID string on first request.
    tree.AddItem()->SetText("plain");
    // After the insert at 0 the entries are 5, 10, 20 and 30, so the plain item has index 4 and
    // index 5 is out of range. Its new ID string keeps the text and has the ID -1, as the loop
    // below reads.
    auto plain = std::dynamic_pointer_cast<IIdentityDescription>(list->Item(4));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getDescription(), "plain");
    EXPECT_THROW(list->Item(5), rtl::EListError);

    std::vector<int> ids;
    for (const IInterfacePtr& e : ListItems(list))
        ids.push_back(std::dynamic_pointer_cast<IIdentity>(e)->getId());
    EXPECT_EQ(ids, (std::vector<int>{5, 10, 20, 30, -1}));
    list->Delete(0);
    list->Clear();
    EXPECT_EQ(tree.TopCount(), 0);
}

TEST(ElTreeItemInterfacedList, EntriesLiveOnChildItems)
{
    ui::TreeControl tree;
    ui::TreeItem* parent = tree.AddItem();
    auto list = std::make_shared<TElTreeItemInterfacedList>(parent, InterfacedClassOf<TElTreeItemIDStringCheckable>());
    auto a = std::dynamic_pointer_cast<TElTreeItemIDStringCheckable>(list->Add());
    auto b = std::dynamic_pointer_cast<TElTreeItemIDStringCheckable>(list->Add());
    ASSERT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(a->GetElTreeItem(), parent->Child(0));
    b->setDescription("b");
    b->setChecked(true);
    EXPECT_EQ(parent->Child(1)->Text(), "b");
    EXPECT_TRUE(parent->Child(1)->Checked());
    EXPECT_EQ(list->Item(1), std::static_pointer_cast<IInterface>(b));

    // A second list on the same parent sees the same entries, since they are kept on the child
    // items and not in the list object.
    TElTreeItemInterfaceList inner(parent);
    EXPECT_EQ(inner.IndexOf(b), 1);
    inner.Exchange(0, 1);
    EXPECT_EQ(inner.First(), std::static_pointer_cast<IInterface>(b));
    // Remove returns the index the entry had, here 1 because the exchange moved a behind b, and -1
    // once it is gone.
    EXPECT_EQ(inner.Remove(a), 1);
    EXPECT_EQ(inner.Remove(a), -1);
    inner.SetCount(3);
    EXPECT_EQ(inner.GetCount(), 3);
    inner.SetCount(1);
    EXPECT_EQ(inner.GetCount(), 3);   // never removes
}

TEST(ElTreeItemNullDateTime, ShownTextIsCompact)
{
    ui::TreeControl tree;
    ui::TreeItem* item = tree.AddItem();
    TElTreeItemNullDateTime onText(item, 0);
    // The column number counts the item's own text as 0, so 2 writes ColumnText(1).
    TElTreeItemNullDateTime onColumn(item, 2);
    // Midnight drops the time, a time on the full minute drops the seconds, and other times are
    // shown in full.
    const struct {
        QTime Time;
        QString Text;
    } cases[] = {
        {QTime(0, 0), "2024/03/01"},
        {QTime(10, 15), "2024/03/01 10:15"},
        {QTime(10, 15, 30), "2024/03/01 10:15:30"},
    };
    for (const auto& c : cases) {
        auto src = CreateNullDateTime();
        src->SetDateTime(false, rtl::FromQDateTime(QDateTime(QDate(2024, 3, 1), c.Time)));
        onText.Assign(src);
        onColumn.Assign(src);
        EXPECT_EQ(item->Text(), c.Text);
        EXPECT_EQ(item->ColumnText(1), c.Text);
    }
    onText.Assign(nullptr);
    EXPECT_TRUE(onText.GetIsNull());
    EXPECT_EQ(item->Text(), "");
}
