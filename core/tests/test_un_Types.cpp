/*
 * Checks the basic types: enumeration names and sets, the three-state boolean, payment codes, ID
 * number validation, the string table and the list of summary records. Conversions and validation
 * are tested from tables of cases, with failures told apart by exact message text. The string
 * table tests share a fixture that counts change notifications, so they also show which operations
 * announce a change and which do not.
 */
#include "core/types/un_Types.h"
#include "platform/rtl/Exception.h"
#include "core/domain/un_Exceptions.h"
#include <QMetaEnum>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(unTypes, EnumerationNamesAndSets)
{
    EXPECT_STREQ(QMetaEnum::fromType<TOrvoReportFileFormat>().valueToKey(int(TOrvoReportFileFormat::ffCSV)),
                 "ffCSV");
    // These pin the numbers behind the names, so inserting or reordering enumerators shows up
    // here.
    EXPECT_EQ(int(TDateTimeUnit::dtuSec), 5);
    EXPECT_EQ(int(TDayDateTimeUnitLow), 2);
    TOrvoServiceTypeSet set{TOrvoServiceType::stOutbound};
    EXPECT_TRUE(set.Contains(TOrvoServiceType::stOutbound));
    EXPECT_FALSE(set.Contains(TOrvoServiceType::stInbound));
    // Include and Exclude change the set itself and return it, which is what lets them chain.
    set.Include(TOrvoServiceType::stInbound).Exclude(TOrvoServiceType::stOutbound);
    EXPECT_EQ(set, TOrvoServiceTypeSet{TOrvoServiceType::stInbound});
    EXPECT_TRUE((set - set).IsEmpty());
}

TEST(unTypes, NullBooleanAndMaxDate)
{
    EXPECT_TRUE(TNullBoolean(-1).IsNull());
    // Null reads as false, so a caller that must tell null from false has to ask IsNull first.
    EXPECT_FALSE(TNullBoolean(-1).ToBoolean());
    EXPECT_TRUE(TNullBoolean(1).ToBoolean());
    EXPECT_EQ(TNullBoolean::FromBoolean(false), 0);
    EXPECT_EQ(rtl::DateTimeToISO(MaxDate), "9999-12-31T23:59:59.999");
}

TEST(unTypes, PaymentCodes)
{
    EXPECT_EQ(CustAdjustmentTypeToInt(TOrvoCustAdjustmentType::RD), 45);
    EXPECT_EQ(IntToCustAdjustmentType(44), TOrvoCustAdjustmentType::Debit);
    EXPECT_EQ(CustPaymentTypeToInt(TOrvoCustPaymentType::SplitBankTransfer), 211);
    EXPECT_EQ(IntToCustPaymentType(165), TOrvoCustPaymentType::CreditCardVCS);
    EXPECT_EQ(IntToCustPaymentType(51), TOrvoCustPaymentType::PostalOrder);
    // Wraps each failing conversion in a callable so that one loop can run both directions. The
    // cast makes an enumeration value that has no code; those messages give no number, while the
    // ones for unknown integers quote it.
    const struct { std::function<void()> Call; const char* Message; } errors[] = {
        {[] { IntToCustPaymentType(48); }, "Cannot convert Integer '48' to TOrvoCustPaymentType"},
        {[] { IntToCustAdjustmentType(1); }, "Cannot convert Integer '1' to TOrvoCustAdjustmentType"},
        {[] { CustPaymentTypeToInt(static_cast<TOrvoCustPaymentType>(20)); },
         "Cannot convert unknown TOrvoCustPaymentType to Integer"},
        {[] { CustAdjustmentTypeToInt(static_cast<TOrvoCustAdjustmentType>(20)); },
         "Cannot convert unknown TOrvoCustAdjustmentType to Integer"},
    };
    for (const auto& e : errors) {
        try {
            e.Call();
            // ADD_FAILURE records the failure and goes on, so the remaining rows are still
            // checked.
            ADD_FAILURE() << e.Message;
        } catch (const rtl::EConvertError& ex) {
            EXPECT_EQ(ex.Message(), QString(e.Message));
        }
    }
}

