// The server's date-time functions as the front end writes them
// (DateExpressions.cpp): "DT + n", dateadd, datediff and convert's styles,
// on values in any form the server's datetime takes, with its refusals.
#include "EngineInternal.h"
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace dbengine {

namespace {

void ResultError(sqlite3_context* ctx, const QString& message)
{
    // The length is passed in bytes of the UTF-8 form, which can be more than the characters of
    // the message.
    const QByteArray u = message.toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

// A value read as the server's datetime; false (and the refusal set) otherwise.
bool ReadArgument(sqlite3_context* ctx, sqlite3_value* v, DateTimeParts& p)
{
    // NULL and blob values reach the default branch and keep this result, so they are refused as a
    // syntax error. Callers that want NULL to give NULL have to test for it first.
    DateRead r = DateRead::NotADate;
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
        r = ReadDateTimeText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), p);
        break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // A number counts days. The year is looked at only after the conversion has succeeded,
        // because p is filled by it.
        r = DateTimePartsFromDays(sqlite3_value_double(v), p) && p.Year >= FirstDateTimeYear ? DateRead::Ok : DateRead::OutOfRange;
        break;
    default:
        break;
    }
    if (r == DateRead::Ok)
        return true;
    // The engine binds a date-time in the stored form: the server's message for a date-time parameter.
    const bool bound = sqlite3_value_type(v) == SQLITE_TEXT
                       && IsStoredDateTimeShape(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    // A text in the stored shape that fails gets the message for a bound parameter, any other text
    // or number the general range message. A value that is no date at all gets the syntax message
    // in both cases.
    sqlite3_result_error(ctx, r == DateRead::NotADate ? DateSyntaxText : bound ? BoundDateRangeText : DateRangeText, -1);
    return false;
}

void ResultParts(sqlite3_context* ctx, const DateTimeParts& p)
{
    char text[23];
    WriteDateTimeText(p, text);
    // The length is given, so the buffer needs no terminating zero. The buffer is local to this
    // function, hence SQLITE_TRANSIENT, which makes SQLite take its own copy.
    sqlite3_result_text(ctx, text, 23, SQLITE_TRANSIENT);
}

// Applied after adding to a date, because a sum of milliseconds can give valid parts whose year is
// outside the datetime range.
bool InRange(const DateTimeParts& p) { return p.Year >= FirstDateTimeYear && p.Year <= 9999; }

// "DT + n": n days, its fraction as the time of day.
void DatePlus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL on either side gives NULL, even when the other argument could not be read.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateTimeParts p;
    if (!ReadArgument(ctx, argv[0], p))
        return;
    // The numeric type also accepts a text that looks like a number, so '2' adds two days while
    // 'abc' is refused.
    const int type = sqlite3_value_numeric_type(argv[1]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return sqlite3_result_error(ctx, DateSyntaxText, -1);
    const double days = sqlite3_value_double(argv[1]);
    // Four million days is more than the whole span from year 1 to 9999, so no valid sum is lost.
    // The limit keeps the product below within 64 bits and stops an infinite value before it is
    // rounded.
    if (!std::isfinite(days) || std::fabs(days) > 4e6)
        return sqlite3_result_error(ctx, DateOverflowText, -1);
    // 1.5 days are 129600000 ms, that is one day and twelve hours. The sum is rounded to a whole
    // millisecond before the parts are worked out again.
    if (!PartsFromMilliseconds(MillisecondsFromParts(p) + std::llround(days * 86400000.0), p) || !InRange(p))
        return sqlite3_result_error(ctx, DateOverflowText, -1);
    ResultParts(ctx, p);
}

// A text or a parameter compared with a date-time column, as the server
// converts it: an empty text is 1900-01-01 there, which no stored date-time is.
void ComparedValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        DateTimeParts p;
        // A valid text in the stored shape is returned as the same value, so it is compared
        // exactly as it was given.
        if (ReadStoredDateTimeShape(s, n, p) && CheckDateTimeParts(p) == DateRead::Ok)
            return sqlite3_result_value(ctx, v);
        // The leading spaces make up the whole length only if the text is empty or blank. The
        // literal lives as long as the program, so SQLite may keep the pointer without a copy.
        if (std::strspn(s, " ") == std::size_t(n))
            return sqlite3_result_text(ctx, "1900-01-01T00:00:00.000", 23, SQLITE_STATIC);
    }
    // Every other text form and the numbers are read here and brought into the stored form, so
    // that both sides of the comparison are written alike. If reading fails, ReadArgument has
    // already set the error.
    DateTimeParts p;
    if (ReadArgument(ctx, v, p))
        ResultParts(ctx, p);
}

