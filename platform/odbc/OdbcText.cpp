/*
 * Turns the caller's SQL, procedure names, parameters and definition values into the text an ODBC
 * driver takes, and turns driver results back into messages, field types and money values. No
 * function here keeps state, so they can be called in any order. SkipLiteral is shared by the
 * placeholder, insert and procedure name scans, so all three agree on where a quoted run ends.
 * Procedure calls go through ParseProcName and FormatProcName, which strip a name's quoting and
 * add it back only where needed. Positions matter in two results: TranslatedSql.Names and
 * ProcCall.Slots both follow the order of the '?' markers in the text.
 */
#include "OdbcText.h"
#include "platform/data/DatabaseError.h"
#include <cmath>
#include <limits>
#include <sqlext.h>

namespace db::odbc {

namespace {

// Looks the key up in lower case, so the map must hold lower-case keys. A missing key gives an
// empty string, which callers treat as "not set".
QString Param(const DriverParams& params, const char* name)
{
    return params.value(QString::fromLatin1(name).toLower());
}

// Only "Yes" and "True", in any case, switch an option on; "1" or "on" count as no.
bool IsYes(const QString& v)
{
    return v.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Index just past a quoted run, bracketed name or comment starting at i, or i
// itself when none starts there.
int SkipLiteral(const QString& s, int i)
{
    const int n = int(s.size());
    // The caller must pass i < s.size(). When something is skipped the result is always greater
    // than i, so scanning loops move forward.
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        for (int j = i + 1; j < n; ++j)
            if (s[j] == c) {
                // A doubled quote is an escaped one and stays inside the run: 'it''s' is skipped
                // as a single literal.
                if (j + 1 < n && s[j + 1] == c) { ++j; continue; }
                return j + 1;
            }
        // An unterminated run swallows the rest of the text, so nothing after it is read as a
        // placeholder or separator.
        return n;
    }
    if (c == QLatin1Char('[')) {
        for (int j = i + 1; j < n; ++j)
            if (s[j] == QLatin1Char(']')) {
                if (j + 1 < n && s[j + 1] == QLatin1Char(']')) { ++j; continue; }
                return j + 1;
            }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        // Stops on the newline, not past it, so the caller still copies the line break that ends
        // the comment.
        const int e = int(s.indexOf(QLatin1Char('\n'), i));
        return e < 0 ? n : e;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        // The server nests block comments.
        int depth = 0;
        for (int j = i; j + 1 < n; ++j) {
            if (s[j] == QLatin1Char('/') && s[j + 1] == QLatin1Char('*')) { ++depth; ++j; }
            else if (s[j] == QLatin1Char('*') && s[j + 1] == QLatin1Char('/')) {
                ++j;
                if (--depth == 0)
                    return j + 1;
            }
        }
        return n;
    }
    return i;
}

QString BareParamName(const QString& name)
{
    return name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

// Undoes the quoting of one name part: [a]]b] becomes a]b. The size test matters for a lone double
// quote, which both starts and ends with the quote character and must stay as it is.
QString UnbracketPart(QString p)
{
    p = p.trimmed();
    if (p.size() >= 2 && p.startsWith(QLatin1Char('[')) && p.endsWith(QLatin1Char(']')))
        return p.mid(1, p.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
    if (p.size() >= 2 && p.startsWith(QLatin1Char('"')) && p.endsWith(QLatin1Char('"')))
        return p.mid(1, p.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return p;
}

QString FormatPart(const QString& p)
{
    // A part that starts with a digit or holds a character outside the allowed set gets brackets,
    // with each ] doubled: a]b becomes [a]]b]. Plain names pass through unchanged.
    bool plain = !p.isEmpty() && !p[0].isDigit();
    for (QChar c : p)
        if (!(IsNameChar(c) || c == QLatin1Char('@') || c == QLatin1Char('#') || c == QLatin1Char('$')))
            plain = false;
    if (plain)
        return p;
    QString q = p;
    return QLatin1Char('[') + q.replace(QLatin1String("]"), QLatin1String("]]")) + QLatin1Char(']');
}

} // namespace

QString QuoteConnectionValue(const QString& value)
{
    // Blanks at either end would not survive unbraced, so they force braces just as the separator
    // characters do. Inside braces only } needs doubling: a;b} becomes {a;b}}}. PasswordOf reads
    // this form back.
    bool brace = value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    for (QChar c : value)
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('='))
            brace = true;
    if (!brace)
        return value;
    QString v = value;
    return QLatin1Char('{') + v.replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
}

QString BuildConnectionString(const DriverParams& params)
{
    // A full connection string wins outright; none of the other parameters is looked at then.
    const QString full = Param(params, "ODBCConnectionString");
    if (!full.isEmpty())
        return full;
    QString driver = Param(params, "ODBCDriver");
    if (driver.isEmpty())
        driver = QString::fromLatin1(DefaultOdbcDriverName);
    // The driver name is always braced: it holds blanks.
    QString s = QStringLiteral("Driver={") + QString(driver).replace(QLatin1String("}"), QLatin1String("}}"))
        + QStringLiteral("};");
    // Empty values are left out altogether, so the string carries no bare "Key=;" entries and the
    // driver's own defaults apply.
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            s += QLatin1String(key) + QLatin1Char('=') + QuoteConnectionValue(value) + QLatin1Char(';');
    };
    add("Server", Param(params, "Server"));
    add("Database", Param(params, "Database"));
    // With integrated login the user name and password are not written, even when they are set.
    if (IsYes(Param(params, "OSAuthent"))) {
        s += QLatin1String("Trusted_Connection=yes;");
    } else {
        add("UID", Param(params, "User_Name"));
        add("PWD", Param(params, "Password"));
    }
    if (IsYes(Param(params, "MARS")))
        s += QLatin1String("MARS_Connection=yes;");
    add("APP", Param(params, "ApplicationName"));
    add("WSID", Param(params, "Workstation"));
    return s;
}

QString PasswordOf(const QString& cs)
{
    // Walks the attributes as the driver manager reads them, so a braced value
    // holding ';' is taken whole.
    const int n = int(cs.size());
    int i = 0;
    while (i < n) {
        const int eq = int(cs.indexOf(QLatin1Char('='), i));
        if (eq < 0)
            break;
        const QString key = cs.mid(i, eq - i).trimmed();
        int j = eq + 1;
        QString value;
        if (j < n && cs[j] == QLatin1Char('{')) {
            // Undoes the doubling of QuoteConnectionValue: {a;b}}} yields a;b}. On leaving, j
            // stands past the closing brace, so the search for the next ';' cannot stop at one
            // inside the value.
            for (++j; j < n; ++j) {
                if (cs[j] == QLatin1Char('}')) {
                    if (j + 1 < n && cs[j + 1] == QLatin1Char('}')) { value += QLatin1Char('}'); ++j; continue; }
                    ++j;
                    break;
                }
                value += cs[j];
            }
        }
        const int semi = int(cs.indexOf(QLatin1Char(';'), j));
        const int end = semi < 0 ? n : semi;
        // An unbraced value has collected nothing so far and is taken as the raw text up to the
        // separator.
        if (value.isEmpty())
            value = cs.mid(eq + 1, end - eq - 1);
        if (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            return value;
        if (semi < 0)
            break;
        i = semi + 1;
    }
    return {};
}

TranslatedSql TranslatePlaceholders(const QString& sql)
{
    // Each :name becomes one '?' and adds one entry to Names, so a name used twice is listed
    // twice. "id = :id and s = ':x'" gives "id = ? and s = ':x'" with Names holding just id.
    TranslatedSql r;
    r.Text.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        // Literals, quoted names and comments are copied whole before any colon is looked at, so a
        // colon inside them never becomes a parameter.
        const int past = SkipLiteral(sql, i);
        if (past != i) {
            r.Text += QStringView(sql).mid(i, past - i);
            i = past;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char(':')) {
            // Both colons of the scope operator are consumed together; otherwise the second one in
            // geography::Point would start a parameter named Point.
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                r.Text += QLatin1String("::");
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && IsNameChar(sql[j]))
                ++j;
            // A colon needs a name after it and no name character before it; a:b and a bare colon
            // are copied as they stand.
            if (j > i + 1 && !(i > 0 && IsNameChar(sql[i - 1]))) {
                r.Names << sql.mid(i + 1, j - i - 1);
                r.Text += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        r.Text += c;
        ++i;
    }
    return r;
}

bool IsInsertCommand(const QString& sql)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        if (sql[i].isSpace() || sql[i] == QLatin1Char(';')) { ++i; continue; }
        // Only comment starts are handed to SkipLiteral, so a leading quoted run ends the loop
        // instead of being skipped. A lone '-' or '/' returns the same index and ends it too.
        const bool comment = (sql[i] == QLatin1Char('-') || sql[i] == QLatin1Char('/'));
        const int past = comment ? SkipLiteral(sql, i) : i;
        if (past != i) { i = past; continue; }
        break;
    }
    // The character after the keyword must not continue a name: "insert(" counts, "inserted" does
    // not.
    return QStringView(sql).mid(i, 6).compare(QLatin1String("insert"), Qt::CaseInsensitive) == 0
        && (i + 6 >= n || !IsNameChar(sql[i + 6]));
}

ProcName ParseProcName(const QString& procName)
{
    // Split at dots outside brackets and quotes.
    QStringList parts;
    QString cur;
    const int n = int(procName.size());
    for (int i = 0; i < n;) {
        const QChar c = procName[i];
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const int past = SkipLiteral(procName, i);
            cur += QStringView(procName).mid(i, past - i);
            i = past;
        } else if (c == QLatin1Char('.')) {
            parts << cur;
            cur.clear();
            ++i;
        } else {
            cur += c;
            ++i;
        }
    }
    parts << cur;
    // Parts are taken from the right, since the name is always there and the qualifiers are
    // optional. "db..p" splits into db, an empty part and p, giving Catalog db, no Schema and Name
    // p.
    ProcName r;
    r.Name = UnbracketPart(parts.takeLast());
    if (!parts.isEmpty())
        r.Schema = UnbracketPart(parts.takeLast());
    if (!parts.isEmpty())
        r.Catalog = UnbracketPart(parts.takeLast());
    // A group number (";1") belongs to the name, not to a part of it.
    const int semi = int(r.Name.lastIndexOf(QLatin1Char(';')));
    // The suffix is cut only when it is a number, so p;1 becomes p while p;x keeps its tail.
    if (semi > 0) {
        bool ok = false;
        r.Name.mid(semi + 1).toInt(&ok);
        if (ok)
            r.Name.truncate(semi);
    }
    return r;
}

