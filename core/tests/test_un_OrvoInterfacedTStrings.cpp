/*
 * Checks the lists whose entries are shown elsewhere: as lines of a string list, rows of a combo
 * box or list widget, or actions of a menu. Entries are first added empty and then given an id and
 * description through their interface, and the tests read the result from the backing control as
 * well as from the list. The selectable list also works the other way, turning the control's
 * current row into an id, a description or an item.
 */
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "platform/rtl/StringList.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Gives null instead of raising when the object lacks the interface.
IIdentityDescriptionPtr AsIdString(const IInterfacePtr& p)
{
    return std::dynamic_pointer_cast<IIdentityDescription>(p);
}

TEST(TOrvoInterfacedTStringsList, RowsWithoutAnIdReportMinusOne)
{
    rtl::TStringList lines;
    auto list = std::make_shared<TOrvoInterfacedTStringsList>(StringsOf(&lines));
    auto row = AsIdString(list->Add());
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(row->getId(), -1);
    // The row's object slot holds -2 for an entry without an id, although getId reports -1.
    // Setting -1 by hand stores -2 as well, while 7 is stored as 7.
    EXPECT_EQ(lines.Objects(0), -2);
    row->setIdDescription(7, "seven");
    EXPECT_EQ(lines.ObjectAsInt(0), 7);
    EXPECT_EQ(lines.Strings(0), "seven");
    row->setId(-1);
    EXPECT_EQ(lines.Objects(0), -2);
    EXPECT_EQ(AsIdString(list->Item(0))->getDescription(), "seven");
    try {
        TOrvoInterfacedTStringsList bad(nullptr);
        FAIL();
    } catch (const ENullPointerException& e) {
        EXPECT_TRUE(e.Message().contains("S: TStrings")) << e.Message().toStdString();
    }
    // This list offers no iterator, so callers have to go through Count and Item.
    EXPECT_THROW(list->CreateIterator(), EOrvoException);
}

TEST(TOrvoInterfacedTStringsListEx, EntriesMirroredIntoRows)
{
    rtl::TStringList lines;
    auto list = std::make_shared<TOrvoInterfacedTStringsListEx>(StringsOf(&lines));
    for (int id : {1, 2, 3}) AsIdString(list->Add())->setIdDescription(id, QString::number(id * 11));
    EXPECT_EQ(lines.ToQStringList(), (QStringList{"11", "22", "33"}));
    // Rows 22 and 33 move up to 0 and 1. Item(1) must then write to the new row 1, which shows
    // that entries follow their rows after a deletion.
    list->Delete(0);
    AsIdString(list->Item(1))->setDescription("x");   // the former third entry
    EXPECT_EQ(lines.ToQStringList(), (QStringList{"22", "x"}));
    list->Clear();
    EXPECT_EQ(lines.Count(), 0);
}

class TSelectableIdStrListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FList = std::make_shared<TSelectableIdStrList>(&FCombo);
        FList->Clear();
        for (int id : {10, 20, 30, 40}) AsIdString(FList->Add())->setIdDescription(id, QString::number(id));
    }
    // Declared before FList so that it is destroyed after it, because the list is built on a
    // pointer to this combo box.
    QComboBox FCombo;
    std::shared_ptr<TSelectableIdStrList> FList;
};

TEST_F(TSelectableIdStrListTest, SelectByID)
{
    IIdentityDescriptionPtr item;
    FList->SelectID(20, item);
    ASSERT_TRUE(item);
    EXPECT_EQ(FCombo.currentIndex(), 1);
    EXPECT_EQ(FList->GetSelectedID(), 20);
    EXPECT_EQ(FList->GetSelectedDescription(), "20");
    EXPECT_EQ(FCombo.currentData(OrvoIDRole).toInt(), 20);
    try {
        // A failed search empties the caller's item but leaves the current row alone, so item is
        // null afterwards while row 1 stays selected.
        FList->SelectID(50, item);
        FAIL();
    } catch (const EItemNotFoundException& e) {
        EXPECT_TRUE(e.Message().contains("(id=50)")) << e.Message().toStdString();
    }
    EXPECT_FALSE(item);
    EXPECT_EQ(FCombo.currentIndex(), 1);
    // Id -1 means no selection and raises nothing, unlike another id that is absent.
    FList->SelectID(-1, item);
    EXPECT_EQ(FCombo.currentIndex(), -1);
    EXPECT_EQ(FList->GetSelectedID(), -1);
    EXPECT_EQ(FList->GetSelectedDescription(), "");
    EXPECT_FALSE(FList->GetSelectedItem());
}

