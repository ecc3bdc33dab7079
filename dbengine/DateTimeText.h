#pragma once
// A date-time's text, read and written in one place for every road: a
// procedure's parameter, a bound or literal value in plain SQL, the columns'
// checks, casts and converts, comparisons and the sqlite3 tool's extension.
// Without Qt or SQLite, so that the extension compiles it as it is.
#include <cstdint>
#include <initializer_list>

namespace dbengine {

struct DateTimeParts { int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0; };
enum class DateRead { Ok, NotADate, OutOfRange };

// A text as the server's datetime reads it in a us_english session (its
// month-day-year order fixed): yyyy-MM-dd (also with '/' or '.', one-digit
// month and day), M/d/yyyy and M/d/yy (also '-' or '.'), M/yyyy/d, yyyyMMdd,
// yyMMdd, the month by its name ("Jan 5 2024", "5 January, 2024", "2024 Jan
// 5", "Jan 2024"), each with an optional time H[:mm[:ss[.fff|:fff]]] [AM|PM]
// after a blank (or 'T' after yyyy-MM-dd, with an optional 'Z'), or a time
// alone (on 1900-01-01). An empty text is refused: the server would read it
// as 1900-01-01, a wrong date from an empty field.
inline DateRead ReadDateTimeText(const char* s, int n, DateTimeParts& out);
// A date-time in the dmy order of convert's styles 103, 104 and 105.
DateRead ReadDateTimeTextDayFirst(const char* s, int n, DateTimeParts& out);
// The stored form, yyyy-MM-ddTHH:mm:ss.zzz: 23 characters, no terminator.
void WriteDateTimeText(const DateTimeParts& p, char out[23]);
// Whether a text has the stored form's shape (digits and separators in place).
inline bool IsStoredDateTimeShape(const char* s, int n);
// The stored form's fields, read at their places; false for any other text.
inline bool ReadStoredDateTimeShape(const char* s, int n, DateTimeParts& p);
// Whether the fields name a date-time that exists in the datetime range.
inline DateRead CheckDateTimeParts(const DateTimeParts& p);
// The forms other than the stored one (ReadDateTimeText's).
DateRead ReadOtherDateTimeText(const char* s, int n, DateTimeParts& out);

// The program's numeric date-time: days from 1899-12-30, before it the day
// counting down and its time up. False for a NaN, an infinity or a day outside
// years 1 to 9999: no date-time at all.
bool DateTimePartsFromDays(double days, DateTimeParts& p);
double DaysFromDateTimeParts(const DateTimeParts& p);
// Milliseconds from 1899-12-30 of a date-time's fields, and back (false outside years 1 to 9999).
std::int64_t MillisecondsFromParts(const DateTimeParts& p);
bool PartsFromMilliseconds(std::int64_t ms, DateTimeParts& p);

inline constexpr int FirstDateTimeYear = 1753;

// ---- the stored form, read where every comparison and check reads it

// Called for every comparison of two date-times: eight bytes at a time. Each
// byte XOR the form's own ("0000-00-00T00:00:00.000") is at most 9 in a
// digit's place and 0 in a separator's.
inline bool IsStoredDateTimeShape(const char* s, int n)
{
    if (n != 23)
        return false;
    static const char form[] = "0000-00-00T00:00:00.000";
    static const char separators[] = "\0\0\0\0\xff\0\0\xff\0\0\xff\0\0\xff\0\0\xff\0\0\xff\0\0\0";
    constexpr std::uint64_t high = 0x8080808080808080ull, lift = 0x7676767676767676ull;
    auto word = [](const char* p) {
        std::uint64_t w;
        __builtin_memcpy(&w, p, 8);
        return w;
    };
    std::uint64_t bad = 0;
    for (int at : {0, 8, 15}) {
        const std::uint64_t t = word(s + at) ^ word(form + at);
        bad |= ((t | (t + lift)) & high) | (t & word(separators + at));
    }
    return bad == 0;
}

inline bool ReadStoredDateTimeShape(const char* s, int n, DateTimeParts& p)
{
    if (!IsStoredDateTimeShape(s, n))
        return false;
    auto at = [s](int i, int count) {
        int v = 0;
        for (int k = 0; k < count; ++k)
            v = v * 10 + (s[i + k] - '0');
        return v;
    };
    p = {at(0, 4), at(5, 2), at(8, 2), at(11, 2), at(14, 2), at(17, 2), at(20, 3)};
    return true;
}

inline DateRead CheckDateTimeParts(const DateTimeParts& p)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (p.Month < 1 || p.Month > 12 || p.Day < 1 || p.Hour < 0 || p.Hour > 23 || p.Minute < 0 || p.Minute > 59 || p.Second < 0
        || p.Second > 59 || p.MSec < 0 || p.MSec > 999)
        return DateRead::NotADate;
    const bool leap = (p.Year % 4 == 0 && p.Year % 100 != 0) || p.Year % 400 == 0;
    if (p.Day > (p.Month == 2 && leap ? 29 : days[p.Month - 1]))
        return DateRead::NotADate;
    return p.Year < FirstDateTimeYear ? DateRead::OutOfRange : DateRead::Ok;
}

inline DateRead ReadDateTimeText(const char* s, int n, DateTimeParts& p)
{
    if (ReadStoredDateTimeShape(s, n, p))
        return CheckDateTimeParts(p);
    return ReadOtherDateTimeText(s, n, p);
}

} // namespace dbengine
