// The itemised bill layouts the report printer chooses from: every
// registered class serves the combination of its row, in the rows' order,
// and is the one a request for that combination finds.
#include "billing_documents/itemised/un_ItemisedBillPropertiesMap.h"
#include <gtest/gtest.h>

namespace {

using S = TOrvoItemisedBillStyle;
// Comparative, detailed, grouped by line number, style, in the map's order.
const struct {
    // The link between a registered class and its row: the tests find a row by this name, so it
    // has to match the class name exactly.
    const char* ClassName;
    // No two rows hold the same combination. The plain style has all eight and each of the other
    // three styles the four that are not comparative, which makes the 20 rows.
    TOrvoItemisedBillProperties Properties;
} ItemisedBillLayoutRows[] = {
    {"TrptItemisedBillSummary", {false, false, true, S::ibsNormal}},
    {"TrptItemisedBillDetailed", {false, true, true, S::ibsNormal}},
    {"TrptItemisedBillComparativeSummary", {true, false, true, S::ibsNormal}},
    {"TrptItemisedBillComparative", {true, true, true, S::ibsNormal}},
    {"TrptItemisedBillSummaryEntity", {false, false, false, S::ibsNormal}},
    {"TrptItemisedBillDetailedEntity", {false, true, false, S::ibsNormal}},
    {"TrptItemisedBillComparativeSummaryEntity", {true, false, false, S::ibsNormal}},
    {"TrptItemisedBillComparativeEntity", {true, true, false, S::ibsNormal}},
    {"TrptItemisedBillSMSDetailed", {false, true, true, S::ibsSMS}},
    {"TrptItemisedBillPrepaidSMSDetailed", {false, true, true, S::ibsPrepaidSMS}},
    {"TrptItemisedBillPrepaidSMSDetailedEntity", {false, true, false, S::ibsPrepaidSMS}},
    {"TrptItemisedBillPrepaidSMSSummary", {false, false, true, S::ibsPrepaidSMS}},
    {"TrptItemisedBillPrepaidSMSSummaryEntity", {false, false, false, S::ibsPrepaidSMS}},
    {"TrptItemisedBillSMSDetailedEntity", {false, true, false, S::ibsSMS}},
    {"TrptItemisedBillSMSSummary", {false, false, true, S::ibsSMS}},
    {"TrptItemisedBillSMSSummaryEntity", {false, false, false, S::ibsSMS}},
    {"TrptItemisedBillVelioSummary", {false, false, true, S::ibsKVT}},
    {"TrptItemisedBillVelioSummaryEntity", {false, false, false, S::ibsKVT}},
    {"TrptItemisedBillVelioDetailed", {false, true, true, S::ibsKVT}},
    {"TrptItemisedBillVelioDetailedEntity", {false, true, false, S::ibsKVT}},
};

// Gives the index of the row with that class name, or -1 when there is none; callers must check
// for -1 before they index the table.
int ItemisedBillLayoutRow(const QString& ClassName)
{
    for (int i = 0; i < int(std::size(ItemisedBillLayoutRows)); ++i)
        if (ClassName == QLatin1String(ItemisedBillLayoutRows[i].ClassName))
            return i;
    return -1;
}

TEST(ItemisedBillMap, EveryLayoutServesItsRowInTheRowsOrderAndIsFoundByIt)
{
    TOrvoItemisedBillPropertiesMap map;
    RegisterItemisedBillLayouts(map);
    // Equal counts and strictly rising row numbers together prove a one-to-one match: 20 classes
    // with rising rows between 0 and 19 can only be rows 0 to 19, none missing and none twice.
    ASSERT_EQ(map.Count(), int(std::size(ItemisedBillLayoutRows)));
    int last = -1;
    for (int i = 0; i < map.Count(); ++i) {
        const TOrvoItemisedBillClass& c = map.Item(i);
        SCOPED_TRACE(c.ClassName.toStdString());
        const int row = ItemisedBillLayoutRow(c.ClassName);
        // An assertion that stops the test, since -1 would index in front of the table below.
        ASSERT_GE(row, 0);
        // Strictly greater, so a class registered twice fails here as well as one out of order.
        EXPECT_GT(row, last);
        last = row;
        EXPECT_EQ(c.GetProperties(), ItemisedBillLayoutRows[row].Properties);
        // One properties object per class, the same on every call.
        EXPECT_EQ(&c.GetProperties(), &c.GetProperties());
        // The way back: from the row's combination to the class. A class registered earlier with
        // the same combination would be returned instead and show up as another name.
        const TOrvoItemisedBillClass* found = map.GetItemisedBillClass(ItemisedBillLayoutRows[row].Properties);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ClassName, c.ClassName);
    }
}

TEST(ItemisedBillMap, NoComparativeLayoutServesTheOtherStylesAndTheFirstMatchWins)
{
    TOrvoItemisedBillPropertiesMap map;
    RegisterItemisedBillLayouts(map);
    // Six requests, three styles by two levels of detail, all grouped by line number; each must
    // give a null pointer and not some nearest layout.
    for (S style : {S::ibsSMS, S::ibsPrepaidSMS, S::ibsKVT})
        for (bool detailed : {false, true})
            EXPECT_EQ(map.GetItemisedBillClass({true, detailed, true, style}), nullptr);
    // A class added again stays twice; the first keeps answering.
    const int count = map.Count();
    map.AddItemisedBillClass(map.Item(0));
    EXPECT_EQ(map.Count(), count + 1);
    // The two entries have the same name and properties, so only the address shows that the first
    // one answered. Item(0) is fetched anew, after the addition.
    EXPECT_EQ(map.GetItemisedBillClass(map.Item(0).GetProperties()), &map.Item(0));
}

} // namespace
