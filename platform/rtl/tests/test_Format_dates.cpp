/*
 * Covers writing date-times by pattern and reading them back from text. FormatDateTime works
 * through a pattern's letters, taking separators, names and the short forms such as "c" from the
 * settings, and keeps patterns it has read for later calls. The StrTo functions take the order of
 * day, month and year from ShortDateFormat and raise EConvertError with the text quoted, while the
 * Try and Def forms report the same failure by a bool or a fallback value.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include "testing/QtPrint.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {

// The one-digit month, day, minute and second show whether zeros are padded, and the afternoon
// hour shows whether the twelve-hour clock is in use.
const TDateTime kSample = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);   // a Tuesday

struct DateFormatCase {
    const char* Pattern;
    const char* Expected;
};

// Runs of one letter form a field, so "yyyymmdd" needs no separators. An m run means the month
// unless it follows an hour, and an am/pm mark anywhere in the pattern turns its hours to the
// twelve-hour clock. Quoted text is copied as it stands. The table is also used by the test of
// kept formats, which needs it to stay longer than the number of formats kept.
const DateFormatCase kFormats[] = {
    {"yyyy/mm/dd hh:nn:ss", "2024/03/05 14:07:09"},
    {"dd/mm/yyyy", "05/03/2024"},
    {"hh:mm:ss", "14:07:09"},             // mm after hh is the minute
    {"yyyy/MM/dd", "2024/03/05"},         // the settings' spelling
    {"HH:mm", "14:07"},
    {"HH:mm:ss", "14:07:09"},
    {"mmm yyyy", "Mar 2024"},
    {"mmmm d, yy", "March 5, 24"},
    {"ddd", "Tue"},
    {"dddd", "Tuesday"},
    {"d/m/y", "5/3/24"},
    {"c", "2024/03/05 14:07:09"},
    {"t", "14:07"},
    {"tt", "14:07:09"},
    {"ddddd", "2024/03/05"},
    {"dddddd", "2024/03/05"},
    {"h:nn am/pm", "2:07 pm"},
    {"hh:nn AM/PM", "02:07 PM"},
    {"h a/p", "2 p"},
    {"h ampm", "2 PM"},
    {"hh:nn:ss.zzz", "14:07:09.045"},
    {"s.z", "9.45"},
    {"'Week of' dd mmm", "Week of 05 Mar"},
    {"\"at\" hh\"h\"nn", "at 14h07"},
    {"yyyymmdd", "20240305"},
    {"hh:nn, mm", "14:07, 03"},           // after the minute it is the month again
    {"yyyy-mm-dd", "2024-03-05"},
};

} // namespace

TEST(FormatDateTime, Patterns)
{
    for (const DateFormatCase& c : kFormats)
        EXPECT_EQ(FormatDateTime(c.Pattern, kSample), QString::fromUtf8(c.Expected)) << c.Pattern;
}

TEST(FormatDateTime, SeparatorsAndTwelveHourEdges)
{
    TFormatSettings fs;
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    // Slash and colon in a pattern stand for the separators of the settings, so they print here as
    // a dash and a dot.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", kSample, fs), "2024-03-05 14.07");
    EXPECT_EQ(DateToStr(kSample, fs), "2024-03-05");
    // Midnight and noon are both hour 12 on this clock: hour 0 gives 12 am and hour 12 gives 12
    // pm.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(0, 5, 0, 0)), "12:05 am");
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(12, 5, 0, 0)), "12:05 pm");
    // Quoted, the mark is plain text and must not switch the hour from 15 to 3.
    EXPECT_EQ(FormatDateTime("hh 'am/pm'", EncodeTime(15, 0, 0, 0)), "15 am/pm");
}

// A format is read once and kept: the kept steps must not carry one call's
// settings into the next, and a format pushed out of the kept few by others
// (more than are kept, nested ones included) reads the same when it comes back.
TEST(FormatDateTime, KeptFormatsFollowTheSettingsOfEachCall)
{
    TFormatSettings dashes;
    dashes.DateSeparator = '-';
    dashes.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    dashes.LongTimeFormat = QStringLiteral("hh'h'nn");
    // The month names count from zero, so index 2 is March.
    dashes.ShortMonthNames[2] = QStringLiteral("Mrt");
    // Each pattern is used under both settings in direct succession, so a kept format that had
    // stored expanded text or names would print the previous caller's. "c" and "tt" also pull in
    // the settings' own date and time patterns, which are the nested ones.
    const struct {
        const TFormatSettings* Settings;
        const char* Pattern;
        const char* Expected;
    } calls[] = {
        {&InvariantFormatSettings(), "c", "2024/03/05 14:07:09"}, {&dashes, "c", "05-03-2024 14h07"},
        {&InvariantFormatSettings(), "ddddd mmm", "2024/03/05 Mar"}, {&dashes, "ddddd mmm", "05-03-2024 Mrt"},
        {&dashes, "tt", "14h07"}, {&InvariantFormatSettings(), "tt", "14:07:09"},
    };
    // The second round comes after the long table has pushed these formats out, so they have to be
    // read afresh.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : calls)
            EXPECT_EQ(FormatDateTime(c.Pattern, kSample, *c.Settings), QString::fromUtf8(c.Expected)) << c.Pattern;
        for (const DateFormatCase& c : kFormats)   // more formats than are kept
            EXPECT_EQ(FormatDateTime(c.Pattern, kSample), QString::fromUtf8(c.Expected)) << c.Pattern;
    }
}

TEST(FormatDateTime, ShortForms)
{
    const TDateTime midnight = EncodeDate(2024, 3, 5);
    EXPECT_EQ(DateTimeToStr(midnight), "2024/03/05");
    EXPECT_EQ(DateTimeToStr(kSample), "2024/03/05 14:07:09");
    // The time is left out only for an exact midnight. One millisecond later it is written, even
    // though it shows as zeros.
    EXPECT_EQ(DateTimeToStr(midnight.Value + 1 / MSecsPerDay), "2024/03/05 00:00:00");
    EXPECT_EQ(DateToStr(kSample), "2024/03/05");
    EXPECT_EQ(TimeToStr(kSample), "14:07:09");
    // An empty pattern gives what DateTimeToStr gives for this value, so a midnight shows the date
    // alone.
    EXPECT_EQ(FormatDateTime("", midnight), "2024/03/05");
    EXPECT_EQ(DateToStr(0), "1899/12/30");
}

TEST(StrToDate, ParsesBySettingsOrder)
{
    EXPECT_EQ(StrToDate("2024/03/05").Value, EncodeDate(2024, 3, 5).Value);
    EXPECT_EQ(StrToDate(" 2024/3/5 ").Value, EncodeDate(2024, 3, 5).Value);
    EXPECT_EQ(StrToDate("2000/02/29").Value, EncodeDate(2000, 2, 29).Value);
    TFormatSettings dmy;
    dmy.ShortDateFormat = "dd/mm/yyyy";
    EXPECT_EQ(StrToDate("05/03/2024", dmy).Value, EncodeDate(2024, 3, 5).Value);
    TFormatSettings mdy;
    // Upper-case letters set the order as well, and the slash here matches the dash given as
    // DateSeparator.
    mdy.ShortDateFormat = "M/d/yyyy";
    mdy.DateSeparator = '-';
    EXPECT_EQ(StrToDate("3-5-2024", mdy).Value, EncodeDate(2024, 3, 5).Value);
    // Two-digit years fall in the window of 50 years around this year.
    const int thisYear = YearOf(Now());
    // The two digits are worked out from the current year so that the test holds in any year: in
    // 2030 they would be 40 and have to read as 2040.
    const int yy = (thisYear + 10) % 100;
    EXPECT_EQ(YearOf(StrToDate(QString::asprintf("%02d/01/01", yy))), thisYear + 10);
    const int old = (thisYear - 40) % 100;
    EXPECT_EQ(YearOf(StrToDate(QString::asprintf("%02d/01/01", old))), thisYear - 40);
    // Month and day alone take this year.
    EXPECT_EQ(StrToDate("03/05").Value, EncodeDate(thisYear, 3, 5).Value);
}

TEST(StrToDate, RejectsWithOriginalTexts)
{
    // The date reader wants the settings' separator and refuses a time after the date. "2024/03"
    // has two parts and so would be month and day, but 2024 is no month.
    for (const char* bad : {"2023/02/29", "1900/02/29", "1999/02/30", "2024/13/01", "2024-03-05", "", "abc",
                            "2024/03/05 10:00", "2024/03", "2024//05"}) {
        TDateTime dt;
        EXPECT_FALSE(TryStrToDate(bad, dt)) << bad;
    }
    try {
        StrToDate("2023/02/29");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'2023/02/29' is not a valid date");
    }
    try {
        StrToTime("25:00");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'25:00' is not a valid time");
    }
    try {
        StrToDateTime("2024/03/05 10:61");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'2024/03/05 10:61' is not a valid date and time");
    }
    EXPECT_EQ(StrToDateDef("x", 5).Value, 5.0);
    EXPECT_EQ(StrToDateTimeDef("x", 6).Value, 6.0);
}

TEST(StrToTime, Forms)
{
    // 12 am is hour 0 and 12 pm is hour 12, while the other pm hours gain twelve, so 2:05 PM is
    // 14:05.
    const struct { const char* Text; int H, N, S, Ms; } cases[] = {
        {"10:30", 10, 30, 0, 0}, {"10:30:15", 10, 30, 15, 0}, {"10:30:15.250", 10, 30, 15, 250},
        {"2:05 PM", 14, 5, 0, 0}, {"12:00 am", 0, 0, 0, 0}, {"12:00 PM", 12, 0, 0, 0}, {" 23:59:59.999 ", 23, 59, 59, 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToTime(c.Text).Value, EncodeTime(c.H, c.N, c.S, c.Ms).Value) << c.Text;
    // With a mark the hour has to lie between 1 and 12, which rules out 13:00 PM and 0:30 AM. A
    // separator with nothing after it is refused too.
    for (const char* bad : {"24:00", "10:60", "13:00 PM", "0:30 AM", "10:", "10:30:", "10.30", "x"}) {
        TDateTime dt;
        EXPECT_FALSE(TryStrToTime(bad, dt)) << bad;
    }
}

TEST(StrToDateTime, DateWithOptionalTime)
{
    EXPECT_EQ(StrToDateTime("2024/03/05 14:07:09").Value, EncodeDateTime(2024, 3, 5, 14, 7, 9, 0).Value);
    EXPECT_EQ(StrToDateTime("2024/03/05").Value, EncodeDate(2024, 3, 5).Value);
    EXPECT_EQ(StrToDateTime("2024/03/05 2:07 pm").Value, EncodeDateTime(2024, 3, 5, 14, 7, 0, 0).Value);
    // A time without a date falls on day zero, so the value is the bare fraction.
    EXPECT_EQ(StrToDateTime("14:07").Value, EncodeTime(14, 7, 0, 0).Value);
    EXPECT_EQ(StrToDateTime("1899/12/29 06:00").Value, -1.25);
    // What DateTimeToStr writes reads back.
    const TDateTime dt = EncodeDateTime(2024, 12, 31, 23, 59, 59, 0);
    // The sample has no milliseconds because the default long time format does not write them, and
    // a value that had some would not come back equal.
    EXPECT_EQ(StrToDateTime(DateTimeToStr(dt)).Value, dt.Value);
}

// The display text of every date cell, across the calendar and the day:
// the date, and the time with seconds unless the value is a midnight.
TEST(DateTimeToStr, WritesDateAndTimeOfEveryValueInATableAsTheSettingsSpellThem)
{
    TFormatSettings dotted;
    // These dots are literal text. The dash set as DateSeparator must not show up, since only a
    // slash in the pattern stands for it.
    dotted.ShortDateFormat = QStringLiteral("dd.mm.yy");
    dotted.LongTimeFormat = QStringLiteral("h:nn:ss.zzz am/pm");
    dotted.DateSeparator = QLatin1Char('-');
    int failures = 0;
    for (int year = 1; year <= 9999; year += 7) {
        // All fields come from the year, so that they vary together without a random source: 2024
        // gives 9 September, 08:44:08.024. The day never passes 28, which makes it valid in any
        // month.
        const int month = year % 12 + 1, day = year % 28 + 1;
        const int hour = year % 24, minute = year % 60, second = (year * 7) % 60, ms = year % 1000;
        for (const bool midnight : {false, true}) {
            const TDateTime dt = midnight ? EncodeDate(year, month, day)
                                          : EncodeDateTime(year, month, day, hour, minute, second, ms);
            QString expected = QString::asprintf("%04d/%02d/%02d", year, month, day);
            // A time can come out as zero even in the pass that is not midnight: year 6000 gives
            // zero for all four fields, and then no time is expected.
            if (!midnight && (hour || minute || second || ms))
                expected += QString::asprintf(" %02d:%02d:%02d", hour, minute, second);
            QString expectedDotted = QString::asprintf("%02d.%02d.%02d", day, month, year % 100);
            if (!midnight && (hour || minute || second || ms))
                expectedDotted += QString::asprintf(" %d:%02d:%02d.%03d %s", hour % 12 == 0 ? 12 : hour % 12, minute,
                                                    second, ms, hour >= 12 ? "pm" : "am");
            const QString got = DateTimeToStr(dt), gotDotted = DateTimeToStr(dt, dotted);
            // The count goes up for each mismatch but only the first ten are printed. The check
            // after the loop fails on the total.
            if ((got != expected || gotDotted != expectedDotted) && ++failures <= 10)
                ADD_FAILURE() << got.toStdString() << " / " << gotDotted.toStdString() << " expected "
                              << expected.toStdString() << " / " << expectedDotted.toStdString();
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(DateTimeToStr(TDateTime(0)), QStringLiteral("1899/12/30"));
    EXPECT_EQ(DateTimeToStr(TDateTime(-1.25)), QStringLiteral("1899/12/29 06:00:00"));
}
