// The numeric columns' rules (NumericRules.h).
#ifdef ORVO_SQLITE_EXTENSION
#include <sqlite3ext.h>
#else
#include "EngineInternal.h"
#include <sqlite3.h>
#endif
#include "NumericRules.h"
#include "ColumnRules.h"
#include <QByteArray>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dbengine {

namespace {

// These names go into the refusal messages, so a decimal column's message says numeric. None gives
// an empty name.
const char* NumberTypeName(NumberKind k)
{
    switch (k) {
    case NumberKind::Int: return "int";
    case NumberKind::TinyInt: return "tinyint";
    case NumberKind::SmallInt: return "smallint";
    case NumberKind::BigInt: return "bigint";
    case NumberKind::Bit: return "bit";
    case NumberKind::Float: return "float";
    case NumberKind::Decimal: return "numeric";
    case NumberKind::None: break;
    }
    return "";
}

// Bit is left out on purpose: any non-zero number becomes 1 there, so it has no range to check.
bool IsIntegerKind(NumberKind k)
{
    return k == NumberKind::Int || k == NumberKind::TinyInt || k == NumberKind::SmallInt || k == NumberKind::BigInt;
}

// Both bounds are inclusive. The default branch is the whole 64-bit range and serves bigint, so
// callers settle first that the kind is an integer one.
void IntLimits(NumberKind k, std::int64_t& lo, std::int64_t& hi)
{
    switch (k) {
    case NumberKind::TinyInt: lo = 0; hi = 255; return;
    case NumberKind::SmallInt: lo = -32768; hi = 32767; return;
    case NumberKind::Int: lo = -2147483648LL; hi = 2147483647LL; return;
    default: lo = INT64_MIN; hi = INT64_MAX; return;
    }
}

// What a write stores, or the server's refusal.
struct NumberOutcome {
    // Null is the starting state, so an empty NumberOutcome stands for a stored null. Unchanged
    // tells NumberFunction to hand back the argument itself. I, D and Message count only when What
    // is Integer, Real or Refused.
    enum Kind { Null, Integer, Real, Unchanged, Refused } What = Null;
    std::int64_t I = 0;
    double D = 0;
    std::string Message;
};

NumberOutcome NumRefuse(std::string message)
{
    NumberOutcome o;
    o.What = NumberOutcome::Refused;
    o.Message = std::move(message);
    return o;
}
NumberOutcome StoreInt(std::int64_t i) { NumberOutcome o; o.What = NumberOutcome::Integer; o.I = i; return o; }
NumberOutcome StoreReal(double d) { NumberOutcome o; o.What = NumberOutcome::Real; o.D = d; return o; }

// The source type is named for a decimal target only; for the other kinds `from` is ignored and
// the message says "expression". NumericRefusalCode finds the number by how this text begins, so a
// new wording must be changed there too.
std::string OverflowText(const char* from, const NumericType& t)
{
    if (t.Kind == NumberKind::Decimal)
        return std::string("Arithmetic overflow error converting ") + from + " to data type numeric.";
    return std::string("Arithmetic overflow error converting expression to data type ") + NumberTypeName(t.Kind) + ".";
}

// Plain multiplication keeps the powers exact as doubles up to 10^22, beyond which they are
// rounded. For n of 0 the result is 1, the limit of a decimal whose digits are all fraction.
double Power10(int n)
{
    double p = 1;
    for (int k = 0; k < n; ++k)
        p *= 10;
    return p;
}

// A decimal's value rounded to its scale (half away from zero), or its overflow.
NumberOutcome DecimalFromDouble(double d, const NumericType& t, const char* from)
{
    // The range is tested after rounding, because rounding can carry a value over the limit. For
    // decimal(6, 2) the limit is 10^4: 1.234 is stored as 1.23, while 9999.999 becomes 10000 and
    // is refused.
    const double scale = Power10(t.Scale);
    const double r = std::round(d * scale) / scale;
    // The product with the scale can itself overflow to infinity, so the result is tested for that
    // as well as for its size.
    if (!std::isfinite(r) || std::fabs(r) >= Power10(t.Precision - t.Scale))
        return NumRefuse(OverflowText(from, t));
    return StoreReal(r);
}

// Handles SQLite integers and also the whole numbers that NumberFromReal has cut from a float, so
// both share one range check and one message.
NumberOutcome NumberFromInteger(std::int64_t i, const NumericType& t)
{
    if (IsIntegerKind(t.Kind)) {
        std::int64_t lo, hi;
        IntLimits(t.Kind, lo, hi);
        return i < lo || i > hi ? NumRefuse(OverflowText("expression", t)) : StoreInt(i);
    }
    switch (t.Kind) {
    case NumberKind::Bit: return StoreInt(i != 0);
    case NumberKind::Float: return StoreReal(double(i));
    case NumberKind::Decimal:
        // The size is taken from the double, since negating the smallest 64-bit integer would
        // overflow. Decimal(6, 2) takes 9999 and refuses 10000. A value that fits stays an
        // integer, as it has no fraction to round.
        if (std::fabs(double(i)) >= Power10(t.Precision - t.Scale))
            return NumRefuse(OverflowText("int", t));
        return StoreInt(i);
    default: return StoreInt(i);
    }
}

NumberOutcome NumberFromReal(double d, const NumericType& t)
{
    // Infinities are refused before the kinds are told apart, so a bit or float column does not
    // take one either.
    if (!std::isfinite(d))
        return NumRefuse(OverflowText("float", t));
    // Cutting comes before the range check: 255.9 fits a tinyint as 255, and -0.5 becomes 0, while
    // 256.0 is refused.
    if (IsIntegerKind(t.Kind)) {
        // The server cuts the fraction; 2^63 is the first double past the 64-bit range.
        const double c = std::trunc(d);
        // Converting a double outside the 64-bit range to an integer is undefined in C++, so this
        // test must stay ahead of the cast. The lower bound is itself a valid value, hence < there
        // and >= above.
        if (c < -9223372036854775808.0 || c >= 9223372036854775808.0)
            return NumRefuse(OverflowText("expression", t));
        return NumberFromInteger(std::int64_t(c), t);
    }
    switch (t.Kind) {
    case NumberKind::Bit: return StoreInt(d != 0);
    case NumberKind::Float: return StoreReal(d);
    case NumberKind::Decimal: return DecimalFromDouble(d, t, "float");
    default: return StoreReal(d);
    }
}

bool IsNumberBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text as the server reads it for each type: blanks around it ignored.
NumberOutcome NumberFromText(const char* s, int n, const NumericType& t)
{
    // The text is kept with its blanks for the messages, which quote the value as it was given.
    // The parsing below works on the trimmed copy.
    const std::string given(s, std::size_t(n));
    int b = 0, e = n;
    while (b < e && IsNumberBlank(s[b])) ++b;
    while (e > b && IsNumberBlank(s[e - 1])) --e;
    const std::string text(s + b, std::size_t(e - b));
    // The wording depends on the target: int, smallint, tinyint and bit quote the value, while
    // bigint, float and decimal use the shorter errorConverting. NumericRefusalCode tells them
    // apart as 245 and 8114.
    auto conversionFailed = [&] {
        return NumRefuse("Conversion failed when converting the varchar value '" + given + "' to data type " + NumberTypeName(t.Kind) + ".");
    };
    auto errorConverting = [&] { return NumRefuse(std::string("Error converting data type varchar to ") + NumberTypeName(t.Kind) + "."); };
    // Sign, digits, a point and digits after it, an exponent: what each part of the text holds.
    std::size_t i = 0;
    // One scan serves every kind and refuses nothing itself; i stops at the first character that
    // does not fit. "-12.50" gives intDigits 2 and fracDigits 2 with i at the end, and "12x" stops
    // at the x.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t intDigits = i - intStart;
    bool point = false;
    std::size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        point = true;
        const std::size_t f = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        fracDigits = i - f;
    }
    bool exponent = false;
    // An exponent needs a digit before it and one after it. In "1e" or "1e+" i stays on the e, so
    // the text does not count as whole and is refused later.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E') && intDigits + fracDigits > 0) {
        std::size_t x = i + 1;
        if (x < text.size() && (text[x] == '+' || text[x] == '-')) ++x;
        const std::size_t xs = x;
        while (x < text.size() && text[x] >= '0' && text[x] <= '9') ++x;
        if (x > xs) {
            exponent = true;
            i = x;
        }
    }
    const bool whole = i == text.size();
    // Holds for an empty text and for a lone sign too, as neither has a point, an exponent or
    // anything left over.
    const bool integerForm = whole && !point && !exponent;

    if (IsIntegerKind(t.Kind) || t.Kind == NumberKind::Bit) {
        // The two words are accepted for bit only, in any letter case. They are tested before the
        // digit form, which they would fail.
        if (t.Kind == NumberKind::Bit && (qstricmp(text.c_str(), "true") == 0 || qstricmp(text.c_str(), "false") == 0))
            return StoreInt(qstricmp(text.c_str(), "true") == 0);
        if (!integerForm)
            return t.Kind == NumberKind::BigInt ? errorConverting() : conversionFailed();
        // An empty text, or a sign alone, is zero to the server.
        bool nonZero = false, past = false;
        std::int64_t v = 0;
        // The digits are subtracted, so v runs below zero: "12" goes 0, -1, -12 and is turned
        // round afterwards. Once set, past stays set, whatever v holds after the overflow.
        for (std::size_t k = intStart; k < text.size(); ++k) {
            const int d = text[k] - '0';
            nonZero = nonZero || d != 0;
            if (__builtin_mul_overflow(v, 10, &v) || __builtin_sub_overflow(v, d, &v))
                past = true;   // counted negative: the 64-bit minimum fits
        }
        // A bit looks only at whether some digit was not 0, so a digit string too long for 64 bits
        // still gives 1 and "000" gives 0.
        if (t.Kind == NumberKind::Bit)
            return StoreInt(nonZero);
        const bool negative = !text.empty() && text[0] == '-';
        // The turn to positive can overflow by itself: 9223372036854775808 fits as a negative but
        // not as a positive. With a leading minus, v already has its final sign.
        if (!negative && !past && __builtin_mul_overflow(v, -1, &v))
            past = true;
        std::int64_t lo, hi;
        IntLimits(t.Kind, lo, hi);
        // Past must be tested along with the limits, because after an overflow v is a wrapped
        // number that could lie inside them.
        if (past || v < lo || v > hi) {
            if (t.Kind == NumberKind::BigInt)
                return errorConverting();
            if (t.Kind == NumberKind::Int)
                return NumRefuse("The conversion of the varchar value '" + given + "' overflowed an int column.");
            // INT1 stands for tinyint and INT2 for smallint in this message. Its ending differs
            // from the int one, which is how NumericRefusalCode gives 244 here and 248 there.
            return NumRefuse("The conversion of the varchar value '" + given + "' overflowed an "
                          + (t.Kind == NumberKind::TinyInt ? "INT1" : "INT2") + " column. Use a larger integer column.");
        }
        return StoreInt(v);
    }
    if (t.Kind == NumberKind::Float) {
        // Empty text is 0 for a float but is refused for a decimal below, which asks for at least
        // one digit.
        if (text.empty())
            return StoreReal(0);
        // The whole text must have been read and hold a digit, so ".", "+" and "1.5x" are refused
        // while "5." and ".5" pass.
        if (!whole || intDigits + fracDigits == 0)
            return errorConverting();
        errno = 0;
        const double d = std::strtod(text.c_str(), nullptr);
        // The form was right, so an infinity here means the number is too large for a double, such
        // as "1e999".
        if (!std::isfinite(d))
            return errorConverting();
        return StoreReal(d);
    }
    if (t.Kind == NumberKind::Decimal) {
        // Unlike a float, a decimal takes no exponent: "1e2" is refused, "100" is stored. Text
        // that passes goes through the same rounding and range check as a float value.
        if (!whole || exponent || intDigits + fracDigits == 0)
            return errorConverting();
        return DecimalFromDouble(std::strtod(text.c_str(), nullptr), t, "varchar");
    }
    // Reached when the type has no numeric kind, so the text goes back as it came.
    NumberOutcome o;
    o.What = NumberOutcome::Unchanged;
    return o;
}

