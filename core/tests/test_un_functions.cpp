/*
 * Pins down the results of the fn helpers for rounding, number and date text, variants,
 * enumerations, time spans and CSV lines. Most tests call free functions with literal input and
 * compare the result, often by looping over a table. Tests that depend on the current date share a
 * fixture that replaces the process-wide clock in TOrvoDefaults, so they see one fixed moment; the
 * others use no fixture. Expected failures are checked by exception class and, for the
 * enumerations, by the exact message text as well.
 */
#include "core/functions/un_functions.h"
#include "platform/rtl/Exception.h"
#include "core/session/un_Default.h"
#include "core/domain/un_Exceptions.h"
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct RoundCase { long double In; long double Out; };

TEST(fnRounding, RoundUpHalvesAwayOnTheDecimalText)
{
    // Results have two decimals. 1.2349 must give 1.23 in a single step; going through 1.235 first
    // would wrongly carry it to 1.24. The casts from double add inputs that already carry the
    // double's error, so (long double)1.005 lies just below the half and must still give 1.01.
    const RoundCase cases[] = {
        {1.234L, 1.23L}, {1.236L, 1.24L}, {-1.236L, -1.24L}, {2.5L, 2.5L}, {0, 0},
        {-0.004L, 0}, {1.2349L, 1.23L}, {-1.2351L, -1.24L}, {0.005L, 0.01L}, {-0.005L, -0.01L},
        // Halves that binary floats hold just below the half.
        {1.005L, 1.01L}, {2.675L, 2.68L}, {-2.675L, -2.68L}, {1.115L, 1.12L},
        {(long double)1.005, 1.01L}, {(long double)2.675, 2.68L}, {(long double)0.285, 0.29L},
        {1234567.125L, 1234567.13L}, {0.0049L, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fn::RoundUp(c.In), c.Out) << double(c.In);
    // EXPECT_EQ treats -0.0 and 0 as equal, so the table cannot tell them apart. The sign bit is
    // checked separately because a negative zero could be printed with a minus sign.
    EXPECT_FALSE(std::signbit(fn::RoundUp(-0.004L)));
}

TEST(fnRounding, RoundToNearestHalvesToEven)
{
    // A step of zero or less means no rounding: the value comes back unchanged instead of being
    // divided by zero.
    EXPECT_EQ(fn::RoundToNearest(7, 0), 7);
    EXPECT_EQ(fn::RoundToNearest(7, -1), 7);
    // The value is counted in steps and a tie goes to the even count: 12.5 / 5 = 2.5 becomes 2
    // steps, giving 10, while 17.5 / 5 = 3.5 becomes 4 steps, giving 20. 13 / 5 = 2.6 is no tie
    // and goes to 3 steps, giving 15.
    EXPECT_EQ(fn::RoundToNearest(12.5L, 5), 10);
    EXPECT_EQ(fn::RoundToNearest(17.5L, 5), 20);
    EXPECT_EQ(fn::RoundToNearest(13, 5), 15);
    EXPECT_EQ(fn::RoundToNearest(0.25L, 0.5L), 0);
}

TEST(fnRounding, PercentIncreaseAndMinutes)
{
    // An increase from zero has no defined percentage and is reported as 0. From 50 to 75 the
    // growth is 25 on a base of 50, hence 50 percent.
    EXPECT_EQ(fn::PercentIncrease(0, 5), 0);
    EXPECT_EQ(fn::PercentIncrease(50, 75), 50);
    EXPECT_DOUBLE_EQ(fn::SecondsToMinutesDecimal(90), 1.5);
    EXPECT_DOUBLE_EQ(fn::SecondsToMinutesDecimal(-90), -1.5);
}

TEST(fnNumbers, ParsingWithCommas)
{
    EXPECT_EQ(fn::StrToFloatDef("1,234.5", -1), 1234.5L);
    EXPECT_EQ(fn::StrToFloatDef("1e3", -1), 1000);
    // A valid start is not enough: trailing letters reject the whole text and the default is
    // returned, not 12.
    EXPECT_EQ(fn::StrToFloatDef("12abc", -1), -1);
    EXPECT_EQ(fn::StrToCurr("1,234.56"), 1234.56L);
    EXPECT_THROW(fn::StrToCurr("abc"), rtl::EConvertError);
    // The raw value counts ten-thousandths, so 20002500 stands for 2000.25.
    EXPECT_EQ(fn::StrToCurrDef("2,000.25", 0), rtl::Currency::FromRaw(20002500));
    EXPECT_EQ(fn::StrToCurrDef("x", 7), rtl::Currency(7));
}

TEST(fnNumbers, FormatCurrencyForCellularBilling)
{
    // At least two decimals are shown, and a third appears only when it is needed: raw 1250 is
    // 0.125 and keeps three, raw 12345000 is 1234.5 and is filled up to 1,234.50. The whole
    // amounts 2 and 10 check that shortening zeros stops at two decimals.
    const struct { rtl::Currency In; const char* Out; } cases[] = {
        {rtl::Currency::FromRaw(12345000), "1,234.50"}, {rtl::Currency::FromRaw(1250), "0.125"},
        {rtl::Currency(2), "2.00"}, {rtl::Currency::FromRaw(10), "0.001"}, {rtl::Currency(10), "10.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fn::FormatCurrencyForCellularBilling(c.In), QString(c.Out));
}

TEST(fnNumbers, ByteSizes)
{
    // Units change at exact powers of 1024, so 1023 is the last value shown in bytes. The second
    // argument is the number format for the scaled value.
    EXPECT_EQ(fn::ConvertBytes(1023, "0"), "1023 B");
    EXPECT_EQ(fn::ConvertBytes(1024, "0.0"), "1.0 kiB");
    EXPECT_EQ(fn::ConvertBytes(1048576, "0"), "1 MiB");
    // The unsigned suffixes matter: the product 3221225472 fits in 32 unsigned bits but would
    // overflow a signed 32-bit int.
    EXPECT_EQ(fn::ConvertBytes(1073741824u * 3u, "0"), "3 GiB");
    EXPECT_EQ(fn::GetFormatSize(1536, TOrvoBytesFormattedType::KBytes), "1.5");
    EXPECT_EQ(fn::GetFormatSize(1234567, TOrvoBytesFormattedType::Bytes), "1,234,567");
}

TEST(fnNumbers, EditAmountsTruncateToCents)
{
    // A QWidget can only be created while a QApplication exists, so the test program must set one
    // up before this runs.
    QLineEdit edit;
    edit.setText("1,234.567");
    // The third decimal is cut, not rounded: 1234.567 becomes 1234.56, where rounding would give
    // 1234.57.
    EXPECT_EQ(fn::GetEditAmount(&edit), rtl::Currency::FromRaw(12345600));
    edit.setText("junk");
    EXPECT_EQ(fn::GetEditAmount(&edit), rtl::Currency(0));
    // Raw -12349 is -1.2349. The cut goes toward zero, giving -1.23; rounding down would give
    // -1.24.
    fn::SetEditAmount(&edit, rtl::Currency::FromRaw(-12349));
    EXPECT_EQ(edit.text(), "-1.23");
    fn::SetEditAmount(&edit, rtl::Currency(1234567));
    // Text written to the edit has no thousands separators, although reading accepts them.
    EXPECT_EQ(edit.text(), "1234567.00");
}

TEST(fnVariants, Conversions)
{
    // The first default is for null and the second for a value that cannot be converted. An empty
    // string counts as null here.
    EXPECT_EQ(fn::VarToIntDef(QVariant(), 5, 6), 5);
    EXPECT_EQ(fn::VarToIntDef(QString(""), 5, 6), 5);
    EXPECT_EQ(fn::VarToIntDef("abc", 5, 6), 6);
    EXPECT_EQ(fn::VarToIntDef("42", 5, 6), 42);
    // Ties go to the even neighbour: 2.5 becomes 2 here, and 3.5 becomes 4 in the 64-bit variant
    // below.
    EXPECT_EQ(fn::VarToIntDef(2.5, 5, 6), 2);
    // 1e20 is a valid number but lies outside the int range, so it takes the default for bad
    // values instead of being wrapped or cut.
    EXPECT_EQ(fn::VarToIntDef(1e20, 5, 6), 6);
    EXPECT_DOUBLE_EQ(fn::VarToFloatDef(QVariant(), 1.5, 2.5), 1.5);
    EXPECT_DOUBLE_EQ(fn::VarToFloatDef("x", 1.5, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(fn::VarToFloatDef("3.25", 1.5, 2.5), 3.25);
    // The 64-bit variant has one default, used for null only. Text that cannot be parsed gives -1,
    // so a caller passing 99 must still expect -1.
    EXPECT_EQ(fn::VarToInt64Def(QVariant(), 99), 99);
    EXPECT_EQ(fn::VarToInt64Def("nope", 99), -1);
    EXPECT_EQ(fn::VarToInt64Def(3.5, 99), 4);
    EXPECT_TRUE(fn::VarToBool("true"));
    EXPECT_TRUE(fn::VarToBool(1));
    EXPECT_FALSE(fn::VarToBool("maybe"));
    EXPECT_FALSE(fn::VarToBool(QVariant()));
    // -1 is the integer form of "no value" and turns into an invalid QVariant, which callers can
    // test with isValid().
    EXPECT_FALSE(fn::DbIntToVariant(-1).isValid());
    EXPECT_EQ(fn::DbIntToVariant(7).toInt(), 7);
    EXPECT_EQ(fn::ReplaceNullWith(QVariant(), 3).toInt(), 3);
    // Unlike VarToIntDef, this function does not treat an empty string as null, so the string is
    // kept.
    EXPECT_EQ(fn::ReplaceNullWith(QString(""), 3).toString(), "");
    EXPECT_EQ(fn::IfThen(false, 1, "b").toString(), "b");
    EXPECT_TRUE(fn::IsIntegerInList(3, {1, 2, 3}));
    EXPECT_FALSE(fn::IsIntegerInList(4, {}));
    EXPECT_EQ(fn::BoolToStr(true), "True");
    EXPECT_EQ(fn::CompareValue(false, true), -1);
    EXPECT_EQ(fn::CompareValue(true, true), 0);
}

TEST(fnVariants, DateAndNumberText)
{
    const rtl::TDateTime dt = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(fn::VariantToStdDate(QVariant(), ""), "");
    // An empty format selects yyyy/mm/dd. In a given format, minutes are written nn, since mm is
    // the month.
    EXPECT_EQ(fn::VariantToStdDate(QVariant::fromValue(dt), ""), "2024/03/05");
    EXPECT_EQ(fn::VariantToStdDate(QVariant::fromValue(dt), "hh:nn"), "14:07");
    // A QSize has no date meaning. The failure is reported as marker text in the result, not as an
    // exception, and VariantToNumber does the same below.
    EXPECT_EQ(fn::VariantToStdDate(QVariant::fromValue(QSize(1, 1)), ""), "<invalid date/time>");
    EXPECT_EQ(fn::VariantToNumber(QVariant(), "0.00"), "");
    EXPECT_EQ(fn::VariantToNumber(1234.5, "#,##0.00"), "1,234.50");
    EXPECT_EQ(fn::VariantToNumber("abc", "0"), "<invalid number>");
}

TEST(fnEnumerations, ConversionErrors)
{
    EXPECT_EQ(fn::CheckBoxStateToTNullBoolean(Qt::PartiallyChecked), -1);
    EXPECT_EQ(fn::CheckBoxStateToTNullBoolean(Qt::Checked), 1);
    EXPECT_EQ(fn::CheckBoxStateToTNullBoolean(Qt::Unchecked), 0);
    try {
        // The cast makes a value that no enumerator has, to reach the error branch. FAIL() returns
        // from the test, so arriving there without an exception is reported.
        fn::CheckBoxStateToTNullBoolean(static_cast<Qt::CheckState>(7));
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "fn.CheckBoxStateToTNullBoolean: invalid Value (TNullBoolean)");
    }
    EXPECT_EQ(fn::YesNoBothToInt(TOrvoYesNoBoth::ynbBoth), 2);
    // The numbers do not follow the usual boolean reading: 1 is No and 2 is Both. Code that stores
    // these integers depends on this order.
    EXPECT_EQ(fn::IntToYesNoBoth(1), TOrvoYesNoBoth::ynbNo);
    try {
        fn::IntToYesNoBoth(3);
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot convert \"3\" to TOrvoYesNoBoth");
    }
    try {
        fn::YesNoBothToInt(static_cast<TOrvoYesNoBoth>(9));
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot convert unknown TOrvoYesNoBoth to Integer");
    }
}

TEST(fnTimeSpans, SecondsToStrHMS)
{
    // Hours are not folded into days: 360000 s is 100 hours. Trimming drops an hour part of zero
    // and the leading zero of the first part left, but keeps the minutes: 307 s = 5 * 60 + 7 gives
    // 5:07, and 59 s gives 0:59.
    const struct { int Secs; bool Trim; const char* Out; } cases[] = {
        {307, false, "00:05:07"}, {360000, false, "100:00:00"}, {307, true, "5:07"},
        {3907, true, "1:05:07"}, {59, true, "0:59"}, {3600, true, "1:00:00"}, {3600, false, "01:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fn::SecondsToStrHMS(c.Secs, c.Trim), QString(c.Out)) << c.Secs;
}

TEST(fnTimeSpans, SecondsToSMSMessageParts)
{
    const struct { int Secs; const char* Out; } cases[] = {
        {3, "3"}, {0, "0"}, {59, "59"}, {60, "1"}, {120, "2"}, {-60, "-1"}, {61, "??"}, {-5, "??"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fn::SecondsToSMSMessageParts(c.Secs), QString(c.Out)) << c.Secs;
}

TEST(fnTimeSpans, DecimalMonthsBetweenDates)
{
    const rtl::TDateTime a = rtl::EncodeDate(2024, 1, 16), b = rtl::EncodeDate(2024, 3, 1);
    // Each month counts by its own length: 16 January to the end of the month is 16 of 31 days,
    // February is one whole month, and 1 March adds nothing. Swapping the dates only changes the
    // sign.
    EXPECT_NEAR(fn::DecimalMonthsBetweenDates(a, b), 16.0 / 31 + 1, 1e-12);
    EXPECT_NEAR(fn::DecimalMonthsBetweenDates(b, a), -(16.0 / 31 + 1), 1e-12);
    // Within one month the day difference is divided by that month's length, here 14 days of a
    // leap February's 29.
    EXPECT_NEAR(fn::DecimalMonthsBetweenDates(rtl::EncodeDate(2024, 2, 1), rtl::EncodeDate(2024, 2, 15)),
                14.0 / 29, 1e-12);
}

class fnServerClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures this and reads FNow at each call. TearDown must replace it, or the
        // global clock would keep pointing to a destroyed fixture.
        TOrvoDefaults::SetServerClock([this] { return FNow; });
    }
    void TearDown() override { TOrvoDefaults::SetServerClock({}); }
    // A time of day with milliseconds, so that tests can see whether a function cuts the time off
    // or keeps it.
    rtl::TDateTime FNow = rtl::EncodeDateTime(2024, 5, 20, 10, 30, 15, 250);
};

TEST_F(fnServerClock, ServerDates)
{
    EXPECT_EQ(fn::ServerDateTime().Value, FNow.Value);
    EXPECT_EQ(fn::ServerToday().Value, rtl::EncodeDate(2024, 5, 20).Value);
    // The last second has its milliseconds at zero, so moments after 23:59:59.000 on the same day
    // lie beyond this value.
    EXPECT_EQ(rtl::DateTimeToISO(fn::ServerLastSecondToday()), "2024-05-20T23:59:59.000");
    EXPECT_EQ(rtl::DateTimeToISO(fn::LastSecondOfDay(rtl::EncodeDate(2000, 2, 29))), "2000-02-29T23:59:59.000");
}

TEST_F(fnServerClock, MonthsRemaining)
{
    auto expiry = CreateNullDateTime();
    // A date object that is null and a missing object are treated alike: no months remain.
    EXPECT_EQ(fn::BillingPresentationAndRocCalcMonthsRemaining(expiry, true), 0);
    EXPECT_EQ(fn::BillingPresentationAndRocCalcMonthsRemaining(nullptr, true), 0);
    expiry->SetDateTime(false, rtl::EncodeDate(2024, 5, 31));
    EXPECT_EQ(fn::BillingPresentationAndRocCalcMonthsRemaining(expiry, true), 0);
    EXPECT_EQ(fn::BillingPresentationAndRocCalcMonthsRemaining(expiry, false), 0);
    // 20 May to 1 June is only 12 days. With true the change of calendar month counts as 1; with
    // false the result is 0, as no full month has passed.
    expiry->SetDateTime(false, rtl::EncodeDate(2024, 6, 1));
    EXPECT_EQ(fn::BillingPresentationAndRocCalcMonthsRemaining(expiry, true), 1);
    EXPECT_EQ(fn::BillingPresentationAndRocCalcMonthsRemaining(expiry, false), 0);
    expiry->SetDateTime(false, rtl::EncodeDate(2023, 12, 1));
    // A past expiry gives a negative count: from 1 December to 20 May five full months have gone
    // by.
    EXPECT_EQ(fn::BillingPresentationAndRocCalcMonthsRemaining(expiry, false), -5);
}

TEST_F(fnServerClock, LeaseIsActiveNow)
{
    auto end = CreateNullDateTime();
    // The start lies one millisecond ahead of the clock, so the lease has not begun. A start equal
    // to the clock, tested below, already counts as active.
    EXPECT_FALSE(fn::LeaseIsActiveNow(rtl::IncMilliSecond(FNow, 1), end));
    EXPECT_TRUE(fn::LeaseIsActiveNow(rtl::EncodeDate(2020, 1, 1), end));
    EXPECT_TRUE(fn::LeaseIsActiveNow(FNow, nullptr));
    // The end is inclusive: an end equal to now is still active, and one millisecond earlier is
    // not. A null end or a missing end object leaves the lease open.
    end->SetDateTime(false, FNow);
    EXPECT_TRUE(fn::LeaseIsActiveNow(rtl::EncodeDate(2020, 1, 1), end));
    end->SetDateTime(false, rtl::IncMilliSecond(FNow, -1));
    EXPECT_FALSE(fn::LeaseIsActiveNow(rtl::EncodeDate(2020, 1, 1), end));
}

TEST(fnDateText, NullableAndNullDates)
{
    // Parts that are zero are left off from the right: midnight drops the time, and zero seconds
    // drop only the seconds.
    const struct { rtl::TDateTime In; const char* Out; } cases[] = {
        {rtl::EncodeDate(2024, 3, 5), "2024/03/05"},
        {rtl::EncodeDateTime(2024, 3, 5, 14, 7, 0, 0), "2024/03/05 14:07"},
        {rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0), "2024/03/05 14:07:09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fn::TNullableDateTimeToCompactString(TNullable<rtl::TDateTime>(c.In)), QString(c.Out));
    EXPECT_EQ(fn::TNullableDateTimeToCompactString(TNullable<rtl::TDateTime>()), "");

    auto a = CreateNullDateTime(), b = CreateNullDateTime();
    EXPECT_EQ(fn::NullDateTimeGetAsString(a, "yyyy"), "");
    // The text is read in the fixed order yyyy/mm/dd with an optional time; the format argument
    // has no effect on parsing.
    fn::NullDateTimeSetAsString(a, "2024/02/29 08:00:00", "ignored");
    EXPECT_FALSE(a->GetIsNull());
    EXPECT_EQ(fn::NullDateTimeGetAsString(a, "yyyy/mm/dd hh:nn"), "2024/02/29 08:00");
    // A null end leaves its side of the period empty but keeps the separator, and the time of day
    // of a is not shown.
    EXPECT_EQ(fn::DateTimePeriodToStr(a, b, "-"), "2024/02/29-");
    fn::NullDateTimeSetAsString(a, "", "");
    EXPECT_TRUE(a->GetIsNull());
    // a was null before this call and must still be null afterwards, so a failed parse leaves no
    // partial date behind.
    EXPECT_THROW(fn::NullDateTimeSetAsString(a, "29 Feb", ""), rtl::EConvertError);
    EXPECT_TRUE(a->GetIsNull());
}

TEST(fnDateText, FormatStrToDateTime)
{
    EXPECT_EQ(rtl::DateTimeToISO(fn::FormatStrToDateTime("ignored", "2024/02/29 13:45:10")),
              "2024-02-29T13:45:10.000");
    EXPECT_EQ(fn::FormatStrToDateTime("", "2024/02/29").Value, rtl::EncodeDate(2024, 2, 29).Value);
    // The day is checked against the real month: 2024 is a leap year, so 29 February passes and 30
    // February throws.
    EXPECT_THROW(fn::FormatStrToDateTime("", "2024/02/30"), rtl::EConvertError);
    EXPECT_EQ(fn::DateTimePeriodToStr(rtl::EncodeDate(2024, 1, 2), rtl::EncodeDate(2024, 3, 4), " - "),
              "2024/01/02 - 2024/03/04");
}

TEST(fnLines, MakeCSVLine)
{
    EXPECT_EQ(fn::MakeCSVLine({}), "");
    // Each value is enclosed in quotes, even an empty one. A double quote inside a value becomes
    // two single quotes, unlike the doubling used by QuoteCsvValueIfNeeded and CommaCatenate.
    EXPECT_EQ(fn::MakeCSVLine({"a", "say \"hi\"", ""}), "\"a\",\"say ''hi''\",\"\"");
}

TEST(fnLines, QuoteCsvValueIfNeeded)
{
    // The comma leads to enclosing quotes, and the trailing space is kept inside them. Without a
    // comma, runs of white space shrink to one space and the ends are trimmed.
    EXPECT_EQ(fn::QuoteCsvValueIfNeeded("a,b "), "\"a,b \"");
    EXPECT_EQ(fn::QuoteCsvValueIfNeeded(" a\t\tb\r\n"), "a b");
    EXPECT_EQ(fn::QuoteCsvValueIfNeeded("5\" pipe"), "5\"\" pipe");
}

TEST(fnLines, CommaCatenate)
{
    rtl::TStringList lines(QStringList{"a", "", "b c", "x,y", "q\"q"});
    // Empty entries are skipped, not written as empty fields, so positions in the output need not
    // match the list. A comma or a quote forces quoting; a space alone does not.
    EXPECT_EQ(fn::CommaCatenate(lines), "a,b c,\"x,y\",\"q\"\"q\"");
    EXPECT_EQ(fn::CommaCatenate(QStringList{" a", "  ", "b"}), " a,b");
    // CR LF, a lone LF and a lone CR each end a line, and the blank line between them is dropped.
    EXPECT_EQ(fn::LinesToCommaSeperated("a\r\n\nb c\rd"), "a,b c,d");
}

TEST(fnLines, SplittingIntoLists)
{
    rtl::TStringList list;
    // The separator inside the quoted part does not split, so three items result, not four.
    fn::ParseCSVString("one|\"two|three\"|four", list, u'|', u'"');
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(1), "two|three");
    rtl::TStringList loose;
    loose.Add("old");
    // The list is emptied first, so "old" disappears. Spaces split as well as the given separator,
    // which turns b c into two items unless it is quoted.
    fn::ConvertStrToList("a;b c;\"d e\"", u';', loose);
    EXPECT_EQ(loose.ToQStringList(), (QStringList{"a", "b", "c", "d e"}));
}

} // namespace
