#pragma once
// A date-time's text, read and written in one place for every road: a
// procedure's parameter, a bound or literal value in plain SQL, the columns'
// checks, casts and converts, comparisons and the sqlite3 tool's extension.
// Without Qt or SQLite, so that the extension compiles it as it is.
#include <cstdint>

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
DateRead ReadDateTimeText(const char* s, int n, DateTimeParts& out);
// A date-time in the dmy order of convert's styles 103, 104 and 105.
DateRead ReadDateTimeTextDayFirst(const char* s, int n, DateTimeParts& out);
// The stored form, yyyy-MM-ddTHH:mm:ss.zzz: 23 characters, no terminator.
void WriteDateTimeText(const DateTimeParts& p, char out[23]);
// Whether a text has the stored form's shape (digits and separators in place).
bool IsStoredDateTimeShape(const char* s, int n);
// The stored form's fields, read at their places; false for any other text.
bool ReadStoredDateTimeShape(const char* s, int n, DateTimeParts& p);
// Whether the fields name a date-time that exists in the datetime range.
DateRead CheckDateTimeParts(const DateTimeParts& p);

// The program's numeric date-time: days from 1899-12-30, before it the day
// counting down and its time up. False for a NaN, an infinity or a day outside
// years 1 to 9999: no date-time at all.
bool DateTimePartsFromDays(double days, DateTimeParts& p);
double DaysFromDateTimeParts(const DateTimeParts& p);
// Milliseconds from 1899-12-30 of a date-time's fields, and back (false outside years 1 to 9999).
std::int64_t MillisecondsFromParts(const DateTimeParts& p);
bool PartsFromMilliseconds(std::int64_t ms, DateTimeParts& p);

inline constexpr int FirstDateTimeYear = 1753;

} // namespace dbengine
