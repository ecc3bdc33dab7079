/*
 * Checks the list that pairs texts with integer IDs: its lookups, sorting and index errors, and
 * the copying of its content to and from string lists and Qt widgets. The central rule is that an
 * ID stays with its text through every sort, insert and copy. Widget tests start from the same
 * three pairs; where the widget can be read back, a second list is filled from it and compared
 * with them.
 */
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/controls/un_RadioGroup.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The defaulted comparison lets whole vectors be compared, so one check covers order, texts and
// IDs together.
struct Pair {
    QString text;
    int id;
    bool operator==(const Pair&) const = default;
};

// Reads through the public getters by index, so a text that had lost its ID would show up as a
// wrong pair.
std::vector<Pair> Pairs(const TOrvoIDStringList& l)
{
    std::vector<Pair> r;
    for (int i = 0; i < l.Count(); ++i)
        r.push_back({l.GetDescriptionValue(i), l.GetObjectID(i)});
    return r;
}

void Fill(TOrvoIDStringList& l, const std::vector<Pair>& pairs)
{
    for (const auto& p : pairs)
        l.Add(p.text, p.id);
}

const std::vector<Pair> kPairs{{"Cape Town", 3}, {"Durban", 7}, {"Pretoria", 11}};

TEST(IDStringList, IDsAsString)
{
    TOrvoIDStringList l;
    EXPECT_EQ(l.GetIDsAsString(), "");
    l.Add("a", 3);
    l.Add("b", 7);
    // Commas stand only between IDs; an empty list therefore gives an empty string.
    EXPECT_EQ(l.GetIDsAsString(), "3,7");
    EXPECT_EQ(l.Text(), "a\r\nb\r\n");
    l.Clear();
    EXPECT_EQ(l.GetIDsAsString(), "");
}

TEST(IDStringList, IndexErrorsNameTheClass)
{
    TOrvoIDStringList l;
    l.Add("a", 1);
    // With one item the only valid index is 0, so -1 and 1 are the nearest wrong values on either
    // side.
    for (int bad : {-1, 1}) {
        try {
            l.GetObjectID(bad);
            ADD_FAILURE();
        } catch (const EOrvoListError& e) {
            EXPECT_EQ(e.Message(), QString("List class TOrvoIDStringList index out of bounds: %1").arg(bad));
        }
    }
    EXPECT_THROW(l.GetDescriptionValue(5), EOrvoListError);
    EXPECT_THROW(l.SetDescriptionVaue(-1, "x"), EOrvoListError);
    // Delete is held only to the wider rtl::EListError here, not to EOrvoListError.
    EXPECT_THROW(l.Delete(3), rtl::EListError);
}

TEST(IDStringList, Lookups)
{
    TOrvoIDStringList l;
    // ID 5 is there twice so that the search by ID has to return the first index, 0. The search
    // for "b" finds "B", as case is ignored.
    Fill(l, {{"a", 5}, {"B", 9}, {"c", 5}});
    EXPECT_EQ(l.GetIndexOfID(5), 0);
    EXPECT_EQ(l.GetIndexOfID(42), -1);
    EXPECT_EQ(l.GetIndexOfString("b"), 1);
    EXPECT_EQ(l.GetIndexOfString("zz"), -1);
    l.SetDescriptionVaue(2, "C2");
    EXPECT_EQ(l.GetDescriptionValue(2), "C2");
    l.Insert("first", 1, 0);
    // After the insert the order is first, a, B, C2, so deleting index 1 removes "a".
    l.Delete(1);
    EXPECT_EQ(Pairs(l), (std::vector<Pair>{{"first", 1}, {"B", 9}, {"C2", 5}}));
}

TEST(IDStringList, SortKeepsIDsWithTexts)
{
    TOrvoIDStringList l;
    Fill(l, {{"c", 1}, {"a", 2}, {"B", 3}});
    // Case is ignored in sorting: comparing character codes would put "B" before "a".
    l.Sort();
    EXPECT_EQ(Pairs(l), (std::vector<Pair>{{"a", 2}, {"B", 3}, {"c", 1}}));
}