TEST(unTypes, JoinIntArray)
{
    EXPECT_EQ(JoinIntArray({}, u','), "");
    EXPECT_EQ(JoinIntArray({7}, u','), "7");
    EXPECT_EQ(JoinIntArray({1, -2, 3}, u';'), "1;-2;3");
}

TEST(unTypes, ValidateIdNumber)
{
    // A fixed date keeps the choice of century from changing with the day the test runs.
    const rtl::TDateTime today = rtl::EncodeDate(2024, 6, 1);
    // An empty Message marks a valid number, Y = 0 means that no birthday is expected, and 255
    // stands for an undetermined gender or residence. In the first row 800101 gives the birthday.
    // Its check digit follows from the twelve before it: those in odd places add up to 13, the
    // doubled ones, with 18 and 16 counted as 9 and 7, to 20, and 33 + 7 = 40 is a multiple of
    // ten. The 8 in the fourth row breaks that.
    const struct {
        const char* Number; const char* Message; int Y, M, D; int Gender, Resident;
    } cases[] = {
        {"8001015009087", "", 1980, 1, 1, 0, 0},
        {"800101500908", "Id number must be 13 digits", 0, 0, 0, 255, 255},
        {"80010150090A7", "Id number must be 13 digits", 0, 0, 0, 255, 255},
        {"8001015009088", "ID Number is INVALID", 0, 0, 0, 255, 255},           // check digit
        {"9002305009083", "ID Number is INVALID", 0, 0, 0, 255, 255},           // 30 February
        {"0002295000083", "", 2000, 2, 29, 0, 0},                                 // a leap day of 2000
        {"0002290000088", "", 2000, 2, 29, 1, 0},
        {"9912310000085", "", 1999, 12, 31, 1, 0},
        {"0001010000006", "", 2000, 1, 1, 1, 0},                                  // sum below 10
        {"0000000000000", "ID Number is INVALID", 0, 0, 0, 255, 255},           // sum 0, month 0
        {"3001015009181", "", 1930, 1, 1, 0, 1},                                  // not after today
    };
    for (const auto& c : cases) {
        TIdNumValidation v;
        // Leftover text shows that a valid number clears the message of an earlier call.
        v.Message = "stale";
        ValidateIdNumber(QString::fromLatin1(c.Number), v, today);
        EXPECT_EQ(v.Message, QString(c.Message)) << c.Number;
        const double birthday = c.Y ? rtl::EncodeDate(c.Y, c.M, c.D).Value : 0.0;
        EXPECT_EQ(v.Birthday.Value, birthday) << c.Number;
        EXPECT_EQ(v.Gender, c.Gender) << c.Number;
        EXPECT_EQ(v.ResidentType, c.Resident) << c.Number;
    }
    // A birthday that would lie after today belongs to the earlier century.
    TIdNumValidation v;
    // The number says 15 June of a year 24. On 14 June 2024 that day is still ahead, so the year
    // becomes 1924; one day later it counts as 2024, because a birthday equal to today is allowed.
    ValidateIdNumber("2406155009084", v, rtl::EncodeDate(2024, 6, 14));
    EXPECT_EQ(v.Message, "");
    EXPECT_EQ(rtl::YearOf(v.Birthday), 1924);
    ValidateIdNumber("2406155009084", v, rtl::EncodeDate(2024, 6, 15));
    EXPECT_EQ(rtl::YearOf(v.Birthday), 2024);
}

class TStringTableTest : public ::testing::Test {
protected:
    // Counts the table's notifications.
    void SetUp() override { FTable.OnChange = [this] { ++FChanges; }; }
    TStringTable FTable{3};
    int FChanges = 0;
};

TEST_F(TStringTableTest, AddPadsAndRejectsTooMany)
{
    // Two values go into a table of three columns; the cell left over reads as an empty string.
    FTable.Add(QStringList{"a", "b"});
    EXPECT_EQ(FTable.GetRowCount(), 1);
    EXPECT_EQ(FTable.GetStrings(2, 0), "");
    EXPECT_EQ(FChanges, 1);
    try {
        // A row that is too long is refused as a whole: row count and change count both stay at 1.
        FTable.Add(QStringList{"1", "2", "3", "4"});
        FAIL();
    } catch (const EStrTblException& e) {
        EXPECT_EQ(e.Message(), "Invalid number of columns");
    }
    EXPECT_EQ(FTable.GetRowCount(), 1);
    EXPECT_EQ(FChanges, 1);
    FTable.Clear();
    EXPECT_TRUE(FTable.IsEmpty());
    // Clear does not notify, so the count is still the one from the first Add.
    EXPECT_EQ(FChanges, 1);
}

