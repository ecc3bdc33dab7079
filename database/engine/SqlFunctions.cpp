// SQL functions, the collation and LIKE that make SQLite answer as the
// back-office server does.
#include "EngineInternal.h"
#include "platform/data/Variants.h"
#include <QDate>
#include <cmath>
#include <cstring>

namespace dbengine {

namespace {

// Case-insensitive, trailing blanks ignored (as the server compares text).
int CollateCaseInsensitive(void*, int n1, const void* p1, int n2, const void* p2)
{
    // Unsigned bytes keep UTF-8 bytes from 0x80 up above ASCII when they are compared; the lengths
    // are passed in, so no terminator is relied on.
    const unsigned char* a = static_cast<const unsigned char*>(p1);
    const unsigned char* b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        // Case folding beyond ASCII needs whole characters, not bytes. At the first such byte the
        // blank-trimmed strings are compared afresh through QString; plain ASCII text gets by
        // without the conversion.
        if ((x | y) & 0x80) {
            const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(a), n1);
            const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(b), n2);
            return sa.compare(sb, Qt::CaseInsensitive);
        }
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One string is a prefix of the other here, so the shorter sorts first. "ab  " and "AB" are
    // both trimmed to length 2 and give 0.
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// The text must be fetched before the byte count, since sqlite3_value_text may convert the value
// to UTF-8 and so change its length. SQL NULL gives a null QString.
QString TextArg(sqlite3_value* v)
{
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

// T-SQL LIKE: % any run, _ one character, [abc] [a-z] [^a] classes; the
// strings come case-folded.
bool MatchClass(const QString& p, int& i, QChar c)
{
    // p[i] is '['; on return i is past ']'.
    int j = i + 1;
    bool negate = false;
    if (j < p.size() && p[j] == QLatin1Char('^')) { negate = true; ++j; }
    bool found = false;
    // A ']' in the first place after '[' or '[^' is a member of the class, not its end, which is
    // why the loop compares j with start.
    const int start = j;
    while (j < p.size() && (p[j] != QLatin1Char(']') || j == start)) {
        // A '-' makes a range only when something other than ']' follows it; in "[a-]" it is an
        // ordinary member. For "[a-c]x" and 'b' the range step lands on ']', and i ends on the
        // 'x'.
        if (j + 2 < p.size() && p[j + 1] == QLatin1Char('-') && p[j + 2] != QLatin1Char(']')) {
            if (c >= p[j] && c <= p[j + 2]) found = true;
            j += 3;
        } else {
            if (c == p[j]) found = true;
            ++j;
        }
    }
    i = j < p.size() ? j + 1 : j;
    return found != negate;
}

// Matches p from pi against s from si and succeeds only when both run out together. Each step but
// '%' consumes exactly one character of the text, so the loop needs no backtracking outside that
// case.
bool LikeMatch(const QString& p, int pi, const QString& s, int si, QChar escape)
{
    while (pi < p.size()) {
        const QChar pc = p[pi];
        // The character after the escape is compared literally, even if it is a wildcard. An
        // escape at the very end of the pattern has nothing to protect and falls through to the
        // ordinary comparisons.
        if (!escape.isNull() && pc == escape && pi + 1 < p.size()) {
            if (si >= s.size() || s[si] != p[pi + 1]) return false;
            pi += 2; ++si;
            continue;
        }
        if (pc == QLatin1Char('%')) {
            while (pi < p.size() && p[pi] == QLatin1Char('%')) ++pi;
            if (pi == p.size()) return true;
            // Each possible length of the run is tried, shortest first. With "%ab" on "aab", k = 0
            // fails on the second character and k = 1 matches to the end. Runs of '%' are
            // collapsed beforehand to keep the recursion from multiplying.
            for (int k = si; k <= s.size(); ++k)
                if (LikeMatch(p, pi, s, k, escape)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        if (pc == QLatin1Char('_')) { ++pi; ++si; continue; }
        // A '[' with no ']' after it is not a class and is compared as itself further down.
        if (pc == QLatin1Char('[') && p.indexOf(QLatin1Char(']'), pi + 1) > pi) {
            if (!MatchClass(p, pi, s[si])) return false;
            ++si;
            continue;
        }
        if (pc != s[si]) return false;
        ++pi; ++si;
    }
    return si == s.size();
}

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite turns "x LIKE y" into like(y, x), so the pattern is the first argument and the text
    // the second. NULL on either side gives NULL, not false.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString pattern = TextArg(argv[0]).toCaseFolded();
    QString text = TextArg(argv[1]).toCaseFolded();
    // A null QChar means that no escape is in force, and it stays so when the third argument is
    // not exactly one QChar long. The escape is folded like the pattern, or a letter used as
    // escape would not be found in it.
    QChar escape;
    if (argc == 3) {
        const QString e = TextArg(argv[2]);
        if (e.size() == 1) escape = e[0].toCaseFolded();
    }
    sqlite3_result_int(ctx, LikeMatch(pattern, 0, text, 0, escape) ? 1 : 0);
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the byte array dies
    // when this function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// The front end's stand-in for "cast(x as datetime)": the value unchanged.
void KeepValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, argv[0]);
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    ResultText(ctx, rtl::DateTimeToISO(ServerNow()));
}

void ScopeIdentity(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The user data is the session handed over in RegisterSqlFunctions. A session without an
    // identity value answers NULL, so callers can tell that from a number.
    auto* s = static_cast<Session*>(sqlite3_user_data(ctx));
    if (s->HasIdentity())
        sqlite3_result_int64(ctx, s->LastIdentity());
    else
        sqlite3_result_null(ctx);
}

void Spid(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, static_cast<Session*>(sqlite3_user_data(ctx))->Spid());
}

void HostNameFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray name = static_cast<Session*>(sqlite3_user_data(ctx))->HostName().toUtf8();
    sqlite3_result_text(ctx, name.constData(), int(name.size()), SQLITE_TRANSIENT);
}

void TranCountFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, static_cast<Session*>(sqlite3_user_data(ctx))->TranCount());
}

void LenFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = TextArg(argv[0]);
    // Counts UTF-16 units without trailing blanks: "ab  " gives 2 and a string of blanks gives 0.
    // A number is measured by its text, so 120 gives 3.
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    sqlite3_result_int(ctx, n);
}

QVariant ValueToVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: return QVariant(TextArg(v));
    case SQLITE_BLOB:
        // The bytes are copied, because SQLite's buffer is only valid during the call. SQL NULL
        // falls to the default and becomes an invalid QVariant.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return {};
    }
}

// Binds a function definition to the session it runs for. The shared pointer keeps the definition
// alive as long as a connection can still call it.
struct ScalarCall { Session* S; std::shared_ptr<ScalarFunctionDef> Def; };

void ScalarTrampoline(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* call = static_cast<ScalarCall*>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << ValueToVariant(argv[i]);
    // No exception may pass through SQLite's C code, so what the body throws as std::exception
    // becomes an SQL error that carries its text.
    try {
        const QVariant r = call->Def->Body(*call->S, args);
        if (db::VarIsNull(r)) return sqlite3_result_null(ctx);
        const QMetaType t = r.metaType();
        // Integers and Booleans go back as integers, so true becomes 1. Currency goes as a double
        // and date-times as ISO text, as SQLite has no type for either; what remains goes as text.
        if (t.id() == QMetaType::Bool || t.id() == QMetaType::Int || t.id() == QMetaType::LongLong)
            return sqlite3_result_int64(ctx, r.toLongLong());
        if (t.id() == QMetaType::Double) return sqlite3_result_double(ctx, r.toDouble());
        if (t == QMetaType::fromType<rtl::Currency>())
            return sqlite3_result_double(ctx, r.value<rtl::Currency>().ToDouble());
        if (t == QMetaType::fromType<rtl::TDateTime>())
            return ResultText(ctx, rtl::DateTimeToISO(r.value<rtl::TDateTime>()));
        ResultText(ctx, db::VarToString(r));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace

void RegisterSqlFunctions(sqlite3* db, Session* session)
{
    // Functions whose result rests on their arguments alone are marked deterministic, which lets
    // SQLite factor out repeated calls. The clock and session functions must stay unmarked, since
    // their answers change between calls. The session pointer is kept as it is, so the session
    // must outlive its use by the connection.
    const int flags = SQLITE_UTF8;
    sqlite3_create_collation(db, CollationName, SQLITE_UTF8, nullptr, CollateCaseInsensitive);
    // Registering "like" under both argument counts replaces SQLite's own LIKE operator, without
    // and with an ESCAPE clause.
    sqlite3_create_function(db, "like", 2, flags | SQLITE_DETERMINISTIC, nullptr, LikeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags | SQLITE_DETERMINISTIC, nullptr, LikeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_datetime", 1, flags | SQLITE_DETERMINISTIC, nullptr, KeepValue, nullptr, nullptr);
    sqlite3_create_function(db, "getdate", 0, flags, nullptr, GetDate, nullptr, nullptr);
    sqlite3_create_function(db, "scope_identity", 0, flags, session, ScopeIdentity, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_spid", 0, flags, session, Spid, nullptr, nullptr);
    sqlite3_create_function(db, "host_name", 0, flags, session, HostNameFn, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_trancount", 0, flags, session, TranCountFn, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, flags | SQLITE_DETERMINISTIC, nullptr, LenFunction, nullptr, nullptr);
    auto& r = Registry::Instance();
    std::vector<std::shared_ptr<ScalarFunctionDef>> scalars;
    {
        // The lock covers only the copying of the list; the shared pointers keep the definitions
        // valid once it is released.
        std::lock_guard lock(r.Mutex);
        for (const auto& f : r.Scalars)
            scalars.push_back(f);
    }
    for (const auto& f : scalars) {
        // Ownership passes to SQLite, which calls the deleter when the function is replaced, the
        // connection closes or the registration itself fails. It must not be deleted here as well.
        auto* call = new ScalarCall{session, f};
        sqlite3_create_function_v2(db, f->Name.toUtf8().constData(), f->ArgCount, flags, call, ScalarTrampoline,
                                   nullptr, nullptr, [](void* p) { delete static_cast<ScalarCall*>(p); });
    }
}

// Splits a declared type into its base name and bracketed arguments and maps the base to a field
// type. "decimal(10,2)" gives size 10, scale 2 and Currency. A null or empty declaration gives
// Unknown, with both outputs already zeroed.
db::FieldType TypeFromDecl(const char* decl, int* size, int* scale)
{
    if (size) *size = 0;
    if (scale) *scale = 0;
    if (!decl || !*decl)
        return db::FieldType::Unknown;
    const QString d = QString::fromLatin1(decl).trimmed().toUpper();
    const int paren = d.indexOf(QLatin1Char('('));
    const QString base = (paren >= 0 ? d.left(paren) : d).trimmed();
    const QString args = paren >= 0 ? d.mid(paren + 1).section(QLatin1Char(')'), 0, 0) : QString();
    const bool isMax = args.trimmed() == QLatin1String("MAX") || args.trimmed() == QLatin1String("-1");
    // A MAX length leaves the size at 0, as does a declaration without arguments.
    if (size && !isMax) *size = args.section(QLatin1Char(','), 0, 0).trimmed().toInt();
    if (base == QLatin1String("BIGINT")) return db::FieldType::LargeInt;
    if (base == QLatin1String("BIT") || base == QLatin1String("BOOLEAN")) return db::FieldType::Boolean;
    // This catches TINYINT, SMALLINT and INTEGER by substring, so BIGINT has to be tested before
    // it.
    if (base.contains(QLatin1String("INT"))) return db::FieldType::Integer;
    if (base == QLatin1String("MONEY") || base == QLatin1String("SMALLMONEY")) return db::FieldType::Currency;
    if (base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC")) {
        const int sc = args.section(QLatin1Char(','), 1, 1).trimmed().toInt();
        if (scale) *scale = sc;
        // The scale picks the type: decimal(18,0) fits LargeInt, up to four decimals fit Currency,
        // and decimal(10,6) needs Float. A bare DECIMAL has no arguments and becomes Currency.
        return sc == 0 && !args.isEmpty() ? db::FieldType::LargeInt
               : (sc <= 4 ? db::FieldType::Currency : db::FieldType::Float);
    }
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base.startsWith(QLatin1String("DOUBLE")))
        return db::FieldType::Float;
    if (base.startsWith(QLatin1String("DATE")) || base == QLatin1String("SMALLDATETIME") || base == QLatin1String("TIME"))
        return db::FieldType::DateTime;
    // The MAX forms must be told apart before the plain NVARCHAR and VARCHAR tests below, which
    // would class them as short strings.
    if (base == QLatin1String("NTEXT") || (base == QLatin1String("NVARCHAR") && isMax)) return db::FieldType::WideMemo;
    if (base == QLatin1String("TEXT") || (base == QLatin1String("VARCHAR") && isMax)) return db::FieldType::Memo;
    if (base == QLatin1String("NVARCHAR") || base == QLatin1String("NCHAR")) return db::FieldType::WideString;
    if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHAR") || base == QLatin1String("UNIQUEIDENTIFIER"))
        return db::FieldType::String;
    if (base == QLatin1String("VARBINARY") || base == QLatin1String("BINARY") || base == QLatin1String("IMAGE")
        || base == QLatin1String("BLOB"))
        return db::FieldType::Blob;
    return db::FieldType::Unknown;
}

// The raw value counts ten-thousandths: 1.23456 becomes 12346. The scaled number must fit 64 bits,
// as the cast does no range check.
std::int64_t CurrencyRawFromDouble(double d)
{
    // Round to four decimals, halves to even (the default rounding mode).
    return std::int64_t(std::nearbyint(d * 10000.0));
}

// Parses "yyyy-mm-dd", optionally followed by 'T' or a blank and hh:mm, then :ss, then a fraction.
// Other shapes return false and leave out untouched. Reads stay within n, so s need not be
// terminated.
bool FastIsoUtf8(const char* s, int n, double& out)
{
    auto dig = [&](int i, int count, int& v) {
        v = 0;
        if (i + count > n) return false;
        for (int k = 0; k < count; ++k) {
            const char c = s[i + k];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        return true;
    };
    int y, m, d, h = 0, mi = 0, sec = 0, ms = 0;
    if (n < 10 || !dig(0, 4, y) || s[4] != '-' || !dig(5, 2, m) || s[7] != '-' || !dig(8, 2, d))
        return false;
    int i = 10;
    if (i < n) {
        // A time needs both hours and minutes, so "2024-01-01 10" is refused.
        if ((s[i] != 'T' && s[i] != ' ') || !dig(i + 1, 2, h) || i + 3 >= n || s[i + 3] != ':' || !dig(i + 4, 2, mi))
            return false;
        i += 6;
        if (i < n) {
            if (s[i] != ':' || !dig(i + 1, 2, sec)) return false;
            i += 3;
            if (i < n) {
                if (s[i] != '.') return false;
                int digits = 0, frac = 0;
                // Digits past the third are read but dropped, not rounded: ".1239" gives 123 ms.
                // The loop below pads short fractions, so ".5" gives 500. A lone '.' or trailing
                // text is refused.
                for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
                    if (digits < 3) frac = frac * 10 + (s[i] - '0');
                if (digits == 0 || i != n) return false;
                for (int k = digits; k < 3; ++k) frac *= 10;
                ms = frac;
            }
        }
    }
    if (m < 1 || m > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59)
        return false;
    // Days from 1899-12-30 (civil-from-days arithmetic, no QDate on the hot path).
    const int yy = y - (m <= 2);
    // Years are counted from March, which puts the leap day last, and grouped into 400-year eras
    // of 146097 days. For 1970-01-01, yy is 1969, era 4, yoe 369, doy 306 and doe 135080, and the
    // day count comes to 0.
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = long(era) * 146097 + doe - 719468;      // days since 1970-01-01
    // 25569 is the number of days from 1899-12-30 to 1970-01-01.
    const double dd = double(days + 25569);
    const double frac = (h * 3600000.0 + mi * 60000.0 + sec * 1000.0 + ms) / 86400000.0;
    // In a TDateTime the fraction is the time of day whatever the sign, so before the base date it
    // is subtracted: 1899-12-29 06:00 is -1.25, not -0.75.
    out = dd >= 0 ? dd + frac : dd - frac;
    return true;
}

// Rewrites SQLite's last error as the server's number and wording, then throws; it does not
// return. Call it before anything else uses the connection, since the text comes from
// sqlite3_errmsg.
void RaiseSqlite(sqlite3* db, int rc, const QString& sql)
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    db::ErrorItem it;
    it.Level = 16;
    it.State = 1;
    // The low byte is the primary code, so extended codes such as SQLITE_BUSY_SNAPSHOT (517) also
    // count as SQLITE_BUSY (5).
    const int primary = rc & 0xff;
    static const QRegularExpression nearRe(QStringLiteral(R"x(^near "(.*)": syntax error$)x"));
    auto after = [&](const char* prefix) { return msg.mid(int(std::strlen(prefix))).trimmed(); };
    if (msg.startsWith(QLatin1String("no such table:"))) {
        it.Code = 208; it.Kind = db::ErrorKind::ObjectNotFound;
        it.Message = QStringLiteral("Invalid object name '%1'.").arg(after("no such table:"));
    } else if (msg.startsWith(QLatin1String("no such column:"))) {
        it.Code = 207; it.Kind = db::ErrorKind::ObjectNotFound;
        it.Message = QStringLiteral("Invalid column name '%1'.").arg(after("no such column:"));
    } else if (const auto m = nearRe.match(msg); m.hasMatch()) {
        it.Code = 102; it.Kind = db::ErrorKind::Syntax;
        it.Message = QStringLiteral("Incorrect syntax near '%1'.").arg(m.captured(1));
    } else if (msg == QLatin1String("incomplete input")) {
        it.Code = 102; it.Kind = db::ErrorKind::Syntax;
        // SQLite names no token here, so the last word of the statement is given: "select * from"
        // reports 'from'.
        it.Message = QStringLiteral("Incorrect syntax near '%1'.").arg(sql.trimmed().section(QLatin1Char(' '), -1));
    } else if (msg.startsWith(QLatin1String("UNIQUE constraint failed:"))) {
        const QString col = after("UNIQUE constraint failed:");
        it.Code = 2627; it.Kind = db::ErrorKind::UniqueKey;
        // SQLite reports "Table.Column", so the part before the first dot is the table, also when
        // several columns are listed.
        it.Message = QStringLiteral("Violation of UNIQUE KEY constraint '%1'. Cannot insert duplicate key in object 'dbo.%2'.")
                         .arg(col, col.section(QLatin1Char('.'), 0, 0));
    } else if (msg.startsWith(QLatin1String("NOT NULL constraint failed:"))) {
        const QString col = after("NOT NULL constraint failed:");
        it.Code = 515; it.Kind = db::ErrorKind::NotNull;
        it.Message = QStringLiteral("Cannot insert the value NULL into column '%1', table 'dbo.%2'; column does not allow nulls.")
                         .arg(col.section(QLatin1Char('.'), 1), col.section(QLatin1Char('.'), 0, 0));
    } else if (msg.startsWith(QLatin1String("FOREIGN KEY constraint failed"))) {
        it.Code = 547; it.Kind = db::ErrorKind::ForeignKey;
        it.Message = QStringLiteral("The statement conflicted with a FOREIGN KEY constraint.");
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        it.Code = 1222; it.Kind = db::ErrorKind::Busy;
        it.Message = QStringLiteral("Lock request time out period exceeded.");
    } else {
        // Errors without a mapping keep SQLite's own text under 50000, among them those raised by
        // ScalarTrampoline, unless their text matches a pattern above.
        it.Code = 50000;
        it.Message = msg;
    }
    throw db::EDatabaseError(std::vector<db::ErrorItem>{it}, sql);
}

} // namespace dbengine