// None stands for a name that was not recognised. DateAdd and DateDiff refuse it before their
// switch.
enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, WeekDay, Hour, Minute, Second, Millisecond, None };

// Letter case is ignored, and a null pointer, which SQLite gives for a NULL argument, results in
// None. The short names are easy to mix up: m is month, mi and n are minute, y is the day of the
// year.
Part PartNamed(const char* s)
{
    static const struct { const char* Name; Part P; } names[] = {
        {"year", Part::Year},         {"yy", Part::Year},        {"yyyy", Part::Year},     {"quarter", Part::Quarter},
        {"qq", Part::Quarter},        {"q", Part::Quarter},      {"month", Part::Month},   {"mm", Part::Month},
        {"m", Part::Month},           {"dayofyear", Part::DayOfYear}, {"dy", Part::DayOfYear}, {"y", Part::DayOfYear},
        {"day", Part::Day},           {"dd", Part::Day},         {"d", Part::Day},         {"week", Part::Week},
        {"wk", Part::Week},           {"ww", Part::Week},        {"weekday", Part::WeekDay}, {"dw", Part::WeekDay},
        {"w", Part::WeekDay},         {"hour", Part::Hour},      {"hh", Part::Hour},       {"minute", Part::Minute},
        {"mi", Part::Minute},         {"n", Part::Minute},       {"second", Part::Second}, {"ss", Part::Second},
        {"s", Part::Second},          {"millisecond", Part::Millisecond}, {"ms", Part::Millisecond},
    };
    for (const auto& n : names)
        if (s && strcasecmp(s, n.Name) == 0)
            return n.P;
    return Part::None;
}

// m must be 1 to 12, as it indexes the table. By the leap year rule 2000 has 29 days in February
// and 1900 has 28, because a century year must be divisible by 400.
int DaysInMonthOf(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

constexpr std::int64_t MsInDay = 86400000;

// Division rounded down, where C++ rounds toward zero. One millisecond before day 0 gives -1 and
// not 0. Without this the days on both sides of day 0 would count as one, and DateDiff would miss
// a boundary.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// dateadd(part, n, d): the server's answer; 517 past the datetime range.
void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // The part is checked before the NULL test, so an unknown part is refused even when the date
    // or the number is NULL.
    const Part part = PartNamed(name);
    if (part == Part::None)
        return ResultError(ctx, QStringLiteral("'%1' is not a recognized dateadd option.").arg(QString::fromUtf8(name)));
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateTimeParts p;
    // The date is read before the number is checked, so when both are bad the date's error is the
    // one reported.
    if (!ReadArgument(ctx, argv[2], p))
        return;
    const int type = sqlite3_value_numeric_type(argv[1]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return ResultError(ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                              .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])))));
    // The number is an int: its fraction dropped.
    const double d = std::trunc(sqlite3_value_double(argv[1]));
    // The fraction is already gone: 1.9 counts as 1 and -1.9 as -1. The condition is written as a
    // negated range so that a value that is not a number fails it as well. Within the int range
    // the products below fit in 64 bits, weeks in milliseconds included.
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
    const std::int64_t n = std::int64_t(d);
    bool ok = true;
    auto addMonths = [&](std::int64_t months) {
        // Months are counted from year 0 with January as 0. For 2024-01-31 plus one month the
        // total is 24289, which gives year 2024 and remainder 1, so February.
        const std::int64_t total = std::int64_t(p.Year) * 12 + (p.Month - 1) + months;
        // Checked before p is touched. It also keeps the total positive, which the division and
        // remainder below rely on.
        if (total < 12 * 1753 || total >= 12 * 10000) {
            ok = false;
            return;
        }
        p.Year = int(total / 12);
        p.Month = int(total % 12) + 1;
        // The day is cut to the length of the new month: January 31 plus one month gives February
        // 29 in 2024. The time of day stays as it was.
        p.Day = std::min(p.Day, DaysInMonthOf(p.Year, p.Month));
    };
    auto addMs = [&](std::int64_t ms) { ok = PartsFromMilliseconds(MillisecondsFromParts(p) + ms, p); };
    // Years, quarters and months have no fixed length and go through addMonths. The other parts
    // are a fixed number of milliseconds. The day of the year and the weekday add whole days, just
    // as day does.
    switch (part) {
    case Part::Year: addMonths(n * 12); break;
    case Part::Quarter: addMonths(n * 3); break;
    case Part::Month: addMonths(n); break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::WeekDay: addMs(n * MsInDay); break;
    case Part::Week: addMs(n * 7 * MsInDay); break;
    case Part::Hour: addMs(n * 3600000); break;
    case Part::Minute: addMs(n * 60000); break;
    case Part::Second: addMs(n * 1000); break;
    case Part::Millisecond: addMs(n); break;
    case Part::None: break;
    }
    // ok covers a failed step and InRange a year outside the range after a step in milliseconds.
    if (!ok || !InRange(p))
        return sqlite3_result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.", -1);
    ResultParts(ctx, p);
}

