// SQL functions and LIKE that make SQLite answer as the back-office server
// does; the collations and the columns' checks are in ColumnRules.cpp.
#include "EngineInternal.h"
#include "TextFold.h"
#include "platform/data/Variants.h"
#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace dbengine {

namespace {

// sqlite3_value_text comes before the byte count because it may convert the value, and the count
// then belongs to the converted UTF-8. SQL NULL gives a null QString; zero bytes inside the text
// are kept because the length is passed.
QString TextArg(sqlite3_value* v)
{
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

// ---- T-SQL LIKE
//
// % any run, _ one character, [abc] [a-z] [^a] classes, an optional escape;
// case-insensitive, accents significant. The pattern is compiled once per
// statement (kept as the pattern argument's auxiliary data) into tokens that
// each take one character, apart from %. The tokens between two %s form a
// segment of fixed length; the first is tied to the text's start and the last
// to its end unless a % stands there, and every segment between is taken at
// its leftmost place after the one before, which is where any match can put
// it. A segment that starts with a letter or digit is looked for by that
// character first (memchr on ASCII text), so a typed search such as %99%
// costs little more than a scan of the text.
struct LikePattern {
    enum Kind : unsigned char { Literal, AnyOne, Class, AnyRun };
    struct Token {
        Kind K;
        bool Negate;
        char32_t C;        // Literal
        int First, Last;   // Class: Ranges[First, Last)
    };
    struct Segment {
        int First, Last;   // Tokens[First, Last), none of them AnyRun
        int Length() const { return Last - First; }
    };
    // Class tokens and segments refer to Ranges and Tokens by index, not by pointer, so the
    // vectors may grow while Compile runs.
    std::vector<Token> Tokens;
    std::vector<std::pair<char32_t, char32_t>> Ranges;
    std::vector<Segment> Segments;
    bool StartsWithRun = false, EndsWithRun = false, HasRun = false;
    bool MatchesAll = false;   // only %: any text
    bool AllLiteral = false;   // no _ and no [..]: ASCII text is matched byte by byte
    std::vector<int> Literals; // per token: its folded ASCII character, or -1
    // LikeFunction sets these two before it calls Compile, which reads them. Afterwards they tell
    // which escape the cached pattern was compiled for.
    bool HasEscape = false;
    char32_t Escape = 0;
    std::vector<char32_t> Text;   // the folded text of a non-ASCII row, reused

    // Meant for a fresh object, since Tokens, Ranges and Segments are only appended to. The
    // pattern a%b_ becomes the tokens a, AnyRun, b, AnyOne and the segments {0, 1} and {2, 4}.
    void Compile(const unsigned char* s, int n)
    {
        std::vector<char32_t> p;
        p.reserve(size_t(n));
        // The pattern is folded here and the text in Matches, so plain comparison of code points
        // is enough to ignore case. Each character takes at least one byte, so n is room enough.
        for (int i = 0; i < n;)
            p.push_back(FoldCodePoint(Utf8Next(s, n, i)));
        const int m = int(p.size());
        int i = 0;
        while (i < m) {
            const char32_t c = p[i];
            // Tested before the wildcards so that an escaped %, _ or [ becomes a literal: with the
            // escape !, 5!% gives the literals 5 and %. An escape that ends the pattern has
            // nothing to protect and falls through to the tests below.
            if (HasEscape && c == Escape && i + 1 < m) {
                Tokens.push_back({Literal, false, p[i + 1], 0, 0});
                i += 2;
            } else if (c == '%') {
                // Neighbouring %s collapse into one token, so a pattern of %% still sets
                // MatchesAll.
                if (Tokens.empty() || Tokens.back().K != AnyRun)
                    Tokens.push_back({AnyRun, false, 0, 0, 0});
                ++i;
            } else if (c == '_') {
                Tokens.push_back({AnyOne, false, 0, 0, 0});
                ++i;
            } else if (c == '[' && std::find(p.begin() + i + 1, p.end(), char32_t(']')) != p.end()) {
                // A ']' right after '[' or '[^' is a member, not the end.
                int j = i + 1;
                Token t{Class, false, 0, int(Ranges.size()), 0};
                if (j < m && p[j] == '^') { t.Negate = true; ++j; }
                const int start = j;
                while (j < m && (p[j] != ']' || j == start)) {
                    // A range needs a character on both sides of the dash. [0-9a] gives the pairs
                    // 0-9 and a-a, while in [a-] the dash stands before the bracket, so a and -
                    // become two single members.
                    if (j + 2 < m && p[j + 1] == '-' && p[j + 2] != ']') {
                        Ranges.emplace_back(p[j], p[j + 2]);
                        j += 3;
                    } else {
                        Ranges.emplace_back(p[j], p[j]);
                        ++j;
                    }
                }
                t.Last = int(Ranges.size());
                Tokens.push_back(t);
                i = j < m ? j + 1 : j;
            } else {
                Tokens.push_back({Literal, false, c, 0, 0});
                ++i;
            }
        }
        MatchesAll = Tokens.size() == 1 && Tokens[0].K == AnyRun;
        AllLiteral = true;
        Literals.clear();
        // Every token gets an entry, AnyRun included, so that the token indexes of a segment are
        // valid in Literals too.
        for (const Token& tk : Tokens) {
            if (tk.K == AnyOne || tk.K == Class)
                AllLiteral = false;
            // A folded literal outside ASCII never equals a byte of ASCII text.
            Literals.push_back(tk.K == Literal && tk.C < 0x80 ? int(tk.C) : -1);
        }
        const int t = int(Tokens.size());
        StartsWithRun = t > 0 && Tokens.front().K == AnyRun;
        EndsWithRun = t > 0 && Tokens.back().K == AnyRun;
        // The extra pass at k == t closes the last segment as a % would, but does not set HasRun.
        // An empty stretch adds no segment, so %ab% yields just {1, 3}.
        int first = 0;
        for (int k = 0; k <= t; ++k) {
            if (k == t || Tokens[k].K == AnyRun) {
                HasRun = HasRun || k < t;
                if (k > first)
                    Segments.push_back({first, k});
                first = k + 1;
            }
        }
    }

    bool One(const Token& t, char32_t c) const
    {
        switch (t.K) {
        case Literal: return c == t.C;
        case AnyOne: return true;
        case Class: {
            bool found = false;
            // Both the range ends and c are folded, so [A-C] accepts b. Negation is applied to the
            // final answer: for [^a-c], b is found and refused, d is not found and accepted.
            for (int r = t.First; r < t.Last && !found; ++r)
                found = c >= Ranges[r].first && c <= Ranges[r].second;
            return found != t.Negate;
        }
        case AnyRun: break;
        }
        return false;
    }

    // There is no bounds check here: the caller must make sure that pos plus the segment's length
    // stays within the text.
    template <typename At>
    bool SegmentAt(const Segment& sg, int pos, At at) const
    {
        for (int k = sg.First; k < sg.Last; ++k)
            if (!One(Tokens[k], at(pos + k - sg.First)))
                return false;
        return true;
    }

    // The leftmost place at or after `from` where the segment matches a text
    // of n characters, or -1. `find(c, from, last)` gives the first place in
    // [from, last] of the folded character c, or -1.
    template <typename SegAt, typename Find>
    int FindSegment(const Segment& sg, int from, int n, SegAt segAt, Find find) const
    {
        // The last start at which the segment still fits. When too little text is left this is
        // below from, the loop does not run and the answer is -1.
        const int last = n - sg.Length();
        const Token& head = Tokens[sg.First];
        // A failed candidate moves the search on by one: ab in aab fails at 0 and matches at 1.
        // The loop condition also guarantees pos <= last when find is called, which the ASCII find
        // needs for its memchr length.
        for (int pos = from; pos <= last; ++pos) {
            if (head.K == Literal) {
                pos = find(head.C, pos, last);
                if (pos < 0)
                    return -1;
            }
            if (segAt(sg, pos))
                return pos;
        }
        return -1;
    }

    // segAt(segment, pos): whether the segment matches the text at pos.
    template <typename SegAt, typename Find>
    bool Match(int n, SegAt segAt, Find find) const
    {
        // Without a % there is at most one segment, and it must cover the text exactly. An empty
        // pattern has no segment and matches only empty text.
        if (!HasRun)
            return n == (Segments.empty() ? 0 : Segments[0].Length()) && (Segments.empty() || segAt(Segments[0], 0));
        std::size_t first = 0, end = Segments.size();
        int pos = 0, limit = n;
        if (!StartsWithRun) {
            // A segment exists here because the first token is not a %. If the pattern does not
            // end in % either, HasRun means there are at least two, so the end segment below is a
            // different one.
            const Segment& sg = Segments[first++];
            if (sg.Length() > n || !segAt(sg, 0))
                return false;
            pos = sg.Length();
        }
        if (!EndsWithRun) {
            const Segment& sg = Segments[--end];
            limit = n - sg.Length();
            // limit < pos means that the two tied ends would overlap. The pattern a%a on the text
            // a gives pos 1 and limit 0, so one a cannot serve as both.
            if (limit < pos || !segAt(sg, limit))
                return false;
        }
        // The remaining segments share the text from pos to limit without overlapping. For %ab%b%
        // on xabb, ab is found at 1, pos becomes 3 and b is found there; on xab nothing is left
        // for b and the match fails.
        for (std::size_t k = first; k < end; ++k) {
            const int found = FindSegment(Segments[k], pos, limit, segAt, find);
            if (found < 0)
                return false;
            pos = found + Segments[k].Length();
        }
        return true;
    }

    bool Matches(const unsigned char* s, int n)
    {
        if (MatchesAll) return true;
        // In ASCII text one byte is one character, so n and the positions can be used directly.
        // Other text has to be decoded first, because _ takes one code point however many bytes it
        // has.
        if (IsAscii(s, n)) {
            auto find = [s](char32_t c, int from, int last) -> int {
                // memchr looks at the low byte only, so without this test U+0161 would be searched
                // for as 0x61, the letter a.
                if (c >= 0x80)
                    return -1;
                const auto* hit = static_cast<const unsigned char*>(std::memchr(s + from, int(c), size_t(last - from + 1)));
                if (c >= 'a' && c <= 'z') {
                    // Either case; the nearer of the two.
                    const int span = hit ? int(hit - s) - from : last - from + 1;
                    // The capital is searched for only before the lower-case hit, so anything
                    // found there is nearer. For a in xxAa the small letter is at 3, the span is
                    // 3, and the capital at 2 wins.
                    if (const auto* up = static_cast<const unsigned char*>(std::memchr(s + from, int(c - 32), size_t(span))))
                        hit = up;
                }
                return hit ? int(hit - s) : -1;
            };
            if (AllLiteral) {
                // Only literals: a byte compare against the folded pattern.
                const int* lit = Literals.data();
                return Match(n, [s, lit](const Segment& sg, int pos) {
                    const unsigned char* t = s + pos;
                    // A literal outside ASCII is -1 in lit and the fold table holds 0 to 255, so
                    // such a segment fails here without a separate test.
                    for (int k = sg.First; k < sg.Last; ++k, ++t)
                        if (AsciiFoldTable[*t] != lit[k])
                            return false;
                    return true;
                }, find);
            }
            auto at = [s](int i) { return AsciiFold(s[i]); };
            return Match(n, [this, at](const Segment& sg, int pos) { return SegmentAt(sg, pos, at); }, find);
        }
        // Clearing keeps the capacity, so later rows seldom allocate. Writing to this buffer is
        // why Matches is not const.
        Text.clear();
        for (int i = 0; i < n;)
            Text.push_back(FoldCodePoint(Utf8Next(s, n, i)));
        const char32_t* t = Text.data();
        auto find = [t](char32_t c, int from, int last) -> int {
            for (int i = from; i <= last; ++i)
                if (t[i] == c)
                    return i;
            return -1;
        };
        auto at = [t](int i) { return t[i]; };
        // The length passed on is the number of code points, not the n bytes, since all positions
        // index Text.
        return Match(int(Text.size()), [this, at](const Segment& sg, int pos) { return SegmentAt(sg, pos, at); }, find);
    }
};

// SQLite calls this for "text LIKE pattern" with the pattern as argument 0 and the text as
// argument 1. NULL in either gives NULL; otherwise the result is 1 or 0.
void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // The escape counts when it is one character (folded, as the pattern is).
    bool hasEscape = false;
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int en = sqlite3_value_bytes(argv[2]);
        int i = 0;
        if (e && en > 0) {
            // The first character has to use up all the bytes. An escape of two characters, an
            // empty one or NULL leaves hasEscape false, and the pattern is then read as if no
            // escape had been given.
            escape = FoldCodePoint(Utf8Next(e, en, i));
            hasEscape = i == en;
        }
        if (!hasEscape) escape = 0;
    }
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<LikePattern> compiled;
    // The auxiliary data hangs on the pattern argument alone, so SQLite may keep it while the
    // escape changes from row to row. Comparing the escape forces a new compile in that case.
    if (!pattern || pattern->HasEscape != hasEscape || pattern->Escape != escape) {
        const auto* p = sqlite3_value_text(argv[0]);
        const int pn = sqlite3_value_bytes(argv[0]);
        sqlite3* db = sqlite3_context_db_handle(ctx);
        // Passing -1 reads the connection's limit without changing it. The limit is held against
        // the pattern's length in bytes, before any memory is spent on compiling.
        if (pn > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
            return sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        compiled = std::make_unique<LikePattern>();
        compiled->HasEscape = hasEscape;
        compiled->Escape = escape;
        compiled->Compile(p ? p : reinterpret_cast<const unsigned char*>(""), pn);
        pattern = compiled.get();
    }
    // For a lone % the text is not even fetched, which spares the conversion of numbers to text.
    bool result = pattern->MatchesAll;
    if (!result) {
        const auto* s = sqlite3_value_text(argv[1]);
        result = pattern->Matches(s ? s : reinterpret_cast<const unsigned char*>(""), sqlite3_value_bytes(argv[1]));
    }
    sqlite3_result_int(ctx, result ? 1 : 0);
    // Last: sqlite may free the data at once when it cannot keep it.
    if (compiled)
        sqlite3_set_auxdata(ctx, 0, compiled.release(), [](void* p) { delete static_cast<LikePattern*>(p); });
}

// The UTF-8 buffer dies when this function returns, so SQLITE_TRANSIENT is needed to make SQLite
// take its own copy.
void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    ResultText(ctx, rtl::DateTimeToISO(ServerNow()));
}

