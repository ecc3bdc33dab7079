/*
 * Encodes, decodes, shifts and compares date-times kept as a double of days. Most functions first
 * split the value into a whole day and a millisecond of that day with SplitValue, work on
 * integers, and rebuild the double with Compose. Shifts by days or smaller units, and spans, go
 * through ToLinear, because below zero the raw double does not grow with time. Calendar work goes
 * through DaysFromCivil and CivilFromDays, which count from 1970 and are moved to the 1899 epoch
 * by kUnixDay. A decoded year of 0 means the value lies outside years 1 to 9999.
 */
#include "DateTime.h"
#include "Exception.h"

#include <cmath>

namespace rtl {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kUnixDay = 25569;        // 1970-01-01 as a day number
constexpr std::int64_t kMinDay = -693593;       // 0001-01-01
constexpr std::int64_t kMaxDay = 2958465;       // 9999-12-31

// Proleptic Gregorian day counting relative to 1970-01-01.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // The year is taken to start in March, which puts the leap day last and keeps the month
    // lengths regular; January and February belong to the year before.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first to get the floor. An era is
    // 400 years, or 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the count from 0000-03-01 to 1970-01-01. For that date era is 4 and doe 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year; both must keep the same offset.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, so the last day of a leap year
    // does not spill into the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// A value split into its signed day and the millisecond of that day, rounded
// to the nearest millisecond with the carry going into the day.
struct DaySplit {
    std::int64_t Day = 0;
    std::int64_t Ms = 0;
};

DaySplit SplitValue(double v)
{
    // Infinities, NaN and huge values become day 0 at midnight, so the rounding below cannot
    // overflow.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return {};
    // The size is rounded first and the sign then given to the day alone: -1.25 becomes day -1 and
    // 21600000 ms, 06:00. Values between -1 and 0 fall on day 0, so -0.25 reads the same as 0.25.
    const std::int64_t total = std::llroundl(std::fabs((long double)v) * kMsPerDay);
    DaySplit s{total / kMsPerDay, total % kMsPerDay};
    if (v < 0)
        s.Day = -s.Day;
    return s;
}

// The inverse of SplitValue: for a negative day the time is subtracted, so day -1 at 06:00 is
// -1.25. Expects ms from 0 to below one day.
TDateTime Compose(std::int64_t day, std::int64_t ms)
{
    const long double t = (long double)ms / kMsPerDay;
    return TDateTime(double(day >= 0 ? (long double)day + t : (long double)day - t));
}

// Milliseconds on a straight time line; arithmetic across the epoch is only
// sound here, not on the raw value (its fraction runs backwards below zero).
std::int64_t ToLinear(TDateTime dt)
{
    const DaySplit s = SplitValue(dt.Value);
    return s.Day * kMsPerDay + s.Ms;
}

TDateTime FromLinear(std::int64_t l)
{
    std::int64_t day = l / kMsPerDay;
    std::int64_t ms = l % kMsPerDay;
    // Floors toward the earlier day: -64800000 gives day 0 and a negative rest, which becomes day
    // -1 and 21600000 ms.
    if (ms < 0) {
        ms += kMsPerDay;
        --day;
    }
    return Compose(day, ms);
}

std::int64_t AbsSpanMs(TDateTime a, TDateTime b)
{
    const std::int64_t d = ToLinear(a) - ToLinear(b);
    return d < 0 ? -d : d;
}

QString DateTimeText(int y, int m, int d, int h, int n, int s, int ms)
{
    return QString::asprintf("%.4d/%.2d/%.2d %.2d:%.2d:%.2d.%.3d", y, m, d, h, n, s, ms);
}

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int y, int m, int d)
{
    // The month is tested before DaysInAMonth is asked for its length.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInAMonth(y, m);
}

bool TryEncodeDate(int y, int m, int d, TDateTime& out)
{
    if (!IsValidDate(y, m, d))
        return false;
    // A whole number of days, so the double is exact; out is left alone when the date is refused.
    out = TDateTime(double(DaysFromCivil(y, m, d) + kUnixDay));
    return true;
}

bool TryEncodeTime(int h, int n, int s, int ms, TDateTime& out)
{
    if (h < 0 || h >= 24 || n < 0 || n >= 60 || s < 0 || s >= 60 || ms < 0 || ms >= 1000)
        return false;
    out = Compose(0, ((std::int64_t(h) * 60 + n) * 60 + s) * 1000 + ms);
    return true;
}

