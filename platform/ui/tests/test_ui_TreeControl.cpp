/*
 * Checks ui::TreeControl and its items through their public calls, the tree's Qt model and its
 * header's signals, and two text helpers at the end. The CheckTree fixture gives each of its tests
 * a fresh tree and keeps two ways of changing a box apart: UserTick writes the check role as the
 * view does, which spreads through the branch and raises OnItemChecked, while SetCheckBoxState
 * changes the state from code and raises nothing. The other tests build their own tree and install
 * lambdas as hooks, to record what the tree reports or to steer what it does.
 */
#include "platform/ui/ui_TreeControl.h"
#include <gtest/gtest.h>

using ui::TreeControl;
using ui::TreeItem;

namespace {

// A parent with three children, check boxes shown and propagation on.
struct CheckTree : ::testing::Test {
    TreeControl tree;
    TreeItem* parent = nullptr;
    TreeItem* kids[3] = {};
    int checkedEvents = 0;
    void SetUp() override
    {
        tree.SetShowCheckboxes(true);
        tree.SetCheckPropagation(true);
        tree.OnItemChecked = [this](TreeItem*) { ++checkedEvents; };
        parent = tree.AddItem();
        // The loop variable refers to the array slot itself, so the new child's pointer lands in
        // kids; a copy would leave the slots null.
        for (auto*& k : kids)
            k = tree.AddItem(parent);
    }
    // What a click on the box does: the view writes the new state.
    static void UserTick(TreeItem* item, Qt::CheckState s) { item->setData(0, Qt::CheckStateRole, int(s)); }
};

} // namespace

