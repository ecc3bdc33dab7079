#pragma once
// What a back-office file's schema names beyond SQLite's own: the two text
// orders and the functions its columns' checks and triggers call. The engine
// registers them on every handle; the loadable extension built from the same
// source gives them to SQLite's own tool (ColumnRules.cpp).
#include "DateTimeText.h"
#include <cstdint>

struct sqlite3;
struct sqlite3_context;

namespace dbengine {

// Case-insensitive and accent-sensitive text, as the server's default collation.
inline constexpr const char* CollationName = "ORVO_CI";
// Date-times by the instant they name, whatever form their text takes: the
// DATETIME columns' order, so that a literal or a bound text compares as the
// server converts it.
inline constexpr const char* DateCollationName = "ORVO_DT";

inline constexpr const char* MoneyOverflowText = "Arithmetic overflow error converting expression to data type money.";
inline constexpr const char* MoneySyntaxText = "Cannot convert a char value to money. The char value has incorrect syntax.";
inline constexpr const char* DateSyntaxText = "Conversion failed when converting date and/or time from character string.";
// A text outside the datetime range; a date-time bound as one (the engine's own form).
inline constexpr const char* DateRangeText =
    "The conversion of a nvarchar data type to a datetime data type resulted in an out-of-range value.";
inline constexpr const char* BoundDateRangeText =
    "The conversion of a datetime2 data type to a datetime data type resulted in an out-of-range value.";
// A value that is no date-time at all (a NaN, an infinity, a day past the
// years a date-time holds, an invalid QDateTime), refused at the bind.
inline constexpr const char* NoDateTimeText = "Datetime field overflow";
inline constexpr const char* DateOverflowText = "Arithmetic overflow error converting expression to data type datetime.";

// The collations, orvo_too_long and orvo_bad_money (the text and money
// checks), orvo_datetime_ok (the date check), orvo_datetime (a date-time in
// the stored form: "cast(x as datetime)") and orvo_datetime_odd (whether a
// value the check takes is in another form than the stored one).
void RegisterColumnRules(sqlite3* db);

// Whether the function is asked inside "pragma integrity_check" (or
// quick_check, or their table functions), where a column's check answers
// false instead of raising, so that SQLite lists every row the rules would
// refuse. Asked only when a value fails.
bool ListingRefusals(sqlite3_context* ctx);

} // namespace dbengine