// Branches on how SQLite holds the value, not on the column's type. A null skips all conversion,
// and a blob falls to the default and is left as it is.
NumberOutcome ConvertNumber(sqlite3_value* v, const NumericType& t)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return NumberFromInteger(sqlite3_value_int64(v), t);
    case SQLITE_FLOAT: return NumberFromReal(sqlite3_value_double(v), t);
    case SQLITE_TEXT:
        return NumberFromText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), t);
    default: {
        NumberOutcome o;
        o.What = NumberOutcome::Unchanged;
        return o;
    }
    }
}

// Both functions are registered with two or four arguments only, so argv[1] exists and four means
// precision and scale are there. With two, the defaults of NumericType stand, which only a decimal
// would read.
NumericType NumberTypeOfArgs(int argc, sqlite3_value** argv)
{
    NumericType t;
    t.Kind = NumberKind(sqlite3_value_int(argv[1]));
    if (argc >= 4) {
        t.Precision = sqlite3_value_int(argv[2]);
        t.Scale = sqlite3_value_int(argv[3]);
    }
    return t;
}

// orvo_number(x, kind[, precision, scale]): the value a write stores.
void NumberFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The message is passed with its length, and a refusal ends the statement as an SQL error.
    // Unchanged returns the argument itself, so a blob keeps its type.
    const NumberOutcome o = ConvertNumber(argv[0], NumberTypeOfArgs(argc, argv));
    switch (o.What) {
    case NumberOutcome::Null: return sqlite3_result_null(ctx);
    case NumberOutcome::Integer: return sqlite3_result_int64(ctx, o.I);
    case NumberOutcome::Real: return sqlite3_result_double(ctx, o.D);
    case NumberOutcome::Unchanged: return sqlite3_result_value(ctx, argv[0]);
    case NumberOutcome::Refused: return sqlite3_result_error(ctx, o.Message.c_str(), int(o.Message.size()));
    }
}