bool TryEncodeDateTime(int y, int m, int d, int h, int n, int s, int ms, TDateTime& out)
{
    TDateTime date, time;
    if (!TryEncodeDate(y, m, d, date) || !TryEncodeTime(h, n, s, ms, time))
        return false;
    // The time encoded above serves only as a check. Adding the two doubles would go wrong before
    // the epoch: day -1 plus 0.25 is -0.75, which reads as day 0 at 18:00.
    out = Compose(std::int64_t(date.Value), ((std::int64_t(h) * 60 + n) * 60 + s) * 1000 + ms);
    return true;
}

TDateTime EncodeDate(int y, int m, int d)
{
    TDateTime r;
    if (!TryEncodeDate(y, m, d, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(int h, int n, int s, int ms)
{
    TDateTime r;
    if (!TryEncodeTime(h, n, s, ms, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

TDateTime EncodeDateTime(int y, int m, int d, int h, int n, int s, int ms)
{
    TDateTime r;
    if (!TryEncodeDateTime(y, m, d, h, n, s, ms, r))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(DateTimeText(y, m, d, h, n, s, ms)));
    return r;
}

void DecodeDate(TDateTime dt, int& y, int& m, int& d)
{
    const DaySplit s = SplitValue(dt.Value);
    // All three parts become 0 together, so callers need to test only the year.
    if (s.Day < kMinDay || s.Day > kMaxDay) {
        y = m = d = 0;
        return;
    }
    CivilFromDays(s.Day - kUnixDay, y, m, d);
}

void DecodeTime(TDateTime dt, int& h, int& n, int& s, int& ms)
{
    // Does not look at the day, so a value outside the date range still gives its time.
    std::int64_t t = SplitValue(dt.Value).Ms;
    ms = int(t % 1000);
    t /= 1000;
    s = int(t % 60);
    t /= 60;
    n = int(t % 60);
    h = int(t / 60);
}

TSystemTime DecodeDateTime(TDateTime dt)
{
    TSystemTime st;
    DecodeDate(dt, st.Year, st.Month, st.Day);
    DecodeTime(dt, st.Hour, st.Minute, st.Second, st.MSec);
    return st;
}

int DayOfWeek(TDateTime dt)
{
    // 0001-01-01 (day number 1 counted from 0000-12-31) was a Monday.
    const std::int64_t n = SplitValue(dt.Value).Day + DateDelta;
    // The second modulo keeps days before year 1 in 0..6. Day 0 gives 693594 % 7 = 6, hence 7, a
    // Saturday.
    return int(((n % 7) + 7) % 7) + 1;
}

int DayOfTheWeek(TDateTime dt)
{
    // Moves Sunday from 1 to 7 and Monday from 2 to 1.
    return (DayOfWeek(dt) + 5) % 7 + 1;
}

TDateTime DateOf(TDateTime dt) { return Compose(SplitValue(dt.Value).Day, 0); }
// Drops the day and with it the sign: -1.25 gives 0.25.
TDateTime TimeOf(TDateTime dt) { return Compose(0, SplitValue(dt.Value).Ms); }
// Gives 0 for a value outside the date range, as do MonthOf and DayOf.
int YearOf(TDateTime dt) { return DecodeDateTime(dt).Year; }
int MonthOf(TDateTime dt) { return DecodeDateTime(dt).Month; }
int DayOf(TDateTime dt) { return DecodeDateTime(dt).Day; }
int HourOf(TDateTime dt) { return DecodeDateTime(dt).Hour; }
int MinuteOf(TDateTime dt) { return DecodeDateTime(dt).Minute; }
int SecondOf(TDateTime dt) { return DecodeDateTime(dt).Second; }
int MilliSecondOf(TDateTime dt) { return DecodeDateTime(dt).MSec; }

TDateTime IncMonth(TDateTime dt, int months)
{
    const DaySplit s = SplitValue(dt.Value);
    int y, m, d;
    DecodeDate(dt, y, m, d);
    if (y == 0)
        return dt;
    // Counts months from zero so that division gives the year and the remainder the month: January
    // 2024 plus 1 is 24289, which is 2024 and month index 1.
    std::int64_t total = std::int64_t(y) * 12 + (m - 1) + months;
    std::int64_t ny = total / 12;
    int nm = int(total % 12);
    // A total below zero leaves a negative remainder; borrowing a year makes the range test below
    // see the right one.
    if (nm < 0) {
        nm += 12;
        --ny;
    }
    ++nm;
    if (ny < 1 || ny > 9999)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    // 31 January 2024 plus one month is 29 February. The lost days do not come back when the month
    // is taken off again.
    d = std::min(d, DaysInAMonth(int(ny), nm));
    return Compose(DaysFromCivil(ny, nm, d) + kUnixDay, s.Ms);
}

// Shares the clamp of IncMonth: 29 February 2024 plus one year is 28 February 2025.
TDateTime IncYear(TDateTime dt, int years) { return IncMonth(dt, years * 12); }

TDateTime IncDay(TDateTime dt, double days)
{
    // A fraction of a day counts, to the nearest millisecond: 1.5 adds 36 hours.
    return FromLinear(ToLinear(dt) + std::llround(days * double(kMsPerDay)));
}

// The straight line matters before the epoch: -1.25 plus 12 hours is 18:00 of the same day, -1.75,
// where adding 0.5 would give -0.75. The functions below work alike.
TDateTime IncHour(TDateTime dt, std::int64_t n) { return FromLinear(ToLinear(dt) + n * 3600000); }
TDateTime IncMinute(TDateTime dt, std::int64_t n) { return FromLinear(ToLinear(dt) + n * 60000); }
TDateTime IncSecond(TDateTime dt, std::int64_t n) { return FromLinear(ToLinear(dt) + n * 1000); }
TDateTime IncMilliSecond(TDateTime dt, std::int64_t n) { return FromLinear(ToLinear(dt) + n); }

TDateTime StartOfTheMonth(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    // A value outside the date range is returned as it came instead of raising; the month and year
    // functions below do the same.
    return y ? EncodeDate(y, m, 1) : dt;
}

TDateTime EndOfTheMonth(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return y ? EncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999) : dt;
}

TDateTime StartOfTheDay(TDateTime dt) { return DateOf(dt); }
// The last millisecond of the day, fit as the upper bound of an inclusive DateTimeInRange.
TDateTime EndOfTheDay(TDateTime dt) { return Compose(SplitValue(dt.Value).Day, kMsPerDay - 1); }

TDateTime StartOfTheYear(TDateTime dt)
{
    const int y = YearOf(dt);
    return y ? EncodeDate(y, 1, 1) : dt;
}

TDateTime EndOfTheYear(TDateTime dt)
{
    const int y = YearOf(dt);
    return y ? EncodeDateTime(y, 12, 31, 23, 59, 59, 999) : dt;
}

// Spans are taken on millisecond-rounded values: a plain difference of two
// doubles can land a hair below a whole second or day and truncate one short.
int DaysBetween(TDateTime a, TDateTime b) { return int(AbsSpanMs(a, b) / kMsPerDay); }

int MonthsBetween(TDateTime a, TDateTime b)
{
    // Divides by the mean month of 365.25 / 12 days, so 1 February to 1 March, 28 or 29 days,
    // counts as 0 months.
    return int(std::trunc(double(AbsSpanMs(a, b)) / double(kMsPerDay) / 30.4375));
}

int YearsBetween(TDateTime a, TDateTime b)
{
    // A span of 365 days is just short of 365.25 and counts as 0 years; 366 days count as 1.
    return int(std::trunc(double(AbsSpanMs(a, b)) / double(kMsPerDay) / 365.25));
}

std::int64_t SecondsBetween(TDateTime a, TDateTime b) { return AbsSpanMs(a, b) / 1000; }
std::int64_t MilliSecondsBetween(TDateTime a, TDateTime b) { return AbsSpanMs(a, b); }

int CompareDateTime(TDateTime a, TDateTime b)
{
    // Raw doubles would order the hours of a negative day backwards: -1.25 is 06:00 and -1.75 is
    // 18:00.
    const std::int64_t la = ToLinear(a), lb = ToLinear(b);
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

int CompareDate(TDateTime a, TDateTime b)
{
    const std::int64_t da = SplitValue(a.Value).Day, db = SplitValue(b.Value).Day;
    return da < db ? -1 : (da > db ? 1 : 0);
}

bool SameDateTime(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }
bool SameDate(TDateTime a, TDateTime b) { return CompareDate(a, b) == 0; }

bool DateTimeInRange(TDateTime v, TDateTime from, TDateTime to, bool inclusive)
{
    // With from later than to, no value is in range.
    const int lo = CompareDateTime(from, v), hi = CompareDateTime(v, to);
    return inclusive ? (lo <= 0 && hi <= 0) : (lo < 0 && hi < 0);
}

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }
// Date and Time each read the clock anew, so a pair taken around midnight may not belong together;
// split one Now instead.
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

QDateTime ToQDateTime(TDateTime dt)
{
    const DaySplit s = SplitValue(dt.Value);
    // A value outside the date range has a null QDate, which makes the result invalid.
    return QDateTime(ToQDate(dt), QTime::fromMSecsSinceStartOfDay(int(s.Ms)));
}

QDate ToQDate(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return y ? QDate(y, m, d) : QDate();
}

TDateTime FromQDateTime(const QDateTime& dt)
{
    // An invalid input, or a year outside 1..9999 below, gives 0, the same value as midnight of
    // 1899-12-30.
    if (!dt.isValid())
        return TDateTime();
    const QDateTime local = dt.toLocalTime();
    const QDate d = local.date();
    if (!IsValidDate(d.year(), d.month(), d.day()))
        return TDateTime();
    return Compose(DaysFromCivil(d.year(), d.month(), d.day()) + kUnixDay, local.time().msecsSinceStartOfDay());
}

TDateTime FromQDate(const QDate& d)
{
    TDateTime r;
    if (d.isValid())
        TryEncodeDate(d.year(), d.month(), d.day(), r);
    // The result of TryEncodeDate can be ignored because r stays 0 when it refuses.
    return r;
}

QString DateTimeToISO(TDateTime dt)
{
    const TSystemTime t = DecodeDateTime(dt);
    // A value outside the date range is written with the date 0000-00-00, which TryISOToDateTime
    // refuses.
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                             t.Second, t.MSec);
}

bool TryISOToDateTime(const QString& s, TDateTime& out)
{
    int pos = 0;
    const int len = int(s.size());
    // Reads exactly the given number of digits at pos. isDigit also accepts other scripts, so the
    // test against '9' limits it to ASCII.
    auto number = [&](int digits, int& value) {
        value = 0;
        for (int i = 0; i < digits; ++i, ++pos) {
            if (pos >= len || !s[pos].isDigit() || s[pos].unicode() > '9')
                return false;
            value = value * 10 + (s[pos].unicode() - '0');
        }
        return true;
    };
    // Moves pos only on a match, so it can also probe for an optional part.
    auto expect = [&](char c) {
        if (pos < len && s[pos] == QLatin1Char(c)) {
            ++pos;
            return true;
        }
        return false;
    };
    int y, m, d, h = 0, n = 0, sec = 0;
    if (!number(4, y) || !expect('-') || !number(2, m) || !expect('-') || !number(2, d))
        return false;
    TDateTime date;
    if (!TryEncodeDate(y, m, d, date))
        return false;
    std::int64_t ms = 0;
    // A bare date is midnight. Once a separator follows, hours and minutes are required; seconds
    // are optional, and a fraction needs seconds before it.
    if (pos < len) {
        if (!expect('T') && !expect(' '))
            return false;
        if (!number(2, h) || !expect(':') || !number(2, n))
            return false;
        if (expect(':')) {
            if (!number(2, sec))
                return false;
            if (expect('.')) {
                // Any number of fraction digits, rounded to the millisecond.
                long double frac = 0, scale = 0.1L;
                const int start = pos;
                while (pos < len && s[pos].unicode() >= '0' && s[pos].unicode() <= '9') {
                    frac += (s[pos].unicode() - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
                if (pos == start)
                    return false;
                // May reach 1000, as for ".9996"; the sum below carries it on, so 23:59:59.9996
                // becomes the next midnight.
                ms = std::llroundl(frac * 1000);
            }
        }
        if (pos != len || h > 23 || n > 59 || sec > 59)
            return false;
    }
    const std::int64_t linear =
        std::int64_t(date.Value) * kMsPerDay + ((std::int64_t(h) * 60 + n) * 60 + sec) * 1000 + ms;
    // FromLinear sets the time fraction the right way round for dates before the epoch.
    out = FromLinear(linear);
    return true;
}

} // namespace rtl