TEST_F(TSelectableIdStrListTest, DeleteKeepsTheRowNumberAndInsert)
{
    FCombo.setCurrentIndex(2);
    // The row number is kept, not the entry: row 2 held 30, and once 10 is gone the rows are 20,
    // 30, 40, so row 2 now means 40.
    FList->Delete(0);
    EXPECT_EQ(FCombo.count(), 3);
    EXPECT_EQ(FCombo.currentIndex(), 2);
    EXPECT_EQ(FList->GetSelectedID(), 40);
    // The rows become 20, 15, 30, 40, which puts the entry with id 40 at index 3 for the change of
    // text below.
    auto inserted = AsIdString(FList->Insert(1));
    inserted->setIdDescription(15, "15");
    EXPECT_EQ(FCombo.itemText(1), "15");
    EXPECT_EQ(FCombo.itemText(2), "30");
    AsIdString(FList->Item(3))->setDescription("forty");
    EXPECT_EQ(FCombo.itemText(3), "forty");
    FList->Clear();
    // On an empty list this selects nothing and raises nothing.
    FList->SelectFirst();
    EXPECT_EQ(FCombo.currentIndex(), -1);
}

TEST(TSelectableIdStrList, ListBoxAndBadControls)
{
    QListWidget box;
    auto list = std::make_shared<TSelectableIdStrList>(&box);
    AsIdString(list->Add())->setIdDescription(5, "five");
    list->SelectFirst();
    EXPECT_EQ(list->GetSelectedID(), 5);
    EXPECT_THROW(TSelectableIdStrList(nullptr), ENullPointerException);
    QLabel label;
    try {
        // A widget that is neither null nor a supported kind gets its own message, apart from the
        // null pointer error above.
        TSelectableIdStrList bad(&label);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "TSelectableIdStrList, invalid class in constructor");
    }
}

TEST(TMenuItemIDStringList, TwoLevelPopup)
{
    QMenu popup;
    QAction* clicked = nullptr;
    // The callback receives the triggered action, and clicked records it for the comparison
    // further down.
    auto root = std::make_shared<TMenuItemIDStringList>(popup.menuAction(), [&](QAction* a) { clicked = a; });
    auto status = IntfCast<IIDStringWithSubItems>(root->Add());
    status->setIdDescription(1, "Open");
    auto detail = status->AddSubItem();
    detail->setIdDescription(11, "Waiting");
    // Levels count from 0 at the entries of the root list, so this third generation reports 2.
    auto deeper = detail->AddSubItem();
    EXPECT_EQ(root->Count(), 1);
    EXPECT_EQ(status->GetLevel(), 0);
    EXPECT_EQ(detail->GetLevel(), 1);
    EXPECT_EQ(deeper->GetLevel(), 2);
    auto parent = detail->GetParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->getId(), 1);
    EXPECT_EQ(status->GetSubItems()->Count(), 1);
    auto* detailAction = std::dynamic_pointer_cast<TMenuItemIDStringWithSubItems>(detail)->MenuItem();
    detailAction->trigger();
    EXPECT_EQ(clicked, detailAction);
    detail->setChecked(true);
    // Reads the check mark through the parent's sub-list, to show that it reaches the same entry
    // that detail refers to.
    EXPECT_TRUE(AsIdString(status->GetSubItems()->Item(0)) &&
                IntfCast<IIDStringWithSubItems>(status->GetSubItems()->Item(0))->getChecked());
    status->GetSubItems()->Delete(0);
    EXPECT_EQ(status->GetSubItems()->Count(), 0);
    root->Clear();
    EXPECT_EQ(root->Count(), 0);
}

} // namespace
