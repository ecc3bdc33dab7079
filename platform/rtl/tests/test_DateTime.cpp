/*
 * Pins a date-time kept as a double that counts days from 1899-12-30, with the time of day in the
 * fraction. Below zero the whole part still picks the day, but the fraction runs forward from that
 * day's midnight, so plain addition and subtraction go wrong there. The tests encode, decode, step
 * and compare such values on both sides of day zero. They also take them through ISO text and Qt's
 * types, where each must come back to the millisecond.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include "testing/QtPrint.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(DateTime, EpochAndNegativeValues)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30).Value, 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1).Value, 2.0);
    EXPECT_EQ(EncodeDate(1970, 1, 1).Value, UnixDateDelta);
    EXPECT_EQ(EncodeDate(1, 1, 1).Value, MinDateTime);
    // The -1 picks 29 December and the .25 adds six hours to it, so the value is -1.25 and not
    // -0.75.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0).Value, -1.25);
    const TSystemTime t = DecodeDateTime(-1.25);
    EXPECT_EQ(t.Year, 1899);
    EXPECT_EQ(t.Month, 12);
    EXPECT_EQ(t.Day, 29);
    EXPECT_EQ(t.Hour, 6);
    EXPECT_EQ(t.Minute, 0);
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", 0), "1899/12/30");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", -1.25), "1899/12/29 06:00");
    // -0.25 and 0.25 are the same moment, 06:00 on day zero, because the whole part is 0 in both.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", -0.25), "1899/12/30 06:00");
    // DayOfWeek counts from Sunday as 1, DayOfTheWeek from Monday as 1, so a Sunday is 1 in the
    // first and 7 in the second.
    EXPECT_EQ(DayOfWeek(0), 7);                        // 1899-12-30 was a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);   // Monday
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 1, 7)), 7);
    EXPECT_EQ(DateOf(-1.25).Value, -1.0);
    // TimeOf drops the sign, so the result can be used as a time of day.
    EXPECT_EQ(TimeOf(-1.25).Value, 0.25);
}

TEST(DateTime, LeapDays)
{
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 has one. Years
    // run from 1 to 9999.
    const struct { int Y, M, D; bool Valid; } cases[] = {
        {2000, 2, 29, true}, {1900, 2, 29, false}, {2024, 2, 29, true}, {2023, 2, 29, false},
        {1999, 2, 30, false}, {2023, 4, 31, false}, {2023, 13, 1, false}, {0, 1, 1, false},
        {9999, 12, 31, true}, {10000, 1, 1, false}, {2023, 1, 0, false},
    };
    for (const auto& c : cases) {
        TDateTime dt;
        EXPECT_EQ(TryEncodeDate(c.Y, c.M, c.D, dt), c.Valid) << c.Y << "-" << c.M << "-" << c.D;
        if (c.Valid) {
            int y, m, d;
            DecodeDate(dt, y, m, d);
            // Folding the parts into one number, such as 20240229, checks all three at once.
            EXPECT_EQ(y * 10000 + m * 100 + d, c.Y * 10000 + c.M * 100 + c.D);
        }
    }
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateTime, MillisecondRoundTrips)
{
    // The rows take in both ends of the calendar and the milliseconds on either side of day zero,
    // where the sign of the value changes.
    const struct { int Y, M, D, H, N, S, Ms; } cases[] = {
        {2024, 3, 15, 23, 59, 59, 999}, {9999, 12, 31, 23, 59, 59, 999}, {1, 1, 1, 0, 0, 0, 1},
        {1899, 12, 29, 23, 59, 59, 999}, {1899, 12, 30, 0, 0, 0, 1}, {1850, 6, 1, 12, 30, 15, 500},
        {2000, 2, 29, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TDateTime dt = EncodeDateTime(c.Y, c.M, c.D, c.H, c.N, c.S, c.Ms);
        const TSystemTime t = DecodeDateTime(dt);
        EXPECT_EQ(QString::asprintf("%d-%d-%d %d:%d:%d.%d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.MSec),
                  QString::asprintf("%d-%d-%d %d:%d:%d.%d", c.Y, c.M, c.D, c.H, c.N, c.S, c.Ms));
        TDateTime back;
        ASSERT_TRUE(TryISOToDateTime(DateTimeToISO(dt), back));
        // The double itself must come back, not just a value that decodes to the same millisecond.
        EXPECT_EQ(back.Value, dt.Value);
        EXPECT_EQ(FromQDateTime(ToQDateTime(dt)).Value, dt.Value);
    }
    EXPECT_EQ(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999).Value, MaxDateTime);
    // Decoding rounds to the millisecond and carries into the next day.
    const TSystemTime t = DecodeDateTime(EncodeDate(2024, 12, 31).Value + 0.99999999999);
    // The fraction is about a thousandth of a millisecond short of a full day, so it rounds up to
    // midnight and the carry runs through day, month and year.
    EXPECT_EQ(t.Year, 2025);
    EXPECT_EQ(t.Month, 1);
    EXPECT_EQ(t.Day, 1);
    EXPECT_EQ(t.Hour + t.Minute + t.Second + t.MSec, 0);
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", EncodeTime(10, 0, 0, 0).Value + 0.4 / MSecsPerDay), "10:00:00.000");
    // 59.999 seconds plus 0.6 ms rounds to 60, which must show as the next minute and not as
    // 10:00:60.
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", EncodeTime(10, 0, 59, 999).Value + 0.6 / MSecsPerDay), "10:01:00.000");
}

TEST(DateTime, CalendarHelpers)
{
    const TDateTime jan31 = EncodeDateTime(2024, 1, 31, 10, 30, 0, 0);
    // The day is cut to the length of the target month and the time is kept: 31 January becomes 29
    // February in 2024 and 28 February in 2025.
    EXPECT_EQ(IncMonth(jan31).Value, EncodeDateTime(2024, 2, 29, 10, 30, 0, 0).Value);
    EXPECT_EQ(IncMonth(jan31, 13).Value, EncodeDateTime(2025, 2, 28, 10, 30, 0, 0).Value);
    EXPECT_EQ(IncMonth(jan31, -2).Value, EncodeDateTime(2023, 11, 30, 10, 30, 0, 0).Value);
    EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29)).Value, EncodeDate(2025, 2, 28).Value);
    // -0.25 is 06:00 on 30 December, so a day later is 1.25. Adding 1 to the double would give
    // 0.75, which is 18:00 on the same day.
    EXPECT_EQ(IncDay(-0.25, 1).Value, EncodeDateTime(1899, 12, 31, 6, 0, 0, 0).Value);
    // Stepping back across day zero has to change the form of the value: 29 December 23:00 is -1 -
    // 23/24, about -1.958.
    EXPECT_EQ(IncHour(EncodeDateTime(1899, 12, 30, 1, 0, 0, 0), -2).Value, EncodeDateTime(1899, 12, 29, 23, 0, 0, 0).Value);
    EXPECT_EQ(IncMinute(EncodeDate(2024, 1, 1), 90).Value, EncodeDateTime(2024, 1, 1, 1, 30, 0, 0).Value);
    EXPECT_EQ(IncSecond(EncodeDate(2024, 1, 1), -1).Value, EncodeDateTime(2023, 12, 31, 23, 59, 59, 0).Value);
    EXPECT_EQ(IncMilliSecond(EncodeDate(2024, 1, 1), 1).Value, EncodeDateTime(2024, 1, 1, 0, 0, 0, 1).Value);
    EXPECT_EQ(StartOfTheMonth(jan31).Value, EncodeDate(2024, 1, 1).Value);
    // An end is the last millisecond inside the period, not the start of the next one.
    EXPECT_EQ(EndOfTheMonth(EncodeDate(2024, 2, 3)).Value, EncodeDateTime(2024, 2, 29, 23, 59, 59, 999).Value);
    EXPECT_EQ(StartOfTheDay(jan31).Value, EncodeDate(2024, 1, 31).Value);
    EXPECT_EQ(EndOfTheDay(jan31).Value, EncodeDateTime(2024, 1, 31, 23, 59, 59, 999).Value);
    EXPECT_EQ(StartOfTheYear(jan31).Value, EncodeDate(2024, 1, 1).Value);
    EXPECT_EQ(EndOfTheYear(jan31).Value, EncodeDateTime(2024, 12, 31, 23, 59, 59, 999).Value);
    EXPECT_EQ(YearOf(jan31), 2024);
    EXPECT_EQ(MonthOf(jan31), 1);
    EXPECT_EQ(DayOf(jan31), 31);
    EXPECT_EQ(HourOf(jan31), 10);
    EXPECT_EQ(MinuteOf(jan31), 30);
}

TEST(DateTime, Spans)
{
    const TDateTime a = EncodeDate(2024, 1, 1);
    // Spans count completed units and ignore the order of the arguments: 30 days and 23 hours are
    // 30 days.
    EXPECT_EQ(DaysBetween(a, EncodeDateTime(2024, 1, 31, 23, 0, 0, 0)), 30);
    EXPECT_EQ(DaysBetween(EncodeDate(2024, 1, 31), a), 30);
    // 30.4375 days a month: 2024-01-01 .. 2024-01-31 is 30 days, not yet a month.
    EXPECT_EQ(MonthsBetween(a, EncodeDate(2024, 1, 31)), 0);
    // 31 / 30.4375 is just over 1, and the 365 days of the next check give 11.99, so still 11
    // months.
    EXPECT_EQ(MonthsBetween(a, EncodeDate(2024, 2, 1)), 1);
    EXPECT_EQ(MonthsBetween(a, EncodeDate(2024, 12, 31)), 11);
    EXPECT_EQ(YearsBetween(a, EncodeDate(2024, 12, 31)), 0);
    EXPECT_EQ(YearsBetween(a, EncodeDate(2025, 1, 1)), 1);
    EXPECT_EQ(SecondsBetween(EncodeTime(10, 0, 0, 0), EncodeTime(10, 0, 1, 0)), 1);
    EXPECT_EQ(SecondsBetween(EncodeTime(10, 0, 1, 999), EncodeTime(10, 0, 0, 0)), 1);
    // From 29 December 06:00 to 30 December 06:00 is one day, although the two doubles differ by
    // 1.5.
    EXPECT_EQ(MilliSecondsBetween(-1.25, 0.25), 86400000);
    EXPECT_EQ(DaysBetween(-1.25, 1.25), 2);
    // Values a tenth of a millisecond apart count as equal, which absorbs the noise of computed
    // doubles.
    EXPECT_EQ(CompareDateTime(a, a.Value + 0.1 / MSecsPerDay), 0);
    EXPECT_EQ(CompareDateTime(-1.25, -0.5), -1);   // 12-29 06:00 before 12-30 12:00
    EXPECT_EQ(CompareDate(a, a.Value + 0.9), 0);
    EXPECT_TRUE(SameDate(-1.25, -1.75));
    EXPECT_TRUE(DateTimeInRange(a, a, a.Value + 1));
    // The last argument leaves out the ends of the range, so a value equal to the start is no
    // longer inside.
    EXPECT_FALSE(DateTimeInRange(a, a, a.Value + 1, false));
}

TEST(DateTime, QtConversions)
{
    const TDateTime dt = EncodeDateTime(2024, 5, 6, 7, 8, 9, 10);
    const QDateTime q = ToQDateTime(dt);
    EXPECT_EQ(q.date(), QDate(2024, 5, 6));
    EXPECT_EQ(q.time(), QTime(7, 8, 9, 10));
    EXPECT_EQ(q.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(ToQDate(dt), QDate(2024, 5, 6));
    EXPECT_EQ(FromQDate(QDate(1899, 12, 29)).Value, -1.0);
    // Invalid Qt dates become 0, which is also the value of 1899-12-30, so the two cannot be told
    // apart afterwards.
    EXPECT_EQ(FromQDate(QDate()).Value, 0.0);
    EXPECT_EQ(FromQDateTime(QDateTime()).Value, 0.0);
    const TDateTime now = Now();
    EXPECT_EQ(Date().Value, DateOf(now).Value);
}

TEST(DateTime, ISOText)
{
    EXPECT_EQ(DateTimeToISO(EncodeDateTime(2024, 5, 6, 7, 8, 9, 10)), "2024-05-06T07:08:09.010");
    // Digits past the millisecond are rounded, so 23:59:59.9996 moves to the next day. Month and
    // day need two digits, the part between date and time is a T or a space, and a zone suffix is
    // refused.
    const struct { const char* Text; bool Ok; const char* Back; } cases[] = {
        {"2024-05-06", true, "2024-05-06T00:00:00.000"},
        {"2024-05-06T07:08", true, "2024-05-06T07:08:00.000"},
        {"2024-05-06 07:08:09", true, "2024-05-06T07:08:09.000"},
        {"2024-05-06T07:08:09.5", true, "2024-05-06T07:08:09.500"},
        {"2024-05-06T23:59:59.9996", true, "2024-05-07T00:00:00.000"},
        {"2023-02-29", false, ""}, {"2024-5-6", false, ""}, {"2024-05-06T25:00", false, ""},
        {"2024-05-06X07:08", false, ""}, {"2024-05-06T07:08Z", false, ""}, {"", false, ""},
    };
    for (const auto& c : cases) {
        TDateTime dt;
        EXPECT_EQ(TryISOToDateTime(c.Text, dt), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(DateTimeToISO(dt), c.Back) << c.Text;
        }
    }
}