// orvo_bad_number(x, kind[, precision, scale]): called when a column's
// check has failed its plain SQL. The server's refusal; a value the server
// would convert (5 into a bit) is refused too, written as it was without the
// conversion. Inside an integrity check: false, for SQLite to list the row.
void BadNumberFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The conversion is run for its message alone and its value is dropped. The 0 ends the OR
    // chain of the CHECK as false, so the row fails even where ConvertNumber had nothing to
    // refuse, as with a blob.
    const NumberOutcome o = ConvertNumber(argv[0], NumberTypeOfArgs(argc, argv));
    if (o.What == NumberOutcome::Refused && !ListingRefusals(ctx))
        return sqlite3_result_error(ctx, o.Message.c_str(), int(o.Message.size()));
    sqlite3_result_int(ctx, 0);
}

} // namespace

// Letter case and blanks around the type do not matter. Any name not listed keeps Kind None, which
// later gives neither a check nor a wrap.
NumericType NumericTypeFromDecl(QStringView type, QStringView precision, QStringView scale)
{
    NumericType t;
    const QString base = type.trimmed().toString().toLower();
    if (base == QLatin1String("int") || base == QLatin1String("integer")) t.Kind = NumberKind::Int;
    else if (base == QLatin1String("tinyint")) t.Kind = NumberKind::TinyInt;
    else if (base == QLatin1String("smallint")) t.Kind = NumberKind::SmallInt;
    else if (base == QLatin1String("bigint")) t.Kind = NumberKind::BigInt;
    else if (base == QLatin1String("bit")) t.Kind = NumberKind::Bit;
    else if (base == QLatin1String("float") || base == QLatin1String("real")) t.Kind = NumberKind::Float;
    else if (base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
        t.Kind = NumberKind::Decimal;
        bool ok = false;
        const int p = precision.trimmed().toInt(&ok);
        // A missing or unusable precision becomes 18 and a scale outside 0 to the precision
        // becomes 0, so the digits before the point, Precision - Scale, cannot be negative.
        // NumericColumnCheck repeats a zero that many times.
        t.Precision = ok && p >= 1 && p <= 38 ? p : 18;
        const int s = scale.trimmed().toInt(&ok);
        t.Scale = ok && s >= 0 && s <= t.Precision ? s : 0;
    }
    return t;
}