// The Session comes from the user data given at registration. Without an identity the answer is
// NULL, not 0, which could be mistaken for a key.
void ScopeIdentity(sqlite3_context* ctx, int, sqlite3_value**)
{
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

// Trailing spaces are not counted but leading ones are: ' ab  ' gives 3 and a text of spaces only
// gives 0. The count is in UTF-16 units, so a character beyond U+FFFF counts as two.
void LenFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = TextArg(argv[0]);
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    sqlite3_result_int(ctx, n);
}

// Keeps SQLite's storage class: every integer arrives as qint64, whatever the column was declared
// as. NULL becomes an invalid QVariant, which function bodies must expect among their arguments.
QVariant ValueToVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: return QVariant(TextArg(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return {};
    }
}

// The user data of one registered scalar function. SQLite owns it and deletes it through the
// destructor passed at registration. Def shares ownership of the definition, but S is a bare
// pointer, so the Session must outlive the registration.
struct ScalarCall { Session* S; std::shared_ptr<ScalarFunctionDef> Def; };

// Lets SQLite call a C++ function body: arguments become variants, and the result goes back by its
// type. Exceptions derived from std::exception turn into an SQL error here, because they must not
// unwind through SQLite's C frames.
void ScalarTrampoline(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* call = static_cast<ScalarCall*>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << ValueToVariant(argv[i]);
    try {
        const QVariant r = call->Def->Body(*call->S, args);
        if (db::VarIsNull(r)) return sqlite3_result_null(ctx);
        const QMetaType t = r.metaType();
        // Booleans go back as 1 or 0. A type not tested for here or below, an unsigned int for
        // example, ends at the last line and is returned as text.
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

// Gives a connection the column rules alone, which need no Session. RegisterSqlFunctions registers
// them as well, so a connection set up there does not need this call.
void RegisterColumnCheckFunctions(sqlite3* db) { RegisterColumnRules(db); }

// The session pointer is stored with several functions as their user data, so it has to stay valid
// for as long as the connection can call them.
void RegisterSqlFunctions(sqlite3* db, Session* session)
{
    const int flags = SQLITE_UTF8;
    // Replacing like() changes the LIKE operator itself. Both argument counts are needed, since
    // SQLite calls the three-argument form when the statement has an ESCAPE clause.
    sqlite3_create_function(db, "like", 2, flags | SQLITE_DETERMINISTIC, nullptr, LikeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags | SQLITE_DETERMINISTIC, nullptr, LikeFunction, nullptr, nullptr);
    // Not marked deterministic, unlike like and len, because the answer changes with the clock;
    // the functions that read the session are left unmarked too.
    sqlite3_create_function(db, "getdate", 0, flags, nullptr, GetDate, nullptr, nullptr);
    RegisterDateFunctions(db);
    sqlite3_create_function(db, "scope_identity", 0, flags, session, ScopeIdentity, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_spid", 0, flags, session, Spid, nullptr, nullptr);
    sqlite3_create_function(db, "host_name", 0, flags, session, HostNameFn, nullptr, nullptr);
    sqlite3_create_function(db, "orvo_trancount", 0, flags, session, TranCountFn, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, flags | SQLITE_DETERMINISTIC, nullptr, LenFunction, nullptr, nullptr);
    RegisterColumnRules(db);
    RegisterMoneyFunctions(db);
    auto& r = Registry::Instance();
    // The definitions are copied under the lock and registered after it is released, so the
    // registry's mutex is not held during calls into SQLite. The shared pointers keep each
    // definition alive meanwhile.
    std::vector<std::shared_ptr<ScalarFunctionDef>> scalars;
    {
        std::lock_guard lock(r.Mutex);
        for (const auto& f : r.Scalars)
            scalars.push_back(f);
    }
    for (const auto& f : scalars) {
        // Handed over to SQLite, which runs the destructor when the function is replaced, when the
        // connection closes, and also when the registration fails, so there must be no delete
        // here.
        auto* call = new ScalarCall{session, f};
        sqlite3_create_function_v2(db, f->Name.toUtf8().constData(), f->ArgCount, flags, call, ScalarTrampoline,
                                   nullptr, nullptr, [](void* p) { delete static_cast<ScalarCall*>(p); });
    }
}

// Maps a declared column type to a field type. DECIMAL(18,2) gives Currency with size 18 and scale
// 2. SQLite reports no declared type for an expression, hence the test for null. Both out pointers
// are optional and are set to 0 first.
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
    // MAX and -1 both mean no fixed length. The size then stays 0, and the (N)VARCHAR tests below
    // choose a memo type.
    const bool isMax = args.trimmed() == QLatin1String("MAX") || args.trimmed() == QLatin1String("-1");
    if (size && !isMax) *size = args.section(QLatin1Char(','), 0, 0).trimmed().toInt();
    // Must come before the test for INT, which BIGINT also contains. That later test takes in
    // INTEGER, SMALLINT and TINYINT.
    if (base == QLatin1String("BIGINT")) return db::FieldType::LargeInt;
    if (base == QLatin1String("BIT") || base == QLatin1String("BOOLEAN")) return db::FieldType::Boolean;
    if (base.contains(QLatin1String("INT"))) return db::FieldType::Integer;
    if (base == QLatin1String("MONEY") || base == QLatin1String("SMALLMONEY")) return db::FieldType::Currency;
    if (base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC")) {
        const int sc = args.section(QLatin1Char(','), 1, 1).trimmed().toInt();
        if (scale) *scale = sc;
        // NUMERIC(10) has no decimals and becomes LargeInt. Up to four decimals fit Currency, so
        // DECIMAL(18,6) has to be Float. A bare DECIMAL has no arguments to prove it whole and
        // becomes Currency.
        return sc == 0 && !args.isEmpty() ? db::FieldType::LargeInt
               : (sc <= 4 ? db::FieldType::Currency : db::FieldType::Float);
    }
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base.startsWith(QLatin1String("DOUBLE")))
        return db::FieldType::Float;
    if (base.startsWith(QLatin1String("DATE")) || base == QLatin1String("SMALLDATETIME") || base == QLatin1String("TIME"))
        return db::FieldType::DateTime;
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

// Turns date text into a day number. On text that is not a date it returns false and leaves out as
// it was.
bool FastIsoUtf8(const char* s, int n, double& out)
{
    // A date before the datetime range is still a date-time an older file may hold.
    DateTimeParts p;
    if (ReadDateTimeText(s, n, p) == DateRead::NotADate)
        return false;
    out = DaysFromDateTimeParts(p);
    return true;
}

// Always throws, so nothing after a call to it runs. It must be called before any other use of the
// connection, because the next SQLite call may replace the message read here.
void RaiseSqlite(sqlite3* db, int rc, const QString& sql)
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    db::ErrorItem it;
    it.Level = 16;
    it.State = 1;
    // Extended result codes keep the primary code in the low byte: 517, a kind of busy, gives 5,
    // which is SQLITE_BUSY.
    const int primary = rc & 0xff;
    // Compiled once and then shared by all calls. The greedy group runs to the last quote before
    // the colon, so a token that itself contains a quote is captured whole.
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
        // SQLite names no token when the input just stops, so the last word of the statement is
        // quoted instead.
        it.Message = QStringLiteral("Incorrect syntax near '%1'.").arg(sql.trimmed().section(QLatin1Char(' '), -1));
    } else if (msg.startsWith(QLatin1String("UNIQUE constraint failed:"))) {
        // For "UNIQUE constraint failed: Customer.Name" the constraint shown is Customer.Name and
        // the object is dbo.Customer. With several columns the whole list is shown, and the table
        // is what stands before the first dot.
        const QString col = after("UNIQUE constraint failed:");
        it.Code = 2627; it.Kind = db::ErrorKind::UniqueKey;
        it.Message = QStringLiteral("Violation of UNIQUE KEY constraint '%1'. Cannot insert duplicate key in object 'dbo.%2'.")
                         .arg(col, col.section(QLatin1Char('.'), 0, 0));
    } else if (msg.startsWith(QLatin1String("NOT NULL constraint failed:"))) {
        // Audit.EntityName is split at the first dot into the column EntityName and the table
        // Audit.
        const QString col = after("NOT NULL constraint failed:");
        it.Code = 515; it.Kind = db::ErrorKind::NotNull;
        it.Message = QStringLiteral("Cannot insert the value NULL into column '%1', table 'dbo.%2'; column does not allow nulls.")
                         .arg(col.section(QLatin1Char('.'), 1), col.section(QLatin1Char('.'), 0, 0));
    } else if (msg.startsWith(QLatin1String("FOREIGN KEY constraint failed"))) {
        it.Code = 547; it.Kind = db::ErrorKind::ForeignKey;
        it.Message = QStringLiteral("The statement conflicted with a FOREIGN KEY constraint.");
    } else if (msg.startsWith(QLatin1String("String or binary data would be truncated"))) {
        it.Code = 2628;
        it.Message = msg;
    } else if (msg == QLatin1String(MoneyOverflowText)) {
        // From here on the whole message is compared, so the constants must equal the raised text
        // exactly. A message that differs by one character would end up as 50000.
        it.Code = 8115; it.Kind = db::ErrorKind::Conversion;
        it.Message = msg;
    } else if (msg == QLatin1String(MoneySyntaxText)) {
        it.Code = 235; it.Kind = db::ErrorKind::Conversion;
        it.Message = msg;
    } else if (msg == QLatin1String(DateSyntaxText)) {
        it.Code = 241; it.Kind = db::ErrorKind::Conversion;
        it.Message = msg;
    } else if (msg == QLatin1String(DateRangeText) || msg == QLatin1String(BoundDateRangeText)) {
        it.Code = 242; it.Kind = db::ErrorKind::Conversion;
        it.Message = msg;
    } else if (msg == QLatin1String(DateOverflowText)) {
        it.Code = 8115; it.Kind = db::ErrorKind::Conversion;
        it.Message = msg;
    } else if (const int number = NumericRefusalCode(msg)) {
        // The helper's result is both the test and the code: 0 means the message is not one of its
        // own, and the chain goes on.
        it.Code = number; it.Kind = db::ErrorKind::Conversion;
        it.Message = msg;
    } else if (const int code = DateFunctionErrorCode(msg)) {
        it.Code = code; it.Kind = db::ErrorKind::Conversion;
        it.Message = msg;
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        // The result code is looked at only after all the message tests, so a recognised text
        // takes precedence over it.
        it.Code = 1222; it.Kind = db::ErrorKind::Busy;
        it.Message = QStringLiteral("Lock request time out period exceeded.");
    } else {
        // Everything else keeps SQLite's own text, including what ScalarTrampoline passes on from
        // an exception in a function body, unless that text happens to match a test above.
        it.Code = 50000;
        it.Message = msg;
    }
    throw db::EDatabaseError(std::vector<db::ErrorItem>{it}, sql);
}

} // namespace dbengine