TEST_F(TStringTableTest, BoundErrors)
{
    FTable.Add(QStringList{"a", "b", "c"});
    // With three columns and one row, the valid indexes are columns 0 to 2 and row 0; the cases
    // step just past each end.
    const struct { int Col, Row; const char* Message; } cases[] = {
        {3, 0, "Col index out of range"}, {-1, 0, "Col index out of range"},
        {0, 1, "Row index out of range"}, {0, -1, "Row index out of range"},
    };
    for (const auto& c : cases) {
        try {
            FTable.SetStrings(c.Col, c.Row, "x");
            ADD_FAILURE() << c.Col << "," << c.Row;
        } catch (const EStrTblException& e) {
            EXPECT_EQ(e.Message(), QString(c.Message));
        }
        EXPECT_THROW(FTable.GetStrings(c.Col, c.Row), EStrTblException);
    }
    rtl::TStringList list;
    EXPECT_THROW(FTable.GetCol(3, list), EStrTblException);
    EXPECT_THROW(FTable.GetRow(1, list), EStrTblException);
}

TEST_F(TStringTableTest, ResizeAndAssign)
{
    FTable.Add(QStringList{"a", "b", "c"});
    FTable.Add(QStringList{"d"});
    FTable.SetStrings(1, 1, "e");
    rtl::TStringList list;
    FTable.GetCol(1, list);
    EXPECT_EQ(list.ToQStringList(), (QStringList{"b", "e"}));
    FTable.GetRow(0, list);
    EXPECT_EQ(list.ToQStringList(), (QStringList{"a", "b", "c"}));

    // Starts with one column to show that AssignTo also carries over the column count. The target
    // notifies once for the whole copy, not once per row.
    TStringTable copy(1);
    int copyChanges = 0;
    copy.OnChange = [&] { ++copyChanges; };
    FTable.AssignTo(copy);
    EXPECT_EQ(copy.GetColCount(), 3);
    EXPECT_EQ(copy.GetStrings(1, 1), "e");
    EXPECT_EQ(copyChanges, 1);

    // A string list has room for one text per row, so it receives the first column only.
    FTable.AssignTo(list);
    EXPECT_EQ(list.ToQStringList(), (QStringList{"a", "d"}));

    QTreeWidget view;
    view.setColumnCount(3);
    FTable.AssignTo(&view);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    EXPECT_EQ(view.topLevelItem(1)->text(0), "d");
    EXPECT_EQ(view.topLevelItem(1)->text(1), "e");

    // Narrowing the table discards the cells cut off: after widening again, cell (1, 0) is empty
    // and its old "b" does not return.
    FTable.SetColCount(1);
    EXPECT_THROW(FTable.GetStrings(1, 0), EStrTblException);
    FTable.SetColCount(2);
    EXPECT_EQ(FTable.GetStrings(1, 0), "");
}

TEST(TOrvoFinancialSummaryRecList, ListOperations)
{
    TOrvoFinancialSummaryRecList list;
    EXPECT_EQ(list.IncludeString(), "");
    list.Add()->AccID = 10;
    list.Add()->AccID = 20;
    list.GetItem(1)->ShowDetail = true;
    // Both records are joined although only the second has ShowDetail set, so the flag does not
    // filter this string.
    EXPECT_EQ(list.IncludeString(), "10,20");
    EXPECT_EQ(list.IndexOf(20), 1);
    EXPECT_EQ(list.IndexOf(30), -1);
    TOrvoFinancialSummaryRecList copy;
    // Assign copies the records themselves, so deleting from the source leaves the copy with both.
    copy.Assign(list);
    list.Delete(0);
    EXPECT_EQ(list.IncludeString(), "20");
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_TRUE(copy.GetItem(1)->ShowDetail);
    EXPECT_THROW(list.GetItem(5), rtl::EListError);
}

} // namespace
