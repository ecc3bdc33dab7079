/*
 * Checks how item classes and their lists copy to one another and fill Qt tree and list widgets.
 * Values travel as column text, while IDs or item pointers go into OrvoIDRole, from where a row
 * can be traced back to its item. Some lists set up the view's columns themselves, others choose
 * their layout by the columns the view already has. Add returns a general item type in most of
 * these lists, so the tests cast it to the concrete class before setting its fields.
 */
#include "core/types/un_Types.h"
#include "core/controls/un_ControlData.h"
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(unTypesItems, GroupItemTakesOnlyGroupItems)
{
    TOrvoGroupItem group, other;
    other.SetID(5);
    other.SetGroupID(9);
    other.SetDescription("g");
    group.Assign(other);
    EXPECT_EQ(group.GetID(), 5);
    EXPECT_EQ(group.GetGroupID(), 9);
    TOrvoItem plain;
    plain.SetID(7);
    // Assigning an item of the wrong class raises nothing and changes nothing: the ID stays 5
    // instead of becoming 7.
    group.Assign(plain);
    EXPECT_EQ(group.GetID(), 5);
}

TEST(unTypesItems, StatusTimestampOnTheRow)
{
    QTreeWidget view;
    view.setColumnCount(2);
    auto* row = new QTreeWidgetItem(&view);
    TOrvoStatus status;
    status.SetID(3);
    // The milliseconds are zero because the column text ends at whole seconds; otherwise the value
    // read back below would differ.
    status.SetTimestamp(rtl::EncodeDateTime(2024, 1, 2, 3, 4, 5, 0));
    status.AssignTo(*row);
    EXPECT_EQ(row->text(1), "2024/01/02 03:04:05");
    TOrvoStatus back;
    back.Assign(*row);
    EXPECT_EQ(back.GetID(), 3);
    EXPECT_EQ(back.GetTimestamp().Value, status.GetTimestamp().Value);
    // Text that is no date reads back as timestamp 0, and 0 is written as an empty cell, so a bad
    // date does not turn into a real one.
    row->setText(1, "not a date");
    back.Assign(*row);
    EXPECT_EQ(back.GetTimestamp().Value, 0);
    back.AssignTo(*row);
    EXPECT_EQ(row->text(1), "");
}

TEST(unTypesItems, StatisticListColumns)
{
    TOrvoStatisticList list;
    auto* stat = static_cast<TOrvoStatistic*>(list.Add());
    stat->SetDescription("Voice");
    stat->SetLineCount(4);
    stat->SetCustomerCount(2);
    EXPECT_TRUE(stat->GetMinCDT()->GetIsNull());
    stat->GetMaxCDT()->SetDateTime(false, rtl::EncodeDate(2024, 2, 1));
    QTreeWidget view;
    // The view was given no column count; the list creates the five columns and their headings
    // itself.
    list.AssignTo(view);
    ASSERT_EQ(view.columnCount(), 5);
    EXPECT_EQ(view.headerItem()->text(2), "Max Call DateTime");
    auto* row = view.topLevelItem(0);
    EXPECT_EQ(row->text(0), "Voice");
    // The minimum date was never set, so it is null and its cell stays empty.
    EXPECT_EQ(row->text(1), "");
    EXPECT_EQ(row->text(2), "2024/02/01 00:00:00");
    EXPECT_EQ(row->text(3), "4");
    EXPECT_EQ(row->text(4), "2");
    TOrvoStatistic copy;
    copy.Assign(*stat);
    EXPECT_FALSE(copy.GetMaxCDT()->GetIsNull());
    // The copy holds its own date object rather than sharing the source's, so changing one does
    // not affect the other.
    EXPECT_NE(copy.GetMaxCDT(), stat->GetMaxCDT());
}

TEST(unTypesItems, PABXTechListByColumnCount)
{
    TOrvoCustPABXTechList list;
    auto* tech = static_cast<TOrvoCustPABXTechItem*>(list.Add());
    tech->SetID(11);
    tech->SetDescription("Tech");
    tech->SetSupplier("Supplier");
    tech->SetSupplierID(22);
    tech->SetSelected(true);
    QTreeWidget one;
    // The view's column count selects the layout, so it must be set before AssignTo. One column
    // shows the description with its ID and a check box; two columns put the supplier first and
    // the description second, each with its own ID in the role.
    one.setColumnCount(1);
    list.AssignTo(one);
    EXPECT_EQ(one.topLevelItem(0)->text(0), "Tech");
    EXPECT_EQ(one.topLevelItem(0)->data(0, OrvoIDRole).toInt(), 11);
    EXPECT_EQ(one.topLevelItem(0)->checkState(0), Qt::Checked);
    QTreeWidget two;
    two.setColumnCount(2);
    list.AssignTo(two);
    EXPECT_EQ(two.topLevelItem(0)->text(0), "Supplier");
    EXPECT_EQ(two.topLevelItem(0)->data(0, OrvoIDRole).toInt(), 22);
    EXPECT_EQ(two.topLevelItem(0)->text(1), "Tech");
    EXPECT_EQ(two.topLevelItem(0)->data(1, OrvoIDRole).toInt(), 11);
}