// datediff(part, a, b): the part's boundaries crossed from a to b.
void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const Part part = PartNamed(name);
    if (part == Part::None)
        return ResultError(ctx, QStringLiteral("'%1' is not a recognized datediff option.").arg(QString::fromUtf8(name)));
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateTimeParts a, b;
    // The first date is read first, and if it fails the second is not read, so only one error is
    // set.
    if (!ReadArgument(ctx, argv[1], a) || !ReadArgument(ctx, argv[2], b))
        return;
    const std::int64_t ma = MillisecondsFromParts(a), mb = MillisecondsFromParts(b);
    std::int64_t r = 0;
    // Both ends are reduced to the number of their unit and then subtracted. From 23:59 to 00:01
    // of the next day is therefore one day although two minutes passed, and the result is negative
    // when b is earlier than a.
    switch (part) {
    case Part::Year: r = b.Year - a.Year; break;
    // (Month - 1) / 3 numbers the quarters from 0 to 3. December 2023 gives 8095 and January 2024
    // gives 8096, so one boundary lies between them.
    case Part::Quarter: r = (b.Year * 4 + (b.Month - 1) / 3) - (a.Year * 4 + (a.Month - 1) / 3); break;
    case Part::Month: r = (b.Year * 12 + b.Month) - (a.Year * 12 + a.Month); break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::WeekDay: r = FloorDiv(mb, MsInDay) - FloorDiv(ma, MsInDay); break;
    // Weeks start on Sunday (us_english); day 0, 1899-12-30, was a Saturday.
    case Part::Week: r = FloorDiv(FloorDiv(mb, MsInDay) + 6, 7) - FloorDiv(FloorDiv(ma, MsInDay) + 6, 7); break;
    case Part::Hour: r = FloorDiv(mb, 3600000) - FloorDiv(ma, 3600000); break;
    case Part::Minute: r = FloorDiv(mb, 60000) - FloorDiv(ma, 60000); break;
    case Part::Second: r = FloorDiv(mb, 1000) - FloorDiv(ma, 1000); break;
    case Part::Millisecond: r = mb - ma; break;
    case Part::None: break;
    }
    // The result must fit an int. Milliseconds reach that limit after about 24 days, the larger
    // units much later or not at all.
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return sqlite3_result_error(ctx,
                                    "The datediff function resulted in an overflow. The number of dateparts separating two date/time "
                                    "instances is too large. Try to use datediff with a less precise datepart.",
                                    -1);
    sqlite3_result_int64(ctx, r);
}

