#pragma once
// The integer, bit, float and decimal columns as the server's types take a
// value: what a write converts (a non-zero number into a bit is 1, a fraction
// into an int is cut, a decimal is rounded to its scale) and what it refuses,
// with the server's numbers and messages. The conversion wraps each value a
// statement writes (orvo_number); the columns' checks keep the types on the
// roads that write without it and call orvo_bad_number only when their plain
// SQL has failed. Compiled into the engine and into the loadable extension.
#include <QString>

struct sqlite3;

namespace dbengine {

enum class NumberKind { None = 0, Int = 1, TinyInt = 2, SmallInt = 3, BigInt = 4, Bit = 5, Float = 6, Decimal = 7 };

struct NumericType {
    NumberKind Kind = NumberKind::None;
    int Precision = 18, Scale = 0;   // decimal only
};

// A column's declared type ("INT", "decimal(6, 2)"); Kind None for other types.
NumericType NumericTypeFromDecl(QStringView type, QStringView precision = {}, QStringView scale = {});
// The same from a column's whole declared type as SQLite reports it ("DECIMAL(6, 2)").
NumericType NumericTypeOfColumn(const char* declaredType);
// The CHECK that holds a column (its name already quoted) to its type; empty for other types.
QString NumericColumnCheck(const QString& quotedColumn, const NumericType& type);
// The call that converts a value written to a column of that type: `Before` + value + `After`.
struct ValueWrap { QString Before, After; };
ValueWrap NumericWrap(const NumericType& type);

// An N text's check counts UTF-16 units (orvo_too_long); this plain SQL
// before it lets pass the text of no more UTF-8 bytes than the length.
QString TextBytesPrefilter(const QString& quotedColumn);
// A table's definition with its N texts' checks of a file made before the
// count in UTF-16 units ("length(x) <= n" before orvo_too_long) in that form.
QString WithTextBytesPrefilters(const QString& tableSql);

// A float literal past what a float holds ("1e999"): the server refuses the
// statement before it runs (168). Reads the text with its literals and comments blanked.
void RefuseFloatLiteralsPastRange(const QString& maskedText);

// The server's number for a message the numeric rules raise; 0 for any other message.
int NumericRefusalCode(const QString& message);

// orvo_number and orvo_bad_number.
void RegisterNumericRules(sqlite3* db);

} // namespace dbengine
