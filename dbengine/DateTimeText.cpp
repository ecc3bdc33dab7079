// A date-time's text, read and written for every road (DateTimeText.h).
#include "DateTimeText.h"
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace dbengine {

namespace {

// Days from 1970-01-01 of a civil date, and back.
std::int64_t DaysFromCivilDate(int y, int m, int d)
{
    // Counts the year from March, so that a leap day comes at its very end and shifts no other
    // month; January and February go to the year before.
    y -= m <= 2;
    // Integer division rounds toward zero, so a negative year is first moved down by 399 to land
    // in the right 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = int(y - era * 400);
    // From March on, the month lengths repeat every five months in 153 days, which this formula
    // reproduces: 1 January gives (153 * 10 + 2) / 5 = 306 days after 1 March.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 era is 4 and doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

void CivilDateFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = int(z - era * 146097);
    // The leap days passed so far are taken out before the division by 365; otherwise the last
    // days of an era's years would count into the next year.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = int(yoe + era * 400 + (m <= 2));
}

// 1899-12-30 as days from 1970-01-01; 0001-01-01 and 9999-12-31 as days from 1899-12-30.
constexpr std::int64_t DayZero = -25569;
constexpr std::int64_t FirstDay = -693593, LastDay = 2958465;
constexpr std::int64_t DayMs = 86400000;

bool IsDateDigit(char c) { return c >= '0' && c <= '9'; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// A month by its name or its first three letters; 0 for another word.
int MonthNamed(const char* w, int n)
{
    static const char* const names[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
    if (n < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const int full = int(std::strlen(names[m]));
        // Three letters or the full name, nothing between: "sep" and "september" match, "sept"
        // does not.
        if (n != 3 && n != full)
            continue;
        bool same = true;
        for (int k = 0; k < n && same; ++k)
            same = LowerAscii(w[k]) == names[m][k];
        if (same)
            return m + 1;
    }
    return 0;
}

// 49 gives 2049, 50 gives 1950.
int TwoDigitYear(int y) { return y < 50 ? 2000 + y : 1900 + y; }

// One piece of a date's text. Length is kept beside Value because the number of digits, not the
// value, tells a year from a day. Value stays unset for a Blank, so check TokenKind before reading
// it.
struct DateToken {
    enum Kind { Number, Name, Separator, Blank } TokenKind;
    int Start, Length;
    int Value;   // a number's value, a month's number, a separator's character
};

// The time after a date (or alone): H[:mm[:ss[.fff|:fff]]] [AM|PM], an
// optional 'Z' for the 'T' form.
bool ReadTime(const char* s, int i, int n, bool iso, DateTimeParts& p)
{
    // Takes at most maxDigits digits and leaves further ones at i, where no later step accepts
    // them: "123:00" reads hour 12, then fails on the 3.
    auto number = [&](int maxDigits, int& v, int& digits) {
        v = 0;
        digits = 0;
        while (i < n && IsDateDigit(s[i]) && digits < maxDigits) {
            v = v * 10 + (s[i++] - '0');
            ++digits;
        }
        return digits > 0;
    };
    int digits = 0;
    if (!number(2, p.Hour, digits))
        return false;
    bool colon = false;
    if (i < n && s[i] == ':') {
        ++i;
        colon = true;
        if (!number(2, p.Minute, digits))
            return false;
        if (i < n && s[i] == ':') {
            ++i;
            if (!number(2, p.Second, digits))
                return false;
            if (i < n && (s[i] == '.' || s[i] == ':')) {
                // After a period a fraction of a second; after a colon thousandths.
                const bool fraction = s[i++] == '.';
                int v = 0;
                if (!number(3, v, digits) || (i < n && IsDateDigit(s[i])))
                    return false;
                // ".5" is 500 ms and ".05" is 50, but ":5" is 5.
                p.MSec = fraction ? v * (digits == 1 ? 100 : digits == 2 ? 10 : 1) : v;
            }
        }
    }
    while (i < n && s[i] == ' ')
        ++i;
    if (i + 2 <= n && (LowerAscii(s[i]) == 'a' || LowerAscii(s[i]) == 'p') && LowerAscii(s[i + 1]) == 'm') {
        // With AM or PM the hour is at most 12: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes
        // 15.
        if (p.Hour > 12)
            return false;
        const bool pm = LowerAscii(s[i]) == 'p';
        if (pm && p.Hour < 12)
            p.Hour += 12;
        else if (!pm && p.Hour == 12)
            p.Hour = 0;
        i += 2;
    } else if (!colon) {
        // An hour without minutes counts as a time only with AM or PM.
        return false;
    } else if (iso && i < n && s[i] == 'Z') {
        ++i;
    }
    // Text left over after the time refuses the whole, as does an hour of 24.
    return i == n && p.Hour <= 23 && p.Minute <= 59 && p.Second <= 59;
}

// The date alone, as tokens: the numeric forms, the unseparated ones and those with the month's name.
bool ReadDate(const char* s, int n, bool dayFirst, bool& isoDashes, DateTimeParts& p)
{
    DateToken tokens[12];
    int count = 0;
    for (int i = 0; i < n;) {
        if (count == 12)
            return false;
        DateToken& t = tokens[count++];
        t.Start = i;
        if (IsDateDigit(s[i])) {
            t.TokenKind = DateToken::Number;
            t.Value = 0;
            while (i < n && IsDateDigit(s[i])) {
                // Nine digits fit an int. Further ones are skipped but still add to Length, and no
                // form below accepts a number that long.
                if (i - t.Start < 9)
                    t.Value = t.Value * 10 + (s[i] - '0');
                ++i;
            }
        } else if (LowerAscii(s[i]) >= 'a' && LowerAscii(s[i]) <= 'z') {
            t.TokenKind = DateToken::Name;
            while (i < n && LowerAscii(s[i]) >= 'a' && LowerAscii(s[i]) <= 'z')
                ++i;
            t.Value = MonthNamed(s + t.Start, i - t.Start);
            if (!t.Value)
                return false;
        } else if (s[i] == ' ') {
            t.TokenKind = DateToken::Blank;
            while (i < n && s[i] == ' ')
                ++i;
        } else if (s[i] == '-' || s[i] == '/' || s[i] == '.' || s[i] == ',') {
            t.TokenKind = DateToken::Separator;
            t.Value = s[i++];
        } else {
            return false;
        }
        t.Length = i - t.Start;
    }
    auto isNumber = [&](int k, int minDigits, int maxDigits) {
        return tokens[k].TokenKind == DateToken::Number && tokens[k].Length >= minDigits && tokens[k].Length <= maxDigits;
    };
    isoDashes = false;
    // Unseparated: yyyyMMdd, yyMMdd, yyyy.
    if (count == 1 && tokens[0].TokenKind == DateToken::Number) {
        const int v = tokens[0].Value;
        switch (tokens[0].Length) {
        // 20240105 splits into 2024, 1 and 5. Month and day are not checked here; Read does that
        // at its end for every form.
        case 8: p.Year = v / 10000; p.Month = v / 100 % 100; p.Day = v % 100; return true;
        case 6: p.Year = TwoDigitYear(v / 10000); p.Month = v / 100 % 100; p.Day = v % 100; return true;
        case 4: p.Year = v; p.Month = 1; p.Day = 1; return true;
        default: return false;
        }
    }
    // Three numbers with one separator: y-m-d, m-d-y (d-m-y for the day-first styles), m-y-d.
    if (count == 5 && tokens[1].TokenKind == DateToken::Separator && tokens[3].TokenKind == DateToken::Separator
        && tokens[1].Value == tokens[3].Value && tokens[1].Value != ',' && isNumber(0, 1, 4) && isNumber(2, 1, 4)
        && isNumber(4, 1, 4)) {
        const int a = tokens[0].Value, b = tokens[2].Value, c = tokens[4].Value;
        // A four-digit first number is the year whatever dayFirst says, so both orders read
        // 2024-01-05 alike.
        if (tokens[0].Length == 4 && tokens[2].Length <= 2 && tokens[4].Length <= 2) {
            p.Year = a; p.Month = b; p.Day = c;
            isoDashes = tokens[1].Value == '-';
            return true;
        }
        if (tokens[0].Length > 2)
            return false;
        if (tokens[2].Length == 4 && tokens[4].Length <= 2 && !dayFirst) {
            p.Month = a; p.Year = b; p.Day = c;
            return true;
        }
        // "5/1/24" is 1 May 2024, or 5 January 2024 with dayFirst. A last number of one or three
        // digits is no year.
        if (tokens[2].Length <= 2 && (tokens[4].Length == 4 || tokens[4].Length == 2)) {
            p.Month = dayFirst ? b : a;
            p.Day = dayFirst ? a : b;
            p.Year = tokens[4].Length == 2 ? TwoDigitYear(c) : c;
            return true;
        }
        return false;
    }
    // The month by its name, with the year (four digits, or two after the day) and the day, blanks or commas between.
    int month = 0, year = -1, day = -1, numbers = 0, first = -1, second = -1;
    for (int k = 0; k < count; ++k) {
        const DateToken& t = tokens[k];
        if (t.TokenKind == DateToken::Name) {
            if (month)
                return false;
            month = t.Value;
        } else if (t.TokenKind == DateToken::Number) {
            // A number of three or more than four digits is neither day nor year, and a third
            // number has no meaning here.
            if (t.Length > 4 || t.Length == 3 || ++numbers > 2)
                return false;
            (first < 0 ? first : second) = k;
        } else if (t.TokenKind == DateToken::Separator && t.Value != ',') {
            return false;
        }
    }
    if (!month || numbers == 0)
        return false;
    // Four-digit years are settled before the shorter numbers are looked at, so "2024 Jan 5" and
    // "5 Jan 2024" come out the same.
    for (int k : {first, second}) {
        if (k < 0)
            continue;
        if (tokens[k].Length == 4) {
            if (year >= 0)
                return false;
            year = tokens[k].Value;
        }
    }
    // Of the short numbers the first is the day, and a second one the year: "5 Jan 24" is 5
    // January 2024. "Jan 24" gets day 24 and no year, and is refused below.
    for (int k : {first, second}) {
        if (k < 0 || tokens[k].Length == 4)
            continue;
        if (day < 0)
            day = tokens[k].Value;
        else if (year < 0)
            year = TwoDigitYear(tokens[k].Value);
        else
            return false;
    }
    if (year < 0)
        return false;
    p.Year = year;
    p.Month = month;
    p.Day = day < 0 ? 1 : day;
    return true;
}

// Splits the text into date and time, has ReadDate and ReadTime fill p, then checks the fields
// together. On NotADate p may be partly filled, so callers should use it only after looking at the
// result.
DateRead Read(const char* s, int n, bool dayFirst, DateTimeParts& p)
{
    p = DateTimeParts{};
    int i = 0;
    while (n > 0 && s[n - 1] == ' ') --n;
    while (i < n && s[i] == ' ') ++i;
    if (i == n)
        return DateRead::NotADate;
    // Where a time starts: the digits before the first colon, or before an AM or PM at the end.
    int timeAt = -1;
    for (int k = i; k < n; ++k)
        if (s[k] == ':') {
            timeAt = k;
            break;
        }
    // Without a colon, a closing AM or PM marks the time: in "Jan 5 2024 3 PM" the search steps
    // back over the blank and the 3.
    if (timeAt < 0 && n - i >= 2 && (LowerAscii(s[n - 2]) == 'a' || LowerAscii(s[n - 2]) == 'p') && LowerAscii(s[n - 1]) == 'm') {
        timeAt = n - 2;
        while (timeAt > i && s[timeAt - 1] == ' ') --timeAt;
    }
    if (timeAt >= 0)
        while (timeAt > i && IsDateDigit(s[timeAt - 1])) --timeAt;
    int dateEnd = timeAt < 0 ? n : timeAt;
    bool iso = false;
    if (timeAt > i) {
        // Only a capital T counts. In "2024-01-05T10:30" the time starts at 11 and the date ends
        // at 10, before the T.
        if (s[timeAt - 1] == 'T') {
            iso = true;
            --dateEnd;
        } else if (s[timeAt - 1] != ' ') {
            return DateRead::NotADate;
        }
        while (dateEnd > i && s[dateEnd - 1] == ' ') --dateEnd;
    }
    bool isoDashes = false;
    if (dateEnd > i) {
        if (!ReadDate(s + i, dateEnd - i, dayFirst, isoDashes, p))
            return DateRead::NotADate;
        // The T form needs year-first dashes and no blank before the T, so "1/5/2024T10:30" and
        // "2024-01-05 T10:30" are refused.
        if (iso && (!isoDashes || dateEnd != timeAt - 1))
            return DateRead::NotADate;
    } else {
        if (iso)
            return DateRead::NotADate;
        p.Year = 1900;
        p.Month = 1;
        p.Day = 1;
    }
    if (timeAt >= 0 && !ReadTime(s, timeAt, n, iso, p))
        return DateRead::NotADate;
    // Here 30 February becomes NotADate, while a real date before 1753 becomes OutOfRange.
    return CheckDateTimeParts(p);
}

} // namespace

DateRead ReadOtherDateTimeText(const char* s, int n, DateTimeParts& p) { return Read(s, n, false, p); }

DateRead ReadDateTimeTextDayFirst(const char* s, int n, DateTimeParts& p) { return Read(s, n, true, p); }

// Expects fields already in range: put writes the last digits of each value, zero-padded, and
// drops higher ones, so year 12024 would come out as 2024.
void WriteDateTimeText(const DateTimeParts& p, char out[23])
{
    auto put = [&](int at, int v, int count, char after) {
        for (int k = count - 1; k >= 0; --k, v /= 10)
            out[at + k] = char('0' + v % 10);
        if (after)
            out[at + count] = after;
    };
    put(0, p.Year, 4, '-');
    put(5, p.Month, 2, '-');
    put(8, p.Day, 2, 'T');
    put(11, p.Hour, 2, ':');
    put(14, p.Minute, 2, ':');
    put(17, p.Second, 2, '.');
    put(20, p.MSec, 3, 0);
}

bool DateTimePartsFromDays(double v, DateTimeParts& p)
{
    if (!std::isfinite(v))
        return false;
    const double day = std::trunc(v);
    // The range is tested on the double, since converting one too large for an int64 is undefined.
    if (day < double(FirstDay) || day > double(LastDay))
        return false;
    // The time counts up from the day's start even below zero: -1.25 is 1899-12-29 06:00, not
    // 18:00 the day before.
    std::int64_t ms = std::llround(std::fabs(v - day) * double(DayMs));
    std::int64_t days = std::int64_t(day);
    // Rounding can fill the day: 0.9999999999 gives 86400000 ms, which is midnight of the next
    // day.
    if (ms >= DayMs) {
        ms -= DayMs;
        days += 1;
    }
    // That carry may have stepped past 9999-12-31, so the end is tested again.
    if (days > LastDay)
        return false;
    CivilDateFromDays(days + DayZero, p.Year, p.Month, p.Day);
    p.Hour = int(ms / 3600000);
    p.Minute = int(ms / 60000 % 60);
    p.Second = int(ms / 1000 % 60);
    p.MSec = int(ms % 1000);
    return true;
}

// Below day zero the time is subtracted, to match DateTimePartsFromDays. Such values do not sort
// by time within a day: 06:00 on 1899-12-29 is -1.25, 18:00 is -1.75.
double DaysFromDateTimeParts(const DateTimeParts& p)
{
    const double day = double(DaysFromCivilDate(p.Year, p.Month, p.Day) - DayZero);
    const double time = (((p.Hour * 60.0 + p.Minute) * 60.0 + p.Second) * 1000.0 + p.MSec) / double(DayMs);
    return day >= 0 ? day + time : day - time;
}

// Unlike the day number, this count rises steadily with time on both sides of 1899-12-30, so it
// suits differences and ordering.
std::int64_t MillisecondsFromParts(const DateTimeParts& p)
{
    const std::int64_t days = DaysFromCivilDate(p.Year, p.Month, p.Day) - DayZero;
    return days * DayMs + ((std::int64_t(p.Hour) * 60 + p.Minute) * 60 + p.Second) * 1000 + p.MSec;
}

bool PartsFromMilliseconds(std::int64_t ms, DateTimeParts& p)
{
    std::int64_t days = ms / DayMs, rest = ms % DayMs;
    // The remainder takes the sign of ms, so a negative one borrows a day: -64800000 gives rest
    // 21600000 and day -1, 1899-12-29 06:00.
    if (rest < 0) {
        rest += DayMs;
        days -= 1;
    }
    if (days < FirstDay || days > LastDay)
        return false;
    CivilDateFromDays(days + DayZero, p.Year, p.Month, p.Day);
    p.Hour = int(rest / 3600000);
    p.Minute = int(rest / 60000 % 60);
    p.Second = int(rest / 1000 % 60);
    p.MSec = int(rest % 1000);
    return true;
}

} // namespace dbengine