QString FormatProcName(const ProcName& name)
{
    // An empty schema after a catalog keeps both dots (db..p), so the catalog is not mistaken for
    // a schema. It is not passed to FormatPart, which would turn it into [].
    QString s;
    if (!name.Catalog.isEmpty())
        s += FormatPart(name.Catalog) + QLatin1Char('.') + (name.Schema.isEmpty() ? QString() : FormatPart(name.Schema)) + QLatin1Char('.');
    else if (!name.Schema.isEmpty())
        s += FormatPart(name.Schema) + QLatin1Char('.');
    return s + FormatPart(name.Name);
}

ProcCall BuildProcCall(const QString& procName, const std::vector<ProcParamDesc>& described,
                       const std::vector<CommandParam>& params)
{
    // Slots gives, for each '?' in order, the index in params to bind there. With params (result,
    // @c, @a) and described parameters @a, @b, @c, the text is {? = call p(?, , ?)} and Slots is
    // 0, 2, 1.
    ProcCall call;
    std::vector<bool> used(params.size(), false);
    // Matches names without the leading @ and without regard to case. Parameters already used are
    // passed over, so one value is never bound to two arguments.
    auto find = [&](const QString& descName) {
        const QString bare = BareParamName(descName);
        for (std::size_t i = 0; i < params.size(); ++i)
            if (!used[i] && BareParamName(params[i].Name).compare(bare, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    int result = -1;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].Direction == ParamDirection::Result) {
            result = int(i);
            used[i] = true;
            break;
        }
    // The return value's marker stands first in the call text, so its slot must be pushed before
    // any argument's.
    if (result >= 0)
        call.Slots.push_back(result);

    QStringList args;
    std::vector<int> argSlots;
    for (const ProcParamDesc& d : described) {
        if (d.Direction == ParamDirection::Result)
            continue;
        // Arguments follow the described order, not the caller's. One the caller did not supply
        // gets an empty place, which in ODBC call syntax asks for the procedure's default.
        const int idx = find(d.Name);
        if (idx >= 0)
            used[std::size_t(idx)] = true;
        args << (idx >= 0 ? QStringLiteral("?") : QString());
        argSlots.push_back(idx);
    }
    // Whatever is still unused matched no described parameter, be it a misspelt name or a second
    // entry with the same name. The call is refused rather than the value being dropped silently.
    for (std::size_t i = 0; i < params.size(); ++i)
        if (!used[i]) {
            const ProcName pn = ParseProcName(procName);
            ErrorItem it;
            it.Code = 8145;
            it.Kind = ErrorKind::ParamMismatch;
            it.Message = QStringLiteral("@%1 is not a parameter for procedure %2.").arg(BareParamName(params[i].Name), pn.Name);
            it.ObjectName = pn.Name;
            throw EDatabaseError({it}, procName);
        }
    // Arguments left out at the end need no empty slot.
    while (!args.isEmpty() && args.last().isEmpty()) {
        args.removeLast();
        argSlots.pop_back();
    }
    // The -1 entries have no marker in the text, so they must not take a slot.
    for (int s : argSlots)
        if (s >= 0)
            call.Slots.push_back(s);

    call.Text = QStringLiteral("{") + (result >= 0 ? QStringLiteral("? = ") : QString()) + QStringLiteral("call ")
        + FormatProcName(ParseProcName(procName));
    if (!args.isEmpty())
        call.Text += QLatin1Char('(') + args.join(QLatin1String(", ")) + QLatin1Char(')');
    call.Text += QLatin1Char('}');
    return call;
}

bool MatchesMask(const QString& name, const QString& mask)
{
    // Iterative wildcard match with back-tracking to the last '*'.
    const int n = int(name.size()), m = int(mask.size());
    int i = 0, j = 0, star = -1, mark = 0;
    auto eq = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    while (i < n) {
        // The star is tested before a literal match, so a '*' in the mask is always a wildcard. It
        // first stands for nothing, and mark remembers where its run began.
        if (j < m && mask[j] == QLatin1Char('*')) {
            star = j++;
            mark = i;
        } else if (j < m && eq(mask[j], name[i])) {
            ++i;
            ++j;
        } else if (star >= 0) {
            // On a mismatch the last star takes one more character and matching resumes right
            // after it. For abcbd against a*bd, the first b fails at c, the star grows to cover
            // bc, and bd then matches.
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the mask may only be stars.
    while (j < m && mask[j] == QLatin1Char('*'))
        ++j;
    return j == m;
}

DiagText SplitDiagMessage(const QString& text)
{
    // Only a message that came from the server loses its prefix: after
    // "[SQL Server]" the rest is the server's own text, even when it starts with
    // a bracket. The driver manager's and the driver's own messages keep theirs,
    // which tell where they came from.
    DiagText r;
    // Without a server prefix the whole text stays in Message and Source is left empty. Otherwise
    // "[A][SQL Server]Text" gives Source "[A][SQL Server]" and Message "Text".
    r.Message = text;
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == QLatin1Char('[')) {
        const int close = int(text.indexOf(QLatin1Char(']'), i));
        if (close < 0)
            break;
        const bool server = QStringView(text).mid(i, close + 1 - i) == QLatin1String("[SQL Server]");
        i = close + 1;
        if (server) {
            r.Source = text.left(i);
            r.Message = text.mid(i);
            break;
        }
    }
    return r;
}

namespace {
// SQL Server's own column types (ODBC driver extensions).
constexpr int SsVariant = -150;
constexpr int SsXml = -152;
constexpr int SsTime2 = -154;
constexpr int SsTimestampOffset = -155;
// The longest declared lengths that still count as short text. The wide limit is half the other,
// as a wide character takes two bytes.
constexpr qulonglong MaxShortWideChars = 4000;
constexpr qulonglong MaxShortChars = 8000;
} // namespace

FieldType FieldTypeForSql(int t, qulonglong size, int digits)
{
    switch (t) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: return FieldType::Integer;
    case SQL_BIGINT: return FieldType::LargeInt;
    case SQL_FLOAT: case SQL_REAL: case SQL_DOUBLE: return FieldType::Float;
    // Currency keeps four decimals exactly; a column with a larger scale goes to Float so that its
    // further places are not cut.
    case SQL_DECIMAL: case SQL_NUMERIC: return digits <= 4 ? FieldType::Currency : FieldType::Float;
    case SQL_BIT: return FieldType::Boolean;
    // (max) types report size 0.
    case SQL_CHAR: case SQL_VARCHAR: return size == 0 || size > MaxShortChars ? FieldType::Memo : FieldType::String;
    case SQL_WCHAR: case SQL_WVARCHAR: return size == 0 || size > MaxShortWideChars ? FieldType::WideMemo : FieldType::WideString;
    case SQL_LONGVARCHAR: return FieldType::Memo;
    case SQL_WLONGVARCHAR: case SsXml: return FieldType::WideMemo;
    case SQL_TYPE_TIMESTAMP: case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TIMESTAMP: case SQL_DATE: case SQL_TIME:
    case SsTime2: case SsTimestampOffset: return FieldType::DateTime;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return FieldType::Blob;
    case SQL_GUID: return FieldType::String;
    case SsVariant: default: return FieldType::WideString;
    }
}

QString MoneyText(rtl::Currency c)
{
    const std::int64_t raw = c.Raw();
    // The sign is taken off in unsigned arithmetic because the lowest 64-bit value has no positive
    // counterpart. A raw value of -5 gives "-0.0005": the fraction is padded to four digits.
    const std::uint64_t mag = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    return (raw < 0 ? QStringLiteral("-") : QString()) + QString::number(mag / 10000) + QLatin1Char('.')
        + QStringLiteral("%1").arg(qulonglong(mag % 10000), 4, 10, QLatin1Char('0'));
}

bool ParseMoneyText(QString s, rtl::Currency& out)
{
    s = s.trimmed();
    // Plain decimal text, exactly, over the whole 64-bit range.
    const int n = int(s.size());
    int i = 0;
    const bool neg = n > 0 && s[0] == QLatin1Char('-');
    if (n > 0 && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')))
        ++i;
    // Collects all digits as one integer and counts the decimals. "12.5" gives 125 with one
    // decimal, and three more factors of ten make the raw value 125000. The 128-bit type leaves
    // room for that scaling before the range check.
    unsigned __int128 mag = 0;
    int decimals = -1, digits = 0;
    bool plain = i < n;
    for (; i < n && plain; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('.') && decimals < 0) {
            decimals = 0;
        } else if (c.isDigit() && c.unicode() < 128) {
            if (decimals >= 4) {
                plain = false;   // more places than money holds: rounded below
                break;
            }
            mag = mag * 10 + unsigned(c.unicode() - '0');
            ++digits;
            if (decimals >= 0)
                ++decimals;
            // Stops long input before the accumulator itself can overflow; a number this large is
            // already beyond the money range.
            if (mag > (unsigned __int128)(1) << 64)
                return false;
        } else {
            plain = false;
        }
    }
    if (plain && digits > 0) {
        for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d)
            mag *= 10;
        // The negative side reaches one raw unit further, so "-922337203685477.5808" is accepted
        // while the same digits without the sign are refused.
        const unsigned __int128 limit = neg ? (unsigned __int128)(std::numeric_limits<std::int64_t>::max()) + 1
                                            : (unsigned __int128)(std::numeric_limits<std::int64_t>::max());
        if (mag > limit)
            return false;
        out = rtl::Currency::FromRaw(neg ? std::int64_t(0 - std::uint64_t(mag)) : std::int64_t(mag));
        return true;
    }
    // Exponent forms and more than four decimals.
    bool ok = false;
    // Text with no digits, such as "." or an empty string, also arrives here and fails the
    // conversion. The bound keeps the value within what a 64-bit count of ten-thousandths can
    // hold. out is written only on success.
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 922337203685477.0)
        return false;
    out = rtl::Currency(v);
    return true;
}

} // namespace db::odbc