TEST(unTypesItems, RenewalListAssignResizes)
{
    TOrvoLineRenewalList source, dest;
    for (int i = 0; i < 3; ++i) {
        auto* item = static_cast<TOrvoLineRenewalItem*>(source.Add());
        item->SetID(i + 1);
        item->SetRenewalDate(rtl::EncodeDate(2024, i + 1, 15));
    }
    // Starts with one item, so that Assign has to grow the list to three; assigning the empty list
    // further down then has to shrink it to none.
    dest.Add();
    dest.Assign(source);
    ASSERT_EQ(dest.Count(), 3);
    EXPECT_EQ(static_cast<TOrvoLineRenewalItem*>(dest.GetItem(2))->GetRenewalDate().Value,
              rtl::EncodeDate(2024, 3, 15).Value);
    QTreeWidget view;
    dest.AssignTo(view);
    // Row 1 was filled with i = 1, hence ID 2 and month 2.
    EXPECT_EQ(view.topLevelItem(1)->text(0), "2024/02/15");
    EXPECT_EQ(view.topLevelItem(1)->data(0, OrvoIDRole).toInt(), 2);
    TOrvoLineRenewalList shorter;
    dest.Assign(shorter);
    EXPECT_EQ(dest.Count(), 0);
}

TEST(unTypesItems, EmailList)
{
    TOrvoBasicEmailList list;
    EXPECT_EQ(list.ItemsToString(), "");
    const struct { int ID; const char* Name; const char* Address; } rows[] = {
        {1, "Ann", "ann@example.com"}, {2, "Bob", "bob@example.com"}, {1, "Ann2", "ann2@example.com"}};
    for (const auto& r : rows) {
        auto* item = static_cast<TOrvoBasicEmailItem*>(list.Add());
        item->SetID(r.ID);
        item->SetName(r.Name);
        item->SetEmailAddress(r.Address);
    }
    EXPECT_EQ(list.ItemsToString(), "ann@example.com;bob@example.com;ann2@example.com");
    QTreeWidget view;
    list.AssignTo(view);
    ASSERT_EQ(view.topLevelItemCount(), 3);
    EXPECT_EQ(view.topLevelItem(1)->text(0), "Bob");
    EXPECT_EQ(view.topLevelItem(1)->text(1), "bob@example.com");
    // Here the role holds the address of the list's item, not its ID as in the renewal view, so it
    // is of use only while that item is still in the list.
    EXPECT_EQ(view.topLevelItem(1)->data(0, OrvoIDRole).value<void*>(), static_cast<void*>(list.GetItem(1)));
    // Removes every item with this ID, not just the first: items 0 and 2 both have ID 1, and only
    // Bob remains.
    list.DeleteItemByID(1);
    EXPECT_EQ(list.ItemsToString(), "bob@example.com");
    TOrvoBasicEmailItem other;
    static_cast<TOrvoBasicEmailItem*>(list.GetItem(0))->AssignTo(other);
    EXPECT_EQ(other.GetID(), 2);
    EXPECT_EQ(other.GetName(), "Bob");
}

TEST(unTypesItems, TaskFilterAndProfTypeLists)
{
    TOrvoCustTaskFilterList filters;
    auto* f = static_cast<TOrvoCustTaskFilter*>(filters.Add());
    f->SetDescription("Open");
    f->SetTaskSubCategoryID(12);
    f->SetEnabled(true);
    QListWidget checks;
    filters.AssignTo(checks);
    ASSERT_EQ(checks.count(), 1);
    // The check list carries the sub-category ID in the role, while the tree view further down
    // shows the same 12 as text in its second column.
    EXPECT_EQ(checks.item(0)->data(OrvoIDRole).toInt(), 12);
    EXPECT_EQ(checks.item(0)->checkState(), Qt::Checked);
    QTreeWidget view;
    filters.AssignTo(view);
    EXPECT_EQ(view.topLevelItem(0)->text(1), "12");

    TOrvoProfDataTypeInfoList types;
    types.Add()->SetDescription("Text");
    types.GetItem(0)->SetID(4);
    rtl::TStringList lines;
    // The line already there must be gone afterwards, which shows that AssignTo replaces the
    // content instead of appending to it.
    lines.Add("old");
    types.AssignTo(lines);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Strings(0), "Text");
    // The ID is stored as a number in the line's object slot, next to its text.
    EXPECT_EQ(lines.ObjectAsInt(0), 4);
}

} // namespace