// Splits at the first parenthesis and comma: "DECIMAL(6, 2)" gives DECIMAL, 6 and 2, with the
// blanks trimmed later. "DECIMAL(6)" leaves the scale empty, so it becomes 0. A null declaration
// gives Kind None.
NumericType NumericTypeOfColumn(const char* decl)
{
    if (!decl)
        return {};
    const QString d = QString::fromLatin1(decl);
    const qsizetype paren = d.indexOf(QLatin1Char('('));
    if (paren < 0)
        return NumericTypeFromDecl(d);
    const QStringView args = QStringView(d).mid(paren + 1).split(QLatin1Char(')')).front();
    const qsizetype comma = args.indexOf(QLatin1Char(','));
    return NumericTypeFromDecl(QStringView(d).left(paren), comma < 0 ? args : args.left(comma),
                               comma < 0 ? QStringView() : args.mid(comma + 1));
}

// Each CHECK lets nulls pass, then tries plain SQL, and calls orvo_bad_number last. SQLite stops
// an OR at the first true part, so a good row does not pay for the call, and the order of the
// parts matters.
QString NumericColumnCheck(const QString& c, const NumericType& t)
{
    // The number of the enum value becomes part of the table's SQL. Renumbering NumberKind would
    // make checks already written pass a different type.
    const int kind = int(t.Kind);
    if (IsIntegerKind(t.Kind)) {
        // An integer in SQLite has at most 64 bits, which is exactly bigint's range, so the
        // storage type is the whole test.
        if (t.Kind == NumberKind::BigInt)
            return QStringLiteral("CHECK (%1 IS NULL OR typeof(%1) = 'integer' OR orvo_bad_number(%1, %2))").arg(c).arg(kind);
        std::int64_t lo, hi;
        IntLimits(t.Kind, lo, hi);
        // Text sorts after every number; a fraction differs from its cast.
        return QStringLiteral("CHECK (%1 IS NULL OR (%1 BETWEEN %2 AND %3 AND %1 = CAST(%1 AS INTEGER)) OR orvo_bad_number(%1, %4))")
            .arg(c).arg(lo).arg(hi).arg(kind);
    }
    switch (t.Kind) {
    case NumberKind::Bit:
        return QStringLiteral("CHECK (%1 IS NULL OR %1 = 0 OR %1 = 1 OR orvo_bad_number(%1, %2))").arg(c).arg(kind);
    case NumberKind::Float:
        // 9e999 reads as an infinity: text sorts after every number, so only a finite number passes.
        return QStringLiteral("CHECK (%1 IS NULL OR (%1 > -9e999 AND %1 < 9e999) OR orvo_bad_number(%1, %2))").arg(c).arg(kind);
    case NumberKind::Decimal: {
        // The limit is written out in digits: decimal(6, 2) gives 10000, and the value must lie
        // strictly between -10000 and 10000. This part holds the range only; rounding to the scale
        // is the work of orvo_number.
        const QString limit = QStringLiteral("1") + QString(t.Precision - t.Scale, QLatin1Char('0'));
        return QStringLiteral("CHECK (%1 IS NULL OR (%1 > -%2 AND %1 < %2) OR orvo_bad_number(%1, %3, %4, %5))")
            .arg(c, limit).arg(kind).arg(t.Precision).arg(t.Scale);
    }
    default:
        return {};
    }
}