TEST_F(CheckTree, ChildTicksMakeParentPartialThenFull)
{
    UserTick(kids[0], Qt::Checked);
    EXPECT_EQ(parent->CheckBoxState(), Qt::PartiallyChecked);
    // The box type follows the state: ThreeState while the children differ, Normal again once they
    // agree.
    EXPECT_EQ(parent->GetCheckBoxType(), ui::CheckBoxType::ThreeState);
    UserTick(kids[1], Qt::Checked);
    UserTick(kids[2], Qt::Checked);
    EXPECT_EQ(parent->CheckBoxState(), Qt::Checked);
    EXPECT_EQ(parent->GetCheckBoxType(), ui::CheckBoxType::Normal);
    // Three ticks give three events: the parent's own changes, to partial and then to checked, are
    // not reported.
    EXPECT_EQ(checkedEvents, 3);
    // The state read through the model, which is what a view paints, must agree with
    // CheckBoxState.
    EXPECT_EQ(tree.model()->data(tree.indexFromItem(parent), Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

TEST_F(CheckTree, ParentTickSetsWholeBranch)
{
    // A second level below the parent shows that a tick travels further than to the direct
    // children, both down and up.
    TreeItem* grandChild = tree.AddItem(kids[1]);
    UserTick(parent, Qt::Checked);
    for (TreeItem* k : kids)
        EXPECT_TRUE(k->Checked());
    EXPECT_TRUE(grandChild->Checked());
    UserTick(grandChild, Qt::Unchecked);
    EXPECT_EQ(kids[1]->CheckBoxState(), Qt::Unchecked);     // its only child is unchecked
    // The change climbs two levels: kids[1] is now unchecked while kids[0] and kids[2] are still
    // checked, so the parent is mixed.
    EXPECT_EQ(parent->CheckBoxState(), Qt::PartiallyChecked);
    UserTick(parent, Qt::Unchecked);
    EXPECT_FALSE(grandChild->Checked());
}

TEST_F(CheckTree, ParentStateRules)
{
    // The fields a, b and c are the states of kids[0], kids[1] and kids[2]. A partial child makes
    // the parent partial whatever its siblings are.
    struct Case { Qt::CheckState a, b, c, expected; };
    const Case cases[] = {
        {Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked},
        {Qt::Unchecked, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked},
        {Qt::Checked, Qt::PartiallyChecked, Qt::Checked, Qt::PartiallyChecked},
        {Qt::Unchecked, Qt::PartiallyChecked, Qt::Unchecked, Qt::PartiallyChecked},
        {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked},
    };
    // The cases share one tree; each sets all three children anew, so nothing carries over from
    // the case before.
    for (const Case& c : cases) {
        kids[0]->SetCheckBoxState(c.a);
        kids[1]->SetCheckBoxState(c.b);
        kids[2]->SetCheckBoxState(c.c);
        TreeControl::UpdateParentCheckStates(parent);
        // A failure prints the three states as Qt's numbers, 0 unchecked, 1 partial, 2 checked:
        // the third case would show 212.
        EXPECT_EQ(parent->CheckBoxState(), c.expected) << int(c.a) << int(c.b) << int(c.c);
    }
    TreeItem* leaf = tree.AddItem();
    // With no children there is none that is unchecked or partial, so the item comes out checked.
    TreeControl::UpdateParentCheckStates(leaf);
    EXPECT_TRUE(leaf->Checked());
    EXPECT_EQ(checkedEvents, 0);   // programmatic changes raise no event
}

TEST(TreeControl, CheckBoxesOnlyWhileTreeShowsThem)
{
    TreeControl tree;
    TreeItem* a = tree.AddItem();
    // The state can be set while no boxes are shown. The role then yields an invalid QVariant,
    // which tells Qt's views to draw no box, and the stored state appears once the tree shows
    // boxes.
    a->SetChecked(true);
    EXPECT_FALSE(a->data(0, Qt::CheckStateRole).isValid());
    tree.SetShowCheckboxes(true);
    EXPECT_EQ(a->data(0, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // An item can opt out on its own although the tree shows boxes.
    a->SetShowCheckBox(false);
    EXPECT_FALSE(a->data(0, Qt::CheckStateRole).isValid());
}

TEST(TreeControl, ItemsByTagDataAndColumnTexts)
{
    TreeControl tree;
    tree.SetSections({"Name", "A", "B"});
    int payload = 0;
    TreeItem* top = tree.AddItem();
    TreeItem* a = tree.AddItem(top);
    TreeItem* b = tree.AddItem(top);
    a->SetTag(7);
    b->SetDataPointer(&payload);
    // The first added column text belongs to column 1, because column 0 is the item's own text; 99
    // is the number stored beside it.
    b->AddColumnText("x", 99);
    EXPECT_EQ(tree.FindChildByTag(top, 7), a);
    EXPECT_EQ(tree.FindChildByTag(top, 8), nullptr);
    // Index -1 searches the item's own data pointer, 0 and up the data beside the column texts; an
    // index past the last text finds nothing.
    EXPECT_EQ(tree.FindChildByData(top, -1, reinterpret_cast<qintptr>(&payload)), b);
    EXPECT_EQ(tree.FindChildByData(top, 0, 99), b);
    EXPECT_EQ(tree.FindChildByData(top, 3, 99), nullptr);
    EXPECT_EQ(b->DataPointer<int>(), &payload);

    a->SetText("main");
    a->SetColumnTexts({"c1", "c2"});
    EXPECT_EQ(a->ColumnText(5), QString());
    // Reading past the end gives an empty string and adds nothing, but writing there extends the
    // list: index 5 makes six texts.
    a->SetColumnText(5, "v");
    EXPECT_EQ(a->ColumnTextCount(), 6);
    EXPECT_EQ(a->CellText(0), "main");
    // Cell numbers are one ahead of column text indexes, so cell 2 is the column text at index 1.
    EXPECT_EQ(a->CellText(2), "c2");
    EXPECT_EQ(a->data(1, Qt::DisplayRole).toString(), "c1");
    EXPECT_EQ(a->Level(), 1);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(a->Parent(), top);
    EXPECT_EQ(top->Parent(), nullptr);

    auto obj = std::make_shared<int>(5);
    a->SetDataInterface(obj);
    EXPECT_EQ(*a->DataInterfaceAs<int>(), 5);
    EXPECT_EQ(obj.use_count(), 2);   // the item keeps it alive
    std::vector<TreeItem*> deleted;
    tree.OnItemDeletion = [&](TreeItem* t) { deleted.push_back(t); };
    tree.DeleteItem(top);
    // The hook reports the deleted parent before its children. The collected pointers are only
    // compared, as their items are gone by now.
    EXPECT_EQ(deleted, (std::vector<TreeItem*>{top, a, b}));
    EXPECT_EQ(obj.use_count(), 1);
    EXPECT_EQ(tree.ItemCount(), 0);
}

TEST(TreeControl, SortsByListAndCompareHook)
{
    TreeControl tree;
    tree.SetSections({"Name", "Qty"});
    const char* names[] = {"b", "a", "c", "a"};
    const char* qty[] = {"10", "9", "1", "2"};
    // The tag records the order of insertion, so the digits that order() returns show where each
    // row went.
    for (int i = 0; i < 4; ++i) {
        TreeItem* t = tree.AddItem();
        t->SetText(names[i]);
        t->AddColumnText(qty[i]);
        t->SetTag(i);
    }
    auto order = [&] {
        QString s;
        for (TreeItem* t : tree.AllItems())
            s += QString::number(t->Tag());
        return s;
    };
    tree.AddSortSection(1, Qt::AscendingOrder, true);   // numbers, not text
    // The quantities 1, 2, 9, 10 belong to tags 2, 3, 1, 0. Sorted as text, 10 would come before 2
    // and give 2031.
    EXPECT_EQ(order(), "2310");
    tree.ClearSortList();
    tree.AddSortSection(0, Qt::AscendingOrder, false);
    tree.AddSortSection(1, Qt::DescendingOrder, true);
    // The second section decides only among equal names: the two "a" rows have 9 (tag 1) and 2
    // (tag 3), so descending puts tag 1 first.
    EXPECT_EQ(order(), "1302");

    int calls = 0;
    tree.OnCompareItems = [&](const TreeItem* a, const TreeItem* b, int) {
        ++calls;
        // The sign gives the order as in any three-way compare; this one puts higher tags first,
        // which neither column would do.
        return b->Tag() - a->Tag();
    };
    tree.ClearSortList();
    tree.AddSortSection(0, Qt::AscendingOrder, true);
    EXPECT_EQ(order(), "3210");
    EXPECT_GT(calls, 0);

    tree.OnCompareItems = nullptr;
    tree.SetSortMode(ui::HeaderSortMode::Click);
    emit tree.header()->sectionClicked(1);
    EXPECT_EQ(order(), "2310");
    emit tree.header()->sectionClicked(1);   // again: reversed
    // The second click on the same section turns the order round: 10, 9, 2, 1.
    EXPECT_EQ(order(), "0132");
}

TEST(TreeControl, HiddenSectionsAndItemsAndSelection)
{
    TreeControl tree;
    tree.SetSections({"A", "B", "C"});
    tree.SetSectionVisible(1, false);
    EXPECT_FALSE(tree.SectionVisible(1));
    EXPECT_TRUE(tree.isColumnHidden(1));
    TreeItem* a = tree.AddItem();
    TreeItem* b = tree.AddItem();
    TreeItem* c = tree.AddItem(a);
    b->SetHidden(true);
    // Row 1 of the root is b; c is a's child and does not count among the top rows.
    EXPECT_TRUE(tree.isRowHidden(1, QModelIndex()));
    tree.SetMultiSelect(true);
    // Selected child first, so that the expected order a, c cannot come from the order of
    // selecting.
    c->SetSelected(true);
    a->SetSelected(true);
    EXPECT_EQ(tree.SelectedItems(), (std::vector<TreeItem*>{a, c}));   // tree order
    tree.SetItemFocused(c);
    EXPECT_EQ(tree.Selected(), c);
    tree.FullExpand();
    EXPECT_TRUE(a->Expanded());
    tree.FullCollapse();
    EXPECT_FALSE(a->Expanded());
}

TEST(TreeControl, ExpandingHookLoadsChildrenOrRefuses)
{
    TreeControl tree;
    TreeItem* lazy = tree.AddItem();
    lazy->SetForceButtons(true);
    bool allow = true;
    tree.OnItemExpanding = [&](TreeItem* item, bool& ok) {
        ok = allow;
        // The forced button doubles as the mark for "not loaded yet"; clearing it after loading
        // keeps a later expansion from adding the child again.
        if (allow && item->ForceButtons()) {
            tree.AddItem(item)->SetText("loaded");
            item->SetForceButtons(false);
        }
    };
    allow = false;
    lazy->SetExpanded(true);
    // A refusal through ok leaves the item collapsed, and the hook has loaded nothing.
    EXPECT_FALSE(lazy->Expanded());
    allow = true;
    lazy->SetExpanded(true);
    EXPECT_TRUE(lazy->Expanded());
    // ASSERT ends the test here on a wrong count, since the next line uses the child's pointer.
    ASSERT_EQ(lazy->ChildCount(), 1);
    EXPECT_EQ(lazy->Child(0)->Text(), "loaded");
}

TEST(TreeControl, InPlaceEditValidation)
{
    TreeControl tree;
    tree.SetEditable(true);
    TreeItem* a = tree.AddItem();
    a->SetText("old");
    EXPECT_TRUE(a->flags() & Qt::ItemIsEditable);
    tree.OnInplaceEditorValidate = [](TreeItem*, int, QString& text, bool& accept) { accept = text != "bad"; };
    int changes = 0;
    // Installed after the first SetText, so only the edits below are counted.
    tree.OnItemChange = [&](TreeItem*, int) { ++changes; };
    // Writing the edit role through the model is how a Qt delegate commits its editor, so this
    // passes the validator; a refused text changes nothing and raises no OnItemChange.
    tree.model()->setData(tree.indexFromItem(a), "bad", Qt::EditRole);
    EXPECT_EQ(a->Text(), "old");
    tree.model()->setData(tree.indexFromItem(a), "new", Qt::EditRole);
    EXPECT_EQ(a->Text(), "new");
    EXPECT_EQ(changes, 1);
}

TEST(ItemViews, ClipboardLinesEndWithCrLf)
{
    // The last line gets its CR LF too, while an empty list gives an empty string, not a lone line
    // end.
    EXPECT_EQ(ui::JoinLinesCrLf({"a\tb", "c"}), "a\tb\r\nc\r\n");
    EXPECT_EQ(ui::JoinLinesCrLf({}), "");
    // The break tag becomes a line feed; the bold tags go and their text stays.
    EXPECT_EQ(ui::HeaderCaptionForDisplay("Bill<br />LOE <b>x</b>"), "Bill\nLOE x");
}