// convert(datetime, x, style): the day-first styles read day before month.
void ConvertToDateTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int style = sqlite3_value_int(argv[1]);
    DateTimeParts p;
    // The last two digits decide, so 3 and 103 are treated alike. A number has no order of day and
    // month and goes through ReadArgument whatever the style.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && (style % 100 == 3 || style % 100 == 4 || style % 100 == 5)) {
        const DateRead r = ReadDateTimeTextDayFirst(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]), p);
        if (r != DateRead::Ok)
            return sqlite3_result_error(ctx, r == DateRead::NotADate ? DateSyntaxText : DateRangeText, -1);
    } else if (!ReadArgument(ctx, argv[0], p)) {
        return;
    }
    ResultParts(ctx, p);
}

// Works digit by digit on the last two digits: 7 gives 07. Four and Three build on it, so 2024
// becomes 20 and 24, and 7 milliseconds become 007.
std::string Two(int v) { return {char('0' + v / 10 % 10), char('0' + v % 10)}; }
std::string Four(int v) { return Two(v / 100) + Two(v % 100); }
std::string Three(int v) { return std::string(1, char('0' + v / 100 % 10)) + Two(v % 100); }
// Pads with a space instead of a zero, for the day and hour of the styles that line up in columns.
std::string Padded(int v) { return v < 10 ? " " + std::to_string(v) : std::to_string(v); }

// A date-time's text in one of convert's styles; false for a style the server does not know.
bool Styled(const DateTimeParts& p, int style, std::string& out)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Of the styles handled below, 1 to 8 and 10 to 12 get a year of two digits: style 12 gives
    // 240131 where 112 gives 20240131.
    const bool century = style >= 100 || style == 0 || style == 9 || style == 13 || style == 14 || style >= 20;
    const std::string y = century ? Four(p.Year) : Two(p.Year % 100);
    const std::string m = Two(p.Month), d = Two(p.Day), mon = months[p.Month - 1];
    const std::string hms = Two(p.Hour) + ":" + Two(p.Minute) + ":" + Two(p.Second);
    // Hours 0 and 12 are both written as 12 and told apart by AM and PM. Hour 13 becomes 1.
    const int h12 = p.Hour % 12 == 0 ? 12 : p.Hour % 12;
    const std::string ampm = p.Hour < 12 ? "AM" : "PM";
    switch (style) {
    // January 5, 2024 at 13:07 gives "Jan  5 2024  1:07PM", with two spaces before the one-digit
    // day and hour.
    case 0: case 100: out = mon + " " + Padded(p.Day) + " " + Four(p.Year) + " " + Padded(h12) + ":" + Two(p.Minute) + ampm; return true;
    case 9: case 109:
        out = mon + " " + Padded(p.Day) + " " + Four(p.Year) + " " + Padded(h12) + ":" + Two(p.Minute) + ":" + Two(p.Second) + ":"
              + Three(p.MSec) + ampm;
        return true;
    case 1: case 101: out = m + "/" + d + "/" + y; return true;
    case 2: case 102: out = y + "." + m + "." + d; return true;
    case 3: case 103: out = d + "/" + m + "/" + y; return true;
    case 4: case 104: out = d + "." + m + "." + y; return true;
    case 5: case 105: out = d + "-" + m + "-" + y; return true;
    case 6: case 106: out = d + " " + mon + " " + y; return true;
    case 7: case 107: out = mon + " " + d + ", " + y; return true;
    case 8: case 108: out = hms; return true;
    case 10: case 110: out = m + "-" + d + "-" + y; return true;
    case 11: case 111: out = y + "/" + m + "/" + d; return true;
    case 12: case 112: out = y + m + d; return true;
    case 13: case 113: out = d + " " + mon + " " + Four(p.Year) + " " + hms + ":" + Three(p.MSec); return true;
    case 14: case 114: out = hms + ":" + Three(p.MSec); return true;
    case 20: case 120: out = Four(p.Year) + "-" + m + "-" + d + " " + hms; return true;
    case 21: case 121: out = Four(p.Year) + "-" + m + "-" + d + " " + hms + "." + Three(p.MSec); return true;
    case 23: out = Four(p.Year) + "-" + m + "-" + d; return true;
    case 126:
    // The fraction is written only when it is not zero, so the length of the text varies in these
    // two styles.
    case 127: out = Four(p.Year) + "-" + m + "-" + d + "T" + hms + (p.MSec ? "." + Three(p.MSec) : std::string()); return true;
    default: return false;
    }
}