// Kind None gives two empty strings, so the value is written as it stands. A decimal(6, 2) gives
// "orvo_number(" and ", 7, 6, 2)", which makes the four-argument form that RegisterNumericRules
// declares.
ValueWrap NumericWrap(const NumericType& t)
{
    if (t.Kind == NumberKind::None)
        return {};
    if (t.Kind == NumberKind::Decimal)
        return {QStringLiteral("orvo_number("), QStringLiteral(", %1, %2, %3)").arg(int(t.Kind)).arg(t.Precision).arg(t.Scale)};
    return {QStringLiteral("orvo_number("), QStringLiteral(", %1)").arg(int(t.Kind))};
}

// Each UTF-16 unit needs at least one UTF-8 byte, so n bytes or fewer mean n units or fewer. The
// cast is needed because length() of text counts code points: an emoji is one there but two units.
// Text with more bytes is left to orvo_too_long.
QString TextBytesPrefilter(const QString& c)
{
    return QStringLiteral("length(CAST(%1 AS BLOB))").arg(c);
}

// Collects the names of the nchar and nvarchar columns first, then changes the checks on those
// columns only. A check in the new form no longer matches the pattern, so a second run changes
// nothing.
QString WithTextBytesPrefilters(const QString& sql)
{
    // Each check names its column as the definition does now; the column's type decides.
    static const QRegularExpression check(QStringLiteral(R"(length\(("[^"]+"|\[[^\]]+\]|\w+)\) <= (\d+) OR orvo_too_long\()"));
    static const QRegularExpression nText(QStringLiteral(R"x((?:^|[(,])\s*(?:"([^"]+)"|\[([^\]]+)\]|(\w+))\s+n(?:var)?char\b)x"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList wide;
    for (auto it = nText.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        // A name may be in quotes, in brackets or bare, and only one of the three groups is
        // filled. The list holds it without its quoting, as the comparison below needs.
        wide << (m.capturedLength(1) ? m.captured(1) : m.capturedLength(2) ? m.captured(2) : m.captured(3));
    }
    QString out = sql;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = check.match(out); m.hasMatch(); m = check.match(out, from)) {
        QString name = m.captured(1);
        if (name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('[')))
            name = name.mid(1, name.size() - 2);
        // Moves past this check even when it is left alone; otherwise the same match would be
        // found again without end.
        from = m.capturedEnd();
        if (!wide.contains(name, Qt::CaseInsensitive))
            continue;
        // The column keeps the quoting it had: length("Name") <= 50 becomes length(CAST("Name" AS
        // BLOB)) <= 50, with the call after it unchanged.
        const QString replacement = TextBytesPrefilter(m.captured(1)) + QStringLiteral(" <= ") + m.captured(2) + QStringLiteral(" OR orvo_too_long(");
        out.replace(m.capturedStart(), m.capturedLength(), replacement);
        // The text has grown, so the old end of the match is no longer right; the search goes on
        // after the new text.
        from = m.capturedStart() + replacement.size();
    }
    return out;
}