TEST(IDStringList, SortedWithDuplicates)
{
    TOrvoIDStringList l;
    Fill(l, {{"c", 1}, {"a", 2}});
    l.SetSorted(true);
    // The list is in order by now, so "b" goes between "a" and "c" and not to the end.
    l.Add("b", 3);
    EXPECT_EQ(Pairs(l), (std::vector<Pair>{{"a", 2}, {"b", 3}, {"c", 1}}));
    // "B" counts as a duplicate of "b" because case is ignored.
    l.Add("B", 4); // ignored by default
    EXPECT_EQ(l.Count(), 3);
    l.SetDuplicates(rtl::TDuplicates::dupError);
    EXPECT_THROW(l.Add("a", 5), rtl::Exception);
}

TEST(IDStringList, AssignFromListsAndStrings)
{
    TOrvoIDStringList src;
    Fill(src, kPairs);
    TOrvoIDStringList dst;
    dst.Add("old", 1);
    dst.Assign(src);
    EXPECT_EQ(Pairs(dst), kPairs);
    // Assigning must not clear the target before reading the source, since both are the same
    // object here.
    dst.Assign(dst); // onto itself: unchanged
    EXPECT_EQ(Pairs(dst), kPairs);
    // Adding a list to itself doubles it from 3 to 6. The count has to be fixed beforehand: a loop
    // tested against the growing Count() would never end.
    dst.Add(dst);
    EXPECT_EQ(dst.Count(), 6);

    rtl::TStringList strings;
    src.AssignTo(strings);
    ASSERT_EQ(strings.Count(), 3);
    EXPECT_EQ(strings.ObjectAsInt(1), 7);
    TOrvoIDStringList back;
    back.Assign(strings);
    EXPECT_EQ(Pairs(back), kPairs);
}

TEST(IDStringList, ComboBoxRoundTrip)
{
    TOrvoIDStringList src;
    Fill(src, kPairs);
    QComboBox combo;
    combo.addItem("stale", 99);
    int changeSignals = 0;
    // Connected after the stale item is added, because the first item in an empty combo box
    // becomes current and emits this signal itself.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changeSignals; });
    src.AssignTo(combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemData(2, OrvoIDRole).toInt(), 11);
    // Qt would select the first item added after a clear. The filled box must have no selection,
    // and must get there without telling listeners of any change.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(changeSignals, 0);
    EXPECT_TRUE(combo.updatesEnabled());
    TOrvoIDStringList back;
    back.Assign(combo);
    EXPECT_EQ(Pairs(back), kPairs);
}

TEST(IDStringList, ListWidgetAndRadioGroupRoundTrip)
{
    TOrvoIDStringList src;
    Fill(src, kPairs);
    QListWidget listBox;
    src.AssignTo(listBox);
    EXPECT_EQ(listBox.item(1)->text(), "Durban");
    TOrvoIDStringList back;
    back.Assign(listBox);
    EXPECT_EQ(Pairs(back), kPairs);

    TRadioGroup radios;
    src.AssignTo(radios);
    EXPECT_EQ(radios.ButtonGroup()->buttons().size(), 3);
    EXPECT_EQ(radios.ItemIndex(), -1);
    radios.SetItemIndex(2);
    EXPECT_EQ(radios.Items().ObjectAsInt(radios.ItemIndex()), 11);
    // Index -1 has to clear the choice, which an exclusive QButtonGroup does not allow through
    // setChecked(false) alone.
    radios.SetItemIndex(-1);
    EXPECT_EQ(radios.ItemIndex(), -1);
    TOrvoIDStringList back2;
    back2.Assign(radios);
    EXPECT_EQ(Pairs(back2), kPairs);
}

TEST(IDStringList, ListViewAndTreeNode)
{
    TOrvoIDStringList src;
    Fill(src, kPairs);
    QTreeWidget tree;
    src.AssignTo(tree);
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Cape Town");
    EXPECT_EQ(tree.topLevelItem(2)->data(0, OrvoIDRole).toInt(), 11);

    // Filling a node replaces only its children.
    QTreeWidgetItem* node = tree.topLevelItem(1);
    // Giving the node as parent attaches the new item to it, and the node then owns it.
    new QTreeWidgetItem(node, QStringList{"old child"});
    TOrvoIDStringList children;
    Fill(children, {{"Umhlanga", 70}, {"Berea", 71}});
    children.AssignTo(*node);
    ASSERT_EQ(node->childCount(), 2);
    EXPECT_EQ(node->child(0)->text(0), "Umhlanga");
    EXPECT_EQ(node->child(1)->data(0, OrvoIDRole).toInt(), 71);
    // The siblings, and the text of the filled node itself, must be left as they were.
    EXPECT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Durban");
}

} // namespace
