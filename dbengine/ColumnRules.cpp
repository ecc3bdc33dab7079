// The rules a back-office file's schema names (ColumnRules.h). The engine
// compiles this file as it is; the loadable extension for SQLite's own tool
// compiles it with ORVO_SQLITE_EXTENSION, which reaches SQLite through the
// extension's routine table and adds the entry point.
#ifdef ORVO_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif
#include "ColumnRules.h"
#include "NumericRules.h"
#include "TextFold.h"
#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

namespace dbengine {

namespace {

QString ValueText(sqlite3_value* v)
{
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

// ---- the text order
//
// Case-insensitive and accent-sensitive, as the server's default collation:
// 'Elan' = 'elan', 'élan' <> 'elan'. Order first by the letters without their
// accents, then by the accented letters, so "elan" < "élan" < "elan2" < "f".
// Both keys are functions of the case-folded text, so two texts compare equal
// exactly when their folded forms are the same: a total order, as indexes and
// DISTINCT need. Trailing blanks are ignored, as the server compares text.

// Primary letters of one code point: up to two (æ -> a e); none for a mark.
struct CollationBase { char16_t First = 0, Second = 0; };

CollationBase ComputeCollationBase(char32_t u)
{
    const char32_t folded = FoldCodePoint(u);
    char32_t c = folded;
    // Canonical decomposition keeps the base letter first (é -> e, ǖ -> ü -> u).
    // Hangul syllables decompose into jamo and keep their own order.
    for (int depth = 0; depth < 8 && !(c >= 0xAC00 && c <= 0xD7A3)
                        && QChar::decompositionTag(c) == QChar::Canonical; ++depth) {
        const QString d = QChar::decomposition(c);
        if (d.isEmpty()) break;
        c = d.size() > 1 && d[0].isHighSurrogate() ? QChar::surrogateToUcs4(d[0], d[1]) : d[0].unicode();
    }
    const QChar::Category cat = QChar::category(c);
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing)
        return {};
    c = FoldCodePoint(c);
    // Letters whose mark is part of the glyph, with no decomposition.
    switch (c) {
    case 0xE6: return {u'a', u'e'};    // æ
    case 0x153: return {u'o', u'e'};   // œ
    case 0xDF: return {u's', u's'};    // ß
    case 0xF8: return {u'o'};          // ø
    case 0x111: return {u'd'};         // đ
    case 0x127: return {u'h'};         // ħ
    case 0x131: return {u'i'};         // ı
    case 0x142: return {u'l'};         // ł
    case 0x167: return {u't'};         // ŧ
    default: break;
    }
    return {char16_t(c > 0xFFFF ? folded : c)};
}

// Primary weights of the rest of a text, accents and marks left out.
class CollationPrimary {
public:
    CollationPrimary(const unsigned char* s, int n) : S(s), N(n) {}
    // The next weight; -1 at the end.
    std::int64_t Next()
    {
        if (Pending) { const char32_t p = Pending; Pending = 0; return p; }
        while (I < N) {
            const char32_t c = Utf8Next(S, N, I);
            if (c < 0x80) return AsciiFold(c);
            if (c > 0xFFFF) return FoldCodePoint(c);
            const CollationBase b = Base(c);
            if (!b.First) continue;
            Pending = b.Second;
            return b.First;
        }
        return -1;
    }

private:
    static CollationBase Base(char32_t c)
    {
        // One table for the whole BMP, built once (a few ms, 256 KB).
        static const std::vector<CollationBase> table = [] {
            std::vector<CollationBase> t(0x10000);
            for (char32_t u = 0x80; u < 0x10000; ++u)
                t[u] = (u >= 0xD800 && u <= 0xDFFF) ? CollationBase{char16_t(u)} : ComputeCollationBase(u);
            return t;
        }();
        return table[c];
    }
    const unsigned char* S;
    int N;
    int I = 0;
    char32_t Pending = 0;
};

// Both texts from the first non-ASCII byte on (what came before was equal).
int CollateUnicode(const unsigned char* a, int n1, const unsigned char* b, int n2)
{
    CollationPrimary pa(a, n1), pb(b, n2);
    for (;;) {
        const std::int64_t x = pa.Next(), y = pb.Next();
        if (x != y) return x < y ? -1 : 1;
        if (x < 0) break;
    }
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        const char32_t x = FoldCodePoint(Utf8Next(a, n1, i));
        const char32_t y = FoldCodePoint(Utf8Next(b, n2, j));
        if (x != y) return x < y ? -1 : 1;
    }
    return i < n1 ? 1 : (j < n2 ? -1 : 0);
}

int CollateCaseInsensitive(void*, int n1, const void* p1, int n2, const void* p2)
{
    const unsigned char* a = static_cast<const unsigned char*>(p1);
    const unsigned char* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    // ASCII letters have no accents: while both sides are ASCII the first
    // difference decides, and a text that ends first sorts first.
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        if ((x | y) & 0x80)
            return CollateUnicode(a + i, n1 - i, b + i, n2 - i);
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

} // namespace

// Inside "pragma integrity_check" (or quick_check, or their table functions) a check answers false
// instead of raising, so that SQLite lists every row the rules would refuse.
// Asked only when a value fails.
bool ListingRefusals(sqlite3_context* ctx)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
        const char* sql = sqlite3_sql(st);
        if (!sql || !sqlite3_stmt_busy(st))
            continue;
        while (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r')
            ++sql;
        if ((strncasecmp(sql, "pragma", 6) == 0 && (strcasestr(sql, "integrity_check") || strcasestr(sql, "quick_check")))
            || strcasestr(sql, "pragma_integrity_check") || strcasestr(sql, "pragma_quick_check"))
            return true;
    }
    return false;
}