// convert(varchar(n), x[, style]): a date-time (a text in the stored form)
// in the style's text, any other value as its text; cut to n characters.
void ConvertToText(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int length = sqlite3_value_int(argv[1]);
    // A NULL style counts as none given, and both then use style 0.
    const bool styled = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const int style = styled ? sqlite3_value_int(argv[2]) : 0;
    // The text has to be fetched before its length: for a number the call converts the value, and
    // the byte count then belongs to the converted text.
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    DateTimeParts p;
    std::string out;
    // Only a text in exactly the stored shape is taken for a date-time. Other texts and numbers
    // ignore the style and are copied as they are.
    if (sqlite3_value_type(v) == SQLITE_TEXT && ReadStoredDateTimeShape(s, n, p)) {
        if (!Styled(p, style, out))
            return ResultError(ctx, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.").arg(style));
    } else {
        // A null pointer must not be passed to std::string, so it is replaced by an empty text.
        out.assign(s ? s : "", std::size_t(n));
    }
    // The length counts characters, not bytes.
    const QString text = QString::fromStdString(out);
    // A length of 0, as written by the front end for max, leaves the text whole. The cut is made
    // on the QString, so it cannot split the UTF-8 bytes of a letter.
    const QByteArray cut = (length > 0 ? text.left(length) : text).toUtf8();
    sqlite3_result_text(ctx, cut.constData(), int(cut.size()), SQLITE_TRANSIENT);
}

} // namespace

// An error from an SQL function arrives as a text, so the server's number is found again from its
// wording. The table must change together with the messages raised above, or the number is lost
// and 0 is returned.
int DateFunctionErrorCode(const QString& message)
{
    static const struct { const char* Start; const char* End; int Code; } refusals[] = {
        {"Adding a value to a 'datetime' column caused an overflow.", "", 517},
        {"'", "' is not a recognized dateadd option.", 155},
        {"'", "' is not a recognized datediff option.", 155},
        {"The datediff function resulted in an overflow.", "", 535},
        {"", " is not a valid style number when converting from datetime to a character string.", 281},
        {"Conversion failed when converting the varchar value '", "' to data type int.", 245},
        {"Arithmetic overflow error converting expression to data type int.", "", 8115},
    };
    // Both ends have to match and the first entry that does wins. The middle may vary: "'foo' is
    // not a recognized dateadd option." gives 155. An empty Start or End matches any message.
    for (const auto& r : refusals)
        if (message.startsWith(QLatin1String(r.Start)) && message.endsWith(QLatin1String(r.End)))
            return r.Code;
    return 0;
}

void RegisterDateFunctions(sqlite3* db)
{
    // Deterministic lets SQLite compute a call with constant arguments once instead of for each
    // row, which holds because the results depend on the arguments alone. Innocuous lets the
    // functions be used in views and triggers too.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, "orvo_datetime_value", 1, flags, nullptr, ComparedValue, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_datetime_plus", 2, flags, nullptr, DatePlus, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_datetime_add", 3, flags, nullptr, DateAdd, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_datediff", 3, flags, nullptr, DateDiff, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_datetime_style", 2, flags, nullptr, ConvertToDateTime, nullptr, nullptr);
    // The count of -1 accepts any number of arguments, since the style is optional.
    // RewriteDateFunctions writes two or three, and ConvertToText looks at argc before it reads
    // the third.
    sqlite3_create_function(db, "orvo_convert_text", -1, flags, nullptr, ConvertToText, nullptr, nullptr);
}

} // namespace dbengine