// Recovers the number from the message, the only thing sqlite3_result_error carries here. The
// openings must match the texts built above word for word, or the result is 0.
int NumericRefusalCode(const QString& m)
{
    if (m.startsWith(QLatin1String("Conversion failed when converting the varchar value ")))
        return 245;
    if (m.startsWith(QLatin1String("The conversion of the varchar value ")))
        return m.endsWith(QLatin1String("overflowed an int column.")) ? 248 : 244;
    if (m.startsWith(QLatin1String("Error converting data type varchar to ")))
        return 8114;
    if (m.startsWith(QLatin1String("Arithmetic overflow error converting ")))
        return 8115;
    return 0;
}

#ifndef ORVO_SQLITE_EXTENSION
void RefuseFloatLiteralsPastRange(const QString& masked)
{
    // Only a literal with an exponent can reach past the range; most statements hold none.
    bool exponent = false;
    // A cheap scan before the regular expression: an e right after a digit or a point. It may also
    // hit a name such as a1e, which the expression then rejects.
    for (qsizetype i = 1; i < masked.size() && !exponent; ++i)
        exponent = (masked[i] == QLatin1Char('e') || masked[i] == QLatin1Char('E'))
                   && (masked[i - 1].isDigit() || masked[i - 1] == QLatin1Char('.'));
    if (!exponent)
        return;
    // The look-behind and look-ahead keep out digits that belong to a name, a parameter or a
    // longer number, such as those in @p1e5.
    static const QRegularExpression literal(QStringLiteral(R"((?<![\w.@:$])(?:\d+\.?\d*|\.\d+)[eE][+-]?\d+(?![\w.]))"));
    auto it = literal.globalMatch(masked);
    while (it.hasNext()) {
        const auto m = it.next();
        const QByteArray text = m.captured(0).toLatin1();
        const double d = std::strtod(text.constData(), nullptr);
        // 1e308 is finite and passes. A literal too small, such as 1e-999, reads as zero or nearly
        // so and passes as well.
        if (!std::isfinite(d))
            RaiseSqlError(168, QStringLiteral("The floating point value '%1' is out of the range of computer representation (8 bytes).")
                                   .arg(m.captured(0)),
                          db::ErrorKind::Syntax, 15);
    }
}
#endif

void RegisterNumericRules(sqlite3* db)
{
    // Innocuous lets SQLite run the functions from a table's CHECK even when the schema is not
    // trusted. Deterministic allows it to reuse the result for equal arguments.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // One registration for each number of arguments: two for the plain kinds, four for a decimal.
    // A call with three fails when the statement is prepared.
    for (int argc : {2, 4}) {
        sqlite3_create_function(db, "orvo_number", argc, flags, nullptr, NumberFunction, nullptr, nullptr);
        sqlite3_create_function(db, "orvo_bad_number", argc, flags, nullptr, BadNumberFunction, nullptr, nullptr);
    }
}

} // namespace dbengine