namespace {

// ---- the text and money checks
//
// Their failures (WithColumnChecks): a text longer than its column, a money
// value the type does not hold. Their values are never constant, so SQLite
// calls them only when the check's cheaper tests have failed.

// The column a text check stands for as the table names it now: the
// identifier its check passes after its name as created.
QString CheckedColumnNow(sqlite3* db, const QString& table, const QString& created)
{
    QString name = created;
    for (const char* sql : {"select sql from dbo.sqlite_master where type = 'table' and name = ?",
                            "select sql from sqlite_master where type = 'table' and name = ?"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        const QString ddl = found ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) : QString();
        sqlite3_finalize(st);
        if (!found)
            continue;
        const QString key = QStringLiteral("orvo_too_long('%1', '%2', ").arg(table, created);
        const int at = int(ddl.indexOf(key, 0, Qt::CaseInsensitive));
        if (at >= 0) {
            static const QRegularExpression identifier(QStringLiteral(R"x(\G\s*(?:"([^"]+)"|\[([^\]]+)\]|`([^`]+)`|(\w+)))x"));
            const auto m = identifier.match(ddl, at + int(key.size()));
            if (m.hasMatch())
                for (int g = 1; g <= 4; ++g)
                    if (m.capturedLength(g))
                        name = m.captured(g);
        }
        break;
    }
    return name;
}

void TooLong(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString text = ValueText(argv[2]);
    const int length = sqlite3_value_int(argv[3]);
    if (text.size() <= length)
        return sqlite3_result_int(ctx, 1);
    if (ListingRefusals(ctx))
        return sqlite3_result_int(ctx, 0);
    const QString table = ValueText(argv[0]);
    // The shown part keeps a character outside the BMP whole.
    const int shown = length > 0 && text[length - 1].isHighSurrogate() ? length - 1 : length;
    const QByteArray message = QStringLiteral("String or binary data would be truncated in table 'dbo.%1', column '%2'. Truncated value: '%3'.")
                                   .arg(table, CheckedColumnNow(sqlite3_context_db_handle(ctx), table, ValueText(argv[1])),
                                        text.left(shown))
                                   .toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

void BadMoney(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (ListingRefusals(ctx))
        return sqlite3_result_int(ctx, 0);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT || sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return sqlite3_result_error(ctx, MoneySyntaxText, -1);
    sqlite3_result_error(ctx, MoneyOverflowText, -1);
}

// ---- date-times

// The engine's numeric date-time, as a stored REAL or INTEGER holds it.
DateRead PartsFromDays(double v, DateTimeParts& p)
{
    if (!DateTimePartsFromDays(v, p))
        return DateRead::OutOfRange;
    return p.Year < FirstDateTimeYear ? DateRead::OutOfRange : DateRead::Ok;
}

std::uint64_t Word(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// A value of a DATETIME column read as the server's datetime would take it.
DateRead ReadValue(sqlite3_value* v, DateTimeParts& p)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
        return ReadDateTimeText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), p);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return PartsFromDays(sqlite3_value_double(v), p);
    default:
        return DateRead::NotADate;
    }
}

void DateRefusal(sqlite3_context* ctx, sqlite3_value* v, DateRead r)
{
    if (r == DateRead::NotADate)
        return sqlite3_result_error(ctx, DateSyntaxText, -1);
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return sqlite3_result_error(ctx, DateOverflowText, -1);
    // The engine binds a date-time in the stored form: the server's message for a date-time parameter.
    const bool bound = IsStoredDateTimeShape(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    sqlite3_result_error(ctx, bound ? BoundDateRangeText : DateRangeText, -1);
}

// The DATETIME columns' check: 1, or the server's refusal.
void DateTimeOk(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_int(ctx, 1);
    DateTimeParts p;
    const DateRead r = ReadValue(argv[0], p);
    if (r != DateRead::Ok)
        return ListingRefusals(ctx) ? sqlite3_result_int(ctx, 0) : DateRefusal(ctx, argv[0], r);
    sqlite3_result_int(ctx, 1);
}

// "cast(x as datetime)": the stored form, or the server's refusal.
void DateTimeCast(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    DateTimeParts p;
    // Already in the stored form (as the engine binds a date-time): the same text.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT
        && ReadStoredDateTimeShape(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]), p)
        && CheckDateTimeParts(p) == DateRead::Ok)
        return sqlite3_result_value(ctx, argv[0]);
    const DateRead r = ReadValue(argv[0], p);
    if (r != DateRead::Ok)
        return DateRefusal(ctx, argv[0], r);
    char text[23];
    WriteDateTimeText(p, text);
    sqlite3_result_text(ctx, text, 23, SQLITE_TRANSIENT);
}

// Whether a value the check takes is stored in another form than the
// engine's: a file from before the date checks has those rewritten once.
bool IsOdd(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return false;
    if (type == SQLITE_TEXT) {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        DateTimeParts p;
        if (ReadDateTimeText(s, n, p) != DateRead::Ok)
            return false;
        char text[23];
        WriteDateTimeText(p, text);
        return n != 23 || std::memcmp(s, text, 23) != 0;
    }
    DateTimeParts p;
    return (type == SQLITE_INTEGER || type == SQLITE_FLOAT) && PartsFromDays(sqlite3_value_double(v), p) == DateRead::Ok;
}

void DateTimeOdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (IsOdd(argv[i]))
            return sqlite3_result_int(ctx, 1);
    sqlite3_result_int(ctx, 0);
}

// The order of a date-time's fields, which is its instant's for a valid one.
std::int64_t FieldsKey(const DateTimeParts& p)
{
    return (((((std::int64_t(p.Year) * 100 + p.Month) * 100 + p.Day) * 100 + p.Hour) * 100 + p.Minute) * 100 + p.Second) * 1000
           + p.MSec;
}

// Date-times by their fields, whatever form their text takes (any text in
// the stored form among them, whose bytes order as its fields); any other
// text after them by its bytes.
int CollateDateTime(void*, int n1, const void* p1, int n2, const void* p2)
{
    const char* a = static_cast<const char*>(p1);
    const char* b = static_cast<const char*>(p2);
    const bool shapedA = IsStoredDateTimeShape(a, n1), shapedB = IsStoredDateTimeShape(b, n2);
    if (shapedA && shapedB) {
        // Their bytes in order: three words read as big-endian numbers.
        for (int at : {0, 8, 15}) {
            const std::uint64_t x = __builtin_bswap64(Word(a + at)), y = __builtin_bswap64(Word(b + at));
            if (x != y)
                return x < y ? -1 : 1;
        }
        return 0;
    }
    DateTimeParts x, y;
    const bool okA = shapedA ? ReadStoredDateTimeShape(a, n1, x) : ReadDateTimeText(a, n1, x) == DateRead::Ok;
    const bool okB = shapedB ? ReadStoredDateTimeShape(b, n2, y) : ReadDateTimeText(b, n2, y) == DateRead::Ok;
    if (okA && okB) {
        const std::int64_t i = FieldsKey(x), j = FieldsKey(y);
        return i < j ? -1 : (i > j ? 1 : 0);
    }
    if (okA != okB)
        return okA ? -1 : 1;
    const int c = std::memcmp(a, b, std::size_t(std::min(n1, n2)));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

#ifdef ORVO_SQLITE_EXTENSION
// The engine writes each date-time through orvo_datetime; SQLite's own tool
// writes what it is given. For the tool, triggers of this connection alone
// (TEMP, so the file stays as it is) bring a date-time it writes in another
// form the check takes to the stored form.
void StoredFormTriggers(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    const char* sql = "select m.name, group_concat(c.name, char(1)) from main.sqlite_master m, pragma_table_info(m.name, 'main') c "
                      "where m.type = 'table' and m.name not like 'sqlite%' and upper(c.type) = 'DATETIME' group by m.name";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;
    }
    auto quoted = [](QString name) { return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); };
    QStringList statements;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QStringList columns = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).split(QChar(1));
        QStringList news, sets, names;
        for (const QString& c : columns) {
            news << QStringLiteral("NEW.") + quoted(c);
            sets << QStringLiteral("%1 = orvo_datetime(%1)").arg(quoted(c));
            names << quoted(c);
        }
        const QString body = QStringLiteral(" WHEN orvo_datetime_odd(%1) BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                                 .arg(news.join(QLatin1String(", ")), quoted(table), sets.join(QLatin1String(", ")));
        statements << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER INSERT ON main.%2").arg(quoted(QStringLiteral("orvo_dt_i_") + table), quoted(table)) + body
                   << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON main.%3")
                              .arg(quoted(QStringLiteral("orvo_dt_u_") + table), names.join(QLatin1String(", ")), quoted(table))
                          + body;
    }
    sqlite3_finalize(st);
    for (const QString& statement : statements)
        sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
}

// The server's clock for the schema's defaults and triggers: the workstation's, in its local time.
void LocalNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}
#endif

} // namespace

void RegisterColumnRules(sqlite3* db)
{
    // Deterministic, as checks and indexes need them, and harmless wherever the schema is read.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_collation(db, CollationName, SQLITE_UTF8, nullptr, CollateCaseInsensitive);
    sqlite3_create_collation(db, DateCollationName, SQLITE_UTF8, nullptr, CollateDateTime);
    sqlite3_create_function(db, "orvo_too_long", 4, flags, nullptr, TooLong, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_bad_money", 1, flags, nullptr, BadMoney, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_datetime_ok", 1, flags, nullptr, DateTimeOk, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_datetime", 1, flags, nullptr, DateTimeCast, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_datetime_odd", -1, flags, nullptr, DateTimeOdd, nullptr, nullptr);
    RegisterNumericRules(db);
}

} // namespace dbengine

#ifdef ORVO_SQLITE_EXTENSION
// sqlite3 derives the entry point from the file's name, orvo_sqlite.so.
extern "C" __attribute__((visibility("default"))) int sqlite3_orvosqlite_init(sqlite3* db, char**,
                                                                              const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    dbengine::RegisterColumnRules(db);
    sqlite3_create_function(db, "getdate", 0, SQLITE_UTF8, nullptr, dbengine::LocalNow, nullptr, nullptr);
    dbengine::StoredFormTriggers(db);
    return SQLITE_OK;
}
#endif
