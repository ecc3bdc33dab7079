// The T-SQL front end: reads what the client sends. Statement forms the
// server understands and SQLite does not are listed in one table; any other
// statement passes to SQLite after a few rewrites.
#include "EngineInternal.h"

namespace dbengine {

namespace {

// Whether a keyword whose first letter is one of `firsts` (lower case) can
// start at c (any, without `firsts`); the keyword scans run a regex only
// there, as each run costs a match's setup. A letter outside ASCII may
// case-fold to one, so it passes.
bool MayStartKeyword(QChar c, const char* firsts)
{
    // With no letters given every position passes, so a caller that leaves them out pays for the
    // regex everywhere but gets the same result.
    if (!firsts)
        return true;
    const char16_t u = c.unicode();
    if (u >= 128)
        return c.isLetter();
    // Setting bit 0x20 folds 'A'..'Z' onto 'a'..'z'. No other ASCII character lands in that range,
    // so '[' becomes '{' and the next test rejects it.
    const char l = char(u | 0x20);
    if (l < 'a' || l > 'z')
        return false;
    for (const char* f = firsts; *f; ++f)
        if (*f == l)
            return true;
    return false;
}

// Raises error 102 and does not return. The parsers below rely on that: after a call they go on as
// if the bad case could not occur.
[[noreturn]] void SyntaxError(const QString& near)
{
    RaiseSqlError(102, QStringLiteral("Incorrect syntax near '%1'.").arg(near), db::ErrorKind::Syntax);
}

// The text with quoted literals and comments blanked out (same length), so
// patterns only ever see code. With keepLiterals only the comments go.
QString Mask(const QString& s, bool keepLiterals = false)
{
    // Each blanked character becomes one space, so an offset found in the mask is also an offset
    // in the source. The quotes themselves stay, which lets patterns still see where a literal
    // stands: 'it''s' becomes two quotes with five spaces between them. A literal or comment that
    // is never closed runs to the end of the text.
    QString m = s;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (s[i] == c) {
                    // A doubled quote is an escaped one inside the literal. Both characters are
                    // consumed together, otherwise the second would be taken for the closing quote
                    // and the rest of the literal would be read as code.
                    if (i + 1 < n && s[i + 1] == c) {
                        if (!keepLiterals) m[i] = m[i + 1] = QLatin1Char(' ');
                        ++i;
                        continue;
                    }
                    break;
                }
                if (!keepLiterals) m[i] = QLatin1Char(' ');
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            for (; i < n && s[i] != QLatin1Char('\n'); ++i) m[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            for (; i < n && !(s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/')); ++i)
                m[i] = QLatin1Char(' ');
            if (i < n) m[i] = QLatin1Char(' ');
            if (i + 1 < n) { m[i + 1] = QLatin1Char(' '); ++i; }
        }
    }
    return m;
}

// Cuts a batch at its top-level semicolons. Positions are found in the mask and the parts are
// taken from the original text, so a semicolon in a literal or a comment does not split and
// literals reach the parser whole. Empty parts are dropped, so ";;" gives no statements.
QStringList SplitBatch(const QString& text)
{
    const QString m = Mask(text);
    static const QRegularExpression trigger(QStringLiteral(R"(^\s*create\s+(?:temp\s+|temporary\s+)?trigger\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    int start = 0, depth = 0, block = 0;   // block: BEGIN/CASE ... END inside a trigger body
    bool bracket = false;
    // BEGIN and END are counted in a trigger alone. Elsewhere "begin tran; ..." has no matching
    // END, and counting it would keep the batch from splitting again.
    bool inTrigger = trigger.match(m).hasMatch();
    // Compares a whole word at i: a letter, digit or underscore on either side rules it out, so
    // "end" is not found in "append" or "end_date".
    auto wordAt = [&](int i, const char* w) {
        const int n = int(qstrlen(w));
        if (i > 0 && (m[i - 1].isLetterOrNumber() || m[i - 1] == QLatin1Char('_')))
            return false;
        if (i + n < m.size() && (m[i + n].isLetterOrNumber() || m[i + n] == QLatin1Char('_')))
            return false;
        return QStringView(m).mid(i, n).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == QLatin1Char('[')) bracket = true;
        else if (c == QLatin1Char(']')) bracket = false;
        else if (!bracket && c == QLatin1Char('(')) ++depth;
        else if (!bracket && c == QLatin1Char(')')) --depth;
        else if (inTrigger && !bracket && (c == QLatin1Char('b') || c == QLatin1Char('B') || c == QLatin1Char('c')
                                            || c == QLatin1Char('C') || c == QLatin1Char('e') || c == QLatin1Char('E'))) {
            // CASE has to be counted because it shares END with BEGIN. In "begin select case when
            // 1 then 2 end; end;" the count goes 1, 2, 1, 0: the first semicolon is met at 1 and
            // stays in the trigger, the last at 0 and ends it.
            if (wordAt(i, "begin") || wordAt(i, "case")) ++block;
            else if (wordAt(i, "end") && block > 0) --block;
        }
        else if (!bracket && depth == 0 && block == 0 && c == QLatin1Char(';')) {
            const QString part = text.mid(start, i - start).trimmed();
            // A part that is only a comment is no statement.
            if (!QStringView(m).mid(start, i - start).trimmed().isEmpty()) out << part;
            start = i + 1;
            // Each new part is tested afresh, so a trigger may stand anywhere in the batch and the
            // statement after it is split by the ordinary rule.
            inTrigger = trigger.match(QStringView(m).mid(start)).hasMatch();
        }
    }
    // What follows the last semicolon is a statement too; the semicolon at the end of a batch is
    // optional.
    const QString part = text.mid(start).trimmed();
    if (!QStringView(m).mid(start).trimmed().isEmpty()) out << part;
    return out;
}

// The dot matches line breaks too, so EXEC arguments and cast operands may span several lines.
// Multiline mode is off: ^ and $ stand for the ends of the subject, not of its lines.
QRegularExpression Re(const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// ---- EXEC arguments

QVariant NumberLiteral(const QString& t)
{
    // Picks the narrowest type that holds the value: "5" gives an int, "3000000000" a 64-bit
    // integer, "1.5" a double. A whole number too long for 64 bits falls through to double. Text
    // that is no number, such as "1.2.3" or a lone "-", gives an invalid QVariant, which the
    // caller turns into a syntax error.
    bool ok = false;
    if (!t.contains(QLatin1Char('.'))) {
        const qint64 v = t.toLongLong(&ok);
        if (ok) return (v >= INT_MIN && v <= INT_MAX) ? QVariant(int(v)) : QVariant(v);
    }
    const double d = t.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// Reads the argument list from left to right with one cursor, i, which the helper lambdas share
// and move. Each round takes an optional "@name =", one value, an optional OUT or OUTPUT, and then
// a comma or the end. Empty text gives no arguments; everything else that does not fit raises.
std::vector<ExecArg> ParseExecArgs(const QString& text)
{
    std::vector<ExecArg> args;
    const int n = int(text.size());
    int i = 0;
    auto skipWs = [&] { while (i < n && text[i].isSpace()) ++i; };
    auto word = [&] {
        const int s = i;
        while (i < n && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_') || text[i] == QLatin1Char('@')
                         || text[i] == QLatin1Char('#') || text[i] == QLatin1Char('$')))
            ++i;
        return text.mid(s, i - s);
    };
    // Takes the text up to the next space or comma for an error message, and at least one
    // character, so that the message names something even when p stands on a comma.
    auto tokenAt = [&](int p) {
        int e = p;
        while (e < n && !text[e].isSpace() && text[e] != QLatin1Char(',')) ++e;
        return text.mid(p, std::max(1, e - p));
    };
    skipWs();
    while (i < n) {
        ExecArg a;
        if (text[i] == QLatin1Char('@')) {
            // An '@' may begin an argument's name or be a variable used as a value; the '=' after
            // it decides. Without one the cursor goes back, and the value branch below meets the
            // '@' again and raises 137.
            const int save = i;
            const QString name = word();
            skipWs();
            if (i < n && text[i] == QLatin1Char('=')) {
                a.Name = name;
                ++i;
                skipWs();
            } else {
                i = save;
            }
        }
        // Reached just after "@name =" with nothing behind it: when no name was taken the cursor
        // has been put back on a character.
        if (i >= n)
            SyntaxError(QStringLiteral("="));
        const QChar c = text[i];
        if (c == QLatin1Char(':')) {
            ++i;
            const QString name = word();
            if (name.isEmpty()) SyntaxError(QStringLiteral(":"));
            a.ValueKind = ExecArg::Param;
            a.ParamName = name;
        } else if (c == QLatin1Char('\'') || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && text[i + 1] == QLatin1Char('\''))) {
            if (c != QLatin1Char('\'')) ++i;
            QString v;
            bool closed = false;
            for (++i; i < n; ++i) {
                if (text[i] == QLatin1Char('\'')) {
                    // A doubled quote gives one quote in the value: 'it''s' is read as it's.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) { v += QLatin1Char('\''); ++i; continue; }
                    closed = true;
                    ++i;
                    break;
                }
                v += text[i];
            }
            if (!closed) SyntaxError(v.left(20));
            a.Value = v;
        } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) {
            const int s = i;
            // The first character is taken unseen because it may be a sign or a leading dot.
            // NumberLiteral then judges the whole run, so several dots are caught there and not
            // here.
            ++i;
            while (i < n && (text[i].isDigit() || text[i] == QLatin1Char('.'))) ++i;
            const QVariant v = NumberLiteral(text.mid(s, i - s));
            if (!v.isValid()) SyntaxError(text.mid(s, i - s));
            a.Value = v;
        } else if (c == QLatin1Char('@')) {
            const QString var = word();
            RaiseSqlError(137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(var), db::ErrorKind::Syntax);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const QString w = word();
            // NULL stays a Literal with an empty QVariant, while DEFAULT is marked by its kind and
            // carries no value, so the two can be told apart later.
            if (w.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) a.Value = QVariant();
            else if (w.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) == 0) a.ValueKind = ExecArg::Default;
            else a.Value = w;   // the server takes a bare word as text
        } else {
            SyntaxError(tokenAt(i));
        }
        skipWs();
        // The one word allowed after a value is OUT or OUTPUT. Anything else is reported as the
        // syntax error's place, as in "1 foo", which names foo.
        if (i < n && text[i].isLetter()) {
            const int save = i;
            const QString w = word();
            if (w.compare(QLatin1String("OUT"), Qt::CaseInsensitive) == 0 || w.compare(QLatin1String("OUTPUT"), Qt::CaseInsensitive) == 0)
                a.Output = true;
            else
                SyntaxError(text.mid(save, i - save));
            skipWs();
        }
        args.push_back(std::move(a));
        if (i >= n) break;
        if (text[i] != QLatin1Char(','))
            SyntaxError(tokenAt(i));
        ++i;
        skipWs();
        // A comma promises another argument; without this check the loop would end and a trailing
        // comma would be accepted.
        if (i >= n) SyntaxError(QStringLiteral(","));
    }
    return args;
}

// ---- rewrites of plain SQL

struct Edit { int Pos; int Len; QString Text; };

// Edits hold positions in the unedited text, so they are applied from the last to the first and no
// replacement moves one still to come. They must not overlap, and no two may share a position: the
// sort is not stable and their order would be open.
QString ApplyEdits(QString s, std::vector<Edit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.Pos > b.Pos; });
    for (const Edit& e : edits)
        s.replace(e.Pos, e.Len, e.Text);
    return s;
}

// Replaces the T-SQL tokens SQLite does not know. Matching is done on the mask, so the same words
// inside a literal stay. The names of table functions met on the way are appended to
// tableFunctions, in the order of the text.
QString RewriteTokens(const QString& sql, std::vector<QString>& tableFunctions)
{
    static const QRegularExpression tokens = Re(
        R"((?<![\w\]])(?:(N)(?=')|(@@spid|@@trancount|@@identity|@@rowcount)\b|(isnull)\s*(?=\()|(?:\[dbo\]|dbo)\.(?:\[(fn\w+)\]|(fn\w+))\s*(?=\()))");
    const QString m = Mask(sql);
    std::vector<Edit> edits;
    auto it = tokens.globalMatch(m);
    while (it.hasNext()) {
        const auto x = it.next();
        if (x.capturedLength(1)) {
            // SQLite has no N prefix for literals, so the letter is dropped and N'x' becomes 'x'.
            edits.push_back({int(x.capturedStart(1)), 1, QString()});
        } else if (x.capturedLength(2)) {
            const QString v = x.captured(2).toLower();
            const QString r = v == QLatin1String("@@spid") ? QStringLiteral("orvo_spid()")
                : v == QLatin1String("@@trancount") ? QStringLiteral("orvo_trancount()")
                : v == QLatin1String("@@identity") ? QStringLiteral("scope_identity()")
                : QStringLiteral("changes()");
            edits.push_back({int(x.capturedStart(2)), int(x.capturedLength(2)), r});
        } else if (x.capturedLength(3)) {
            // The pattern asks for a parenthesis after isnull, so SQLite's own postfix operator in
            // "x isnull" is not touched.
            edits.push_back({int(x.capturedStart(3)), int(x.capturedLength(3)), QStringLiteral("ifnull")});
        } else {
            const QString fn = x.capturedLength(4) ? x.captured(4) : x.captured(5);
            QString replacement = fn;
            // Each use of a table function gets its own numbered name, even when the same function
            // is used twice: dbo.fnA(1) and dbo.fnA(2) become orvo_tvf_0(1) and orvo_tvf_1(2), and
            // the number is the index in tableFunctions. The registry is asked here, at parse
            // time, and ParseBatch keeps the result, so a table function has to be registered
            // before a batch using it is first parsed.
            if (FindTableFunction(fn)) {
                replacement = QStringLiteral("orvo_tvf_%1").arg(tableFunctions.size());
                tableFunctions.push_back(fn);
            }
            // Group 0 covers the schema, the name and the space before the parenthesis but not the
            // parenthesis itself. A scalar function thus loses just its "dbo.", and the arguments
            // stay as written.
            edits.push_back({int(x.capturedStart(0)), int(x.capturedLength(0)), replacement});
        }
    }
    return ApplyEdits(sql, std::move(edits));
}

// The top-level items of a select list as [start, end) ranges of the masked text.
std::vector<std::pair<int, int>> SelectItems(const QString& m)
{
    // Commas within parentheses or brackets do not separate items. "select a, f(b, c) from t"
    // gives [7, 8) for "a" and [9, 18) for " f(b, c) ", spaces included. Text that does not begin
    // with SELECT gives an empty list, which the callers take as nothing to rewrite.
    static const QRegularExpression head = Re(R"(^\s*select\s+(?:distinct\s+)?)");
    // A keyword added here needs its first letter in the MayStartKeyword call below as well, or
    // the scan will pass over it.
    static const QRegularExpression stop = Re(R"(^(from|where|order|group|union|except|intersect|into|having|limit)\b)");
    std::vector<std::pair<int, int>> items;
    const auto h = head.match(m);
    if (!h.hasMatch())
        return items;
    int i = int(h.capturedEnd()), depth = 0, itemStart = i;
    bool bracket = false;
    for (; i <= m.size(); ++i) {
        // A select without FROM ends with the text, and its last item is closed here.
        if (i == m.size()) { items.push_back({itemStart, i}); break; }
        const QChar c = m[i];
        if (c == QLatin1Char('[')) bracket = true;
        else if (c == QLatin1Char(']')) bracket = false;
        if (bracket) continue;
        if (c == QLatin1Char('(')) ++depth;
        else if (c == QLatin1Char(')')) --depth;
        else if (depth == 0 && c == QLatin1Char(',')) { items.push_back({itemStart, i}); itemStart = i + 1; }
        else if (depth == 0 && (i == 0 || !(m[i - 1].isLetterOrNumber() || m[i - 1] == QLatin1Char('_')))
                 && MayStartKeyword(c, "fwogueihl") && stop.match(QStringView(m).mid(i)).hasMatch()) {
            items.push_back({itemStart, i});
            break;
        }
    }
    return items;
}

// "select Name = expr, ..." -> "select expr AS "Name", ..." (quoted: any identifier, keywords too)
QString RewriteSelectAliases(const QString& sql)
{
    // The lookahead keeps "a == b", a comparison in SQLite, from being read as an alias.
    static const QRegularExpression alias = Re(R"(^\s*(\[[^\]]+\]|[A-Za-z_]\w*)\s*=(?!=)\s*)");
    const QString m = Mask(sql);
    std::vector<Edit> edits;
    for (const auto& [s, e] : SelectItems(m)) {
        const QString item = m.mid(s, e - s);
        const auto a = alias.match(item);
        if (!a.hasMatch())
            continue;
        // The expression is cut from the original, since the mask has its literals blanked. The
        // item's trailing space is set aside and put back after the alias: "select Total = a + b
        // from t" becomes "select  a + b AS "Total" from t".
        QString expr = sql.mid(s + int(a.capturedEnd()), e - s - int(a.capturedEnd()));
        int trail = int(expr.size());
        while (trail > 0 && expr[trail - 1].isSpace()) --trail;
        const QString ws = expr.mid(trail);
        expr.truncate(trail);
        QString name = a.captured(1);
        if (!name.startsWith(QLatin1Char('[')))
            name = QLatin1Char('"') + name + QLatin1Char('"');
        edits.push_back({s, e - s, QLatin1Char(' ') + expr + QLatin1String(" AS ") + name + ws});
    }
    return ApplyEdits(sql, std::move(edits));
}

// "cast(x as datetime)": SQLite's NUMERIC affinity would turn ISO text into its
// year; keep the value as it is and let the column type say DATETIME.
QString RewriteDateCasts(const QString& sql)
{
    static const QRegularExpression cast = Re(R"((?<![\w.])cast\s*\()");
    static const QRegularExpression dateType = Re(R"(\sas\s+(?:datetime2?|smalldatetime|date|time)\s*(?:\(\s*\d+\s*\))?\s*$)");
    const QString m = Mask(sql);
    std::vector<Edit> edits;
    auto it = cast.globalMatch(m);
    while (it.hasNext()) {
        const auto x = it.next();
        int i = int(x.capturedEnd()), depth = 1;
        // Walks to the parenthesis that closes this cast, leaving i just past it. A cast that is
        // never closed is skipped and reaches SQLite as it was sent.
        for (; i < m.size() && depth > 0; ++i) {
            if (m[i] == QLatin1Char('(')) ++depth;
            else if (m[i] == QLatin1Char(')')) --depth;
        }
        if (depth != 0)
            continue;
        const int innerStart = int(x.capturedEnd()), innerEnd = i - 1;
        const auto t = dateType.match(QStringView(m).mid(innerStart, innerEnd - innerStart));
        if (!t.hasMatch())
            continue;
        // Nested casts inside the operand are left as written.
        bool nested = false;
        for (const Edit& e : edits)
            nested = nested || (e.Pos >= int(x.capturedStart()) && e.Pos < i);
        if (nested)
            continue;
        // Two edits turn "cast(x as datetime)" into "orvo_datetime(x)": the head is replaced and
        // the " as datetime" tail removed, while the closing parenthesis serves the new call.
        // CastColumnTypes later knows the column as a date-time by that call.
        edits.push_back({int(x.capturedStart()), int(x.capturedLength()), QStringLiteral("orvo_datetime(")});
        edits.push_back({innerStart + int(t.capturedStart()), int(t.capturedLength()), QString()});
    }
    return ApplyEdits(sql, std::move(edits));
}

// "select top(10) ..." / "select top 10 ..." -> "... LIMIT 10"
QString RewriteTop(const QString& sql)
{
    // Matches a TOP right after the leading SELECT, so one in a subquery is not rewritten. The
    // count may be digits or a ":name" parameter, which is carried over as it is.
    static const QRegularExpression top = Re(R"(^(\s*select\s+(?:distinct\s+)?)top\s*(?:\(\s*(\d+|:\w+)\s*\)|(\d+)\b)\s*)");
    const QString m = Mask(sql);
    const auto t = top.match(m);
    if (!t.hasMatch())
        return sql;
    const QString n = t.capturedLength(2) ? t.captured(2) : t.captured(3);
    // LIMIT belongs after ORDER BY, so it goes to the end of the statement: "select top 10 a from
    // t order by b" becomes "select  a from t order by b LIMIT 10".
    return sql.left(int(t.capturedLength(1))) + QLatin1Char(' ') + sql.mid(int(t.capturedEnd())) + QLatin1String(" LIMIT ") + n;
}

// One statement form: a pattern for the whole statement and the kind it stands for.
struct Form {
    QRegularExpression Pattern;
    Statement::Kind Kind;
};

const std::vector<Form>& Forms()
{
    // Tried in order, the first match deciding. The patterns run against masked, trimmed text and
    // are anchored at both ends, so "set nocount on" with more text behind it is not taken by that
    // form. ParseStatement reads the captures by number; a group added to a pattern shifts them.
    static const std::vector<Form> forms = {
        {Re(R"(^set\s+nocount\s+(on|off)$)"), Statement::SetNoCount},
        {Re(R"(^set\s+rowcount\s+(\d+|:\w+)$)"), Statement::SetRowCount},
        {Re(R"(^while\s+@@trancount\s*>\s*0\s+commit(?:\s+(?:tran|transaction|work))?$)"), Statement::WhileTranCommit},
        {Re(R"(^while\s+@@trancount\s*>\s*0\s+rollback(?:\s+(?:tran|transaction|work))?$)"), Statement::WhileTranRollback},
        {Re(R"(^begin\s+tran(?:saction)?(?:\s+\w+)?$)"), Statement::BeginTran},
        {Re(R"(^commit(?:\s+(?:tran|transaction|work))?(?:\s+\w+)?$)"), Statement::CommitTran},
        {Re(R"(^rollback(?:\s+(?:tran|transaction|work))?(?:\s+\w+)?$)"), Statement::RollbackTran},
        {Re(R"(^exec(?:ute)?\s+(?:([:@]\w+)\s*=\s*)?((?:\[[^\]]+\]|[\w#]+)(?:\s*\.\s*(?:\[[^\]]+\]|\w+)){0,2})(?:\s+(.*)|\s*)$)"),
         Statement::Exec},
    };
    return forms;
}

Statement ParseStatement(const QString& text)
{
    Statement st;
    st.Text = text;
    const QString fullMask = Mask(text);
    // The leading space, blanked comments included, is counted and not just trimmed: an offset in
    // `masked` plus `lead` is the offset in the text, which the EXEC case needs to find its
    // arguments.
    int lead = 0;
    while (lead < fullMask.size() && fullMask[lead].isSpace()) ++lead;
    const QString masked = fullMask.mid(lead).trimmed();
    for (const Form& f : Forms()) {
        const auto m = f.Pattern.match(masked);
        if (!m.hasMatch())
            continue;
        st.StatementKind = f.Kind;
        switch (f.Kind) {
        case Statement::SetNoCount:
            st.BoolValue = m.captured(1).compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
            break;
        case Statement::SetRowCount:
            if (m.captured(1).startsWith(QLatin1Char(':'))) st.RowCountParam = m.captured(1).mid(1);
            else st.RowCountValue = m.captured(1).toInt();
            break;
        case Statement::Exec: {
            st.ReturnParam = m.captured(1);
            st.ProcName = m.captured(2);
            // The form allows spaces around the dots of a name; "dbo . spX" becomes "dbo.spX".
            st.ProcName.remove(QLatin1Char(' '));
            // Arguments come from the text with only its comments blanked: the
            // mask blanks literals too.
            const QString orig = Mask(text, true).mid(lead);
            // Both masks have the same length and lose the same lead, so the start of group 3 in
            // the blanked text is where the arguments start in the one with literals.
            st.Args = ParseExecArgs(m.capturedLength(3) ? orig.mid(int(m.capturedStart(3))).trimmed() : QString());
            break;
        }
        default:
            break;
        }
        return st;
    }
    if (masked.startsWith(QLatin1String("exec"), Qt::CaseInsensitive)) {
        // EXEC that matched no form: name the first word the form could not take.
        SyntaxError(masked.section(QRegularExpression(QStringLiteral("\\s+")), 1, 1).left(30));
    }
    st.StatementKind = Statement::Plain;
    // Given the mask, so digits inside quoted text and comments are not looked at.
    RefuseFloatLiteralsPastRange(fullMask);
    // These statements go through PrepareDdl in place of RewritePlain, so none of the query
    // rewrites touch a table's definition and TableFunctions stays empty.
    static const QRegularExpression createTable = Re(R"(^(?:create\s+table|alter\s+table\s+\S+\s+add)\b)");
    if (createTable.match(masked).hasMatch()) {
        // As the schema scripts: in dbo, text columns case-insensitive, MAX lengths.
        st.Sql = PrepareDdl(text);
        return st;
    }
    st.Sql = RewritePlain(text, st.TableFunctions);
    return st;
}

} // namespace

// A sum that is a whole item of the outer select list ("sum(x)",
// "coalesce(sum(x), 0)") may exceed what a double holds to four decimals: the
// money sum gives such a sum as its exact decimal text, which only a money
// column reads. A statement that compares, orders or stores its rows (HAVING,
// ORDER BY, INTO) keeps the sum a number.
QString RewriteMoneySums(const QString& sql)
{
    // Searched in the whole statement, subqueries included: one of these words anywhere keeps all
    // its sums numeric.
    static const QRegularExpression comparing = Re(R"(\b(?:order\s+by|having|into)\b)");
    static const QRegularExpression aliasTail = Re(R"((?<=\))\s*(?:as\s+)?(?:\[[^\]]*\]|"[^"]*"|[a-z_]\w*)\s*$)");
    static const QRegularExpression sum = Re(R"(^\s*((?:coalesce|ifnull)\s*\(\s*)?(sum|total)\s*\()");
    static const QRegularExpression zero = Re(R"(^,\s*0(?:\.0*)?\s*\)$)");
    const QString m = Mask(sql);
    if (comparing.match(m).hasMatch())
        return sql;
    std::vector<Edit> edits;
    // For "coalesce(sum(x), 0) as T" the alias is cut first, the matching parenthesis of the sum
    // is found, and ", 0)" is left over, which the zero pattern accepts. The item becomes
    // "coalesce(orvo_money_sum(x), 0) as T".
    for (const auto& [s, e] : SelectItems(m)) {
        QString item = m.mid(s, e - s);
        if (const auto a = aliasTail.match(item); a.hasMatch())
            item.truncate(int(a.capturedStart()));
        const auto f = sum.match(item);
        if (!f.hasMatch())
            continue;
        int depth = 0, close = -1;
        // Starts on the sum's own opening parenthesis, the last character of the match, so the
        // depth is 1 from the first step and returns to 0 at its partner.
        for (int i = int(f.capturedEnd()) - 1; i < item.size() && close < 0; ++i) {
            if (item[i] == QLatin1Char('(')) ++depth;
            else if (item[i] == QLatin1Char(')') && --depth == 0) close = i;
        }
        const QString rest = item.mid(close + 1).trimmed();
        // Nothing after the sum but the coalesce's zero: "sum(x) over (...)" stays.
        if (close < 0 || (f.hasCaptured(1) ? !zero.match(rest).hasMatch() : !rest.isEmpty()))
            continue;
        edits.push_back({s + int(f.capturedStart(2)), int(f.capturedLength(2)), QStringLiteral("orvo_money_") + f.captured(2).toLower()});
    }
    return ApplyEdits(sql, std::move(edits));
}

namespace {

// The [start, end) ranges of the top-level, comma-separated items of the
// masked text from `i` up to the closing parenthesis of depth 0 (a values
// tuple, i just past its "(") or, with close = false, up to a top-level
// keyword of `stop` (whose first letters are `stopFirsts`) or the end (a SET
// list). `end` gets where it stopped.
std::vector<std::pair<int, int>> TopLevelItems(const QString& m, int i, bool close, const QRegularExpression& stop, int& end,
                                               const char* stopFirsts = nullptr)
{
    std::vector<std::pair<int, int>> items;
    int depth = 0, start = i;
    bool bracket = false;
    for (; i <= m.size(); ++i) {
        if (i == m.size()) {
            // The end of the text closes the last item of a SET list. In a values tuple it means
            // the parenthesis is missing: the unfinished item is dropped and `end` equals the
            // text's size, which the caller checks for.
            if (!close)
                items.push_back({start, i});
            break;
        }
        const QChar c = m[i];
        if (c == QLatin1Char('[')) bracket = true;
        else if (c == QLatin1Char(']')) bracket = false;
        if (bracket) continue;
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A closing parenthesis at depth 0 was opened before the range, so it ends the scan
            // whatever the mode, and `end` is left standing on it.
            if (depth-- == 0) {
                if (close)
                    items.push_back({start, i});
                break;
            }
        } else if (depth == 0 && c == QLatin1Char(',')) {
            items.push_back({start, i});
            start = i + 1;
        } else if (!close && depth == 0 && (i == 0 || !(m[i - 1].isLetterOrNumber() || m[i - 1] == QLatin1Char('_')))
                   && MayStartKeyword(c, stopFirsts) && stop.match(QStringView(m).mid(i)).hasMatch()) {
            items.push_back({start, i});
            break;
        }
    }
    end = i;
    return items;
}

QString BareIdentifier(QString name)
{
    // Takes off one pair of brackets or double quotes, so that names compare alike however they
    // were written.
    name = name.trimmed();
    if (name.size() >= 2 && ((name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']'))
                             || (name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"'))))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

namespace {

// Where the statement proper starts: after a WITH clause's common table
// expressions, at its first top-level word that is none of theirs.
int AfterCommonTables(const QString& m, int i)
{
    static const QRegularExpression with = Re(R"(^\s*with\b)");
    static const QRegularExpression statement = Re(R"(^(insert|update|replace|select|delete)\b)");
    if (!with.match(QStringView(m).mid(i)).hasMatch())
        return i;
    int depth = 0;
    bool bracket = false;
    // Starting past the word WITH keeps m[k - 1] inside the text. The expressions' own selects
    // stand in parentheses, at a depth above 0, and are passed over. If no statement word follows,
    // the start comes back unchanged.
    for (int k = i + 4; k < m.size(); ++k) {
        const QChar c = m[k];
        if (c == QLatin1Char('[')) bracket = true;
        else if (c == QLatin1Char(']')) bracket = false;
        if (bracket) continue;
        if (c == QLatin1Char('(')) ++depth;
        else if (c == QLatin1Char(')')) --depth;
        else if (depth == 0 && !(m[k - 1].isLetterOrNumber() || m[k - 1] == QLatin1Char('_')) && MayStartKeyword(c, "iursd")
                 && statement.match(QStringView(m).mid(k)).hasMatch())
            return k;
    }
    return i;
}

// The text of the original at a masked match's place (the mask blanks double-quoted names).
QString Original(const QString& sql, const QRegularExpressionMatch& x, int group)
{
    return sql.mid(x.capturedStart(group), x.capturedLength(group));
}

} // namespace

// Finds the table written to, asks columnsOf for its columns, and then places each column's call
// around the value it receives, by name in a SET list and by position in VALUES and SELECT.
// Positions come from the mask, names from the original. Statements it does not recognise are
// returned as they came.
QString RewriteDateWrites(const QString& sql, const std::function<std::vector<WrittenColumn>(const QString&)>& columnsOf)
{
    static const QRegularExpression name = Re(R"((\[[^\]]+\]|"[^"]*"|\w+))");
    // \G ties the match to the offset given, where the statement proper starts, so an insert
    // further on is not picked up. Group 1 is the table, 2 the column list with its parentheses, 3
    // the names in it, 4 VALUES. For a SELECT the lookahead leaves the keyword unread, and the
    // match ends where the select begins.
    static const QRegularExpression insert = Re(
        R"(\G\s*(?:insert(?:\s+or\s+\w+)?|replace)\s+into\s+(?:(?:\[dbo\]|"[^"]*"|dbo)\s*\.\s*)?(\[[^\]]+\]|"[^"]*"|\w+)(?:\s+as\s+\w+)?\s*(\(([^()]*)\))?\s*(?:(values)\s*\(|(?=select\b|with\b)))");
    static const QRegularExpression update = Re(
        R"(\G\s*update\s+(?:or\s+\w+\s+)?(?:(?:\[dbo\]|"[^"]*"|dbo)\s*\.\s*)?(\[[^\]]+\]|"[^"]*"|\w+)(?:\s+(?:as\s+)?(?!set\b)\w+)?\s+set\s+)");
    static const QRegularExpression setStop = Re(R"(^(from|where|returning|order|limit|on\s+conflict)\b)");
    static const QRegularExpression assignment = Re(R"(^\s*(?:\w+\.)?(\[[^\]]+\]|"[^"]*"|\w+)\s*=(?!=))");
    static const QRegularExpression rowAssignment = Re(R"(^\s*\(([^()]*)\)\s*=\s*\()");
    static const QRegularExpression subquery = Re(R"(^\s*(?:select|with)\b)");
    static const QRegularExpression upsert = Re(R"(\bdo\s+update\s+set\s+)");
    static const QRegularExpression compound = Re(R"(\b(?:union(?:\s+all)?|except|intersect)\s+(?=select\b))");
    static const QRegularExpression none;
    qsizetype first = 0;
    while (first < sql.size() && sql[first].isSpace())
        ++first;
    // Seven characters are enough for the longest of the words, "replace". Reads are turned away
    // here before the cost of a mask.
    const QStringView head = QStringView(sql).mid(first, 7);
    if (!head.startsWith(QLatin1String("insert"), Qt::CaseInsensitive) && !head.startsWith(QLatin1String("update"), Qt::CaseInsensitive)
        && !head.startsWith(QLatin1String("replace"), Qt::CaseInsensitive) && !head.startsWith(QLatin1String("with"), Qt::CaseInsensitive))
        return sql;
    const QString m = Mask(sql);
    const int start = AfterCommonTables(m, int(first));
    // Most statements write no date-time nor number: the table decides before the text is read closely.
    const auto x = insert.match(m, start);
    const auto u = x.hasMatch() ? QRegularExpressionMatch() : update.match(m, start);
    if (!x.hasMatch() && !u.hasMatch())
        return sql;
    const std::vector<WrittenColumn> columns = columnsOf(BareIdentifier(Original(sql, x.hasMatch() ? x : u, 1)));
    // A table with no column to convert ends the work here, as does one for which columnsOf gives
    // no columns.
    if (std::none_of(columns.begin(), columns.end(), [](const auto& c) { return !c.Wrap.Before.isEmpty(); }))
        return sql;
    auto wrapOf = [&](const QString& column) {
        const QString bare = BareIdentifier(column);
        for (const auto& c : columns)
            if (c.Name.compare(bare, Qt::CaseInsensitive) == 0)
                return c.Wrap;
        // An unknown column gets an empty wrap, which leaves its value as written, and the
        // statement goes on to SQLite.
        return ValueWrap{};
    };
    std::vector<Edit> edits;
    auto wrap = [&](int from, int to, const ValueWrap& w) {
        // A missing value stays missing, for SQLite to name the syntax error.
        if (w.Before.isEmpty() || QStringView(m).mid(from, to - from).trimmed().isEmpty())
            return;
        // Two insertions around the value rather than a replacement, so its text, literals
        // included, is never copied. With "orvo_datetime(" and ")" as the wrap, "Made = :d"
        // becomes "Made =orvo_datetime( :d)".
        edits.push_back({from, 0, w.Before});
        edits.push_back({to, 0, w.After});
    };
    // A SET list (an update's, an upsert's): "C = x" and "(A, C) = (x, y)".
    auto setList = [&](int from) {
        int end = 0;
        for (const auto& [s, e] : TopLevelItems(m, from, false, setStop, end, "fwrol")) {
            const QStringView item = QStringView(m).mid(s, e - s);
            if (const auto a = assignment.match(item); a.hasMatch()) {
                wrap(s + int(a.capturedEnd()), e, wrapOf(sql.mid(s + a.capturedStart(1), a.capturedLength(1))));
            } else if (const auto r = rowAssignment.match(item); r.hasMatch()) {
                const int valuesAt = s + int(r.capturedEnd());
                // A subquery on the right gives the row as a whole; there is no list of values to
                // match with the names, so it stays as written.
                if (subquery.match(QStringView(m).mid(valuesAt)).hasMatch())
                    continue;
                const QStringList names = sql.mid(s + r.capturedStart(1), r.capturedLength(1)).split(QLatin1Char(','));
                int close = 0;
                const auto values = TopLevelItems(m, valuesAt, true, none, close);
                // Names and values are paired by position, so unequal counts leave the assignment
                // alone rather than give a value another column's call.
                if (values.size() == std::size_t(names.size()))
                    for (std::size_t k = 0; k < values.size(); ++k)
                        wrap(values[k].first, values[k].second, wrapOf(names[qsizetype(k)]));
            }
        }
        return end;
    };
    if (x.hasMatch()) {
        // The columns the values go to: those named, else all in order.
        std::vector<ValueWrap> dated;
        if (x.capturedLength(2)) {
            for (const QString& column : Original(sql, x, 3).split(QLatin1Char(',')))
                dated.push_back(wrapOf(column));
        } else {
            for (const auto& c : columns)
                dated.push_back(c.Wrap);
        }
        int i = int(x.capturedEnd());
        if (x.capturedLength(4)) {
            static const QRegularExpression nextTuple = Re(R"(^\s*,\s*\()");
            for (;;) {
                int end = 0;
                const auto items = TopLevelItems(m, i, true, none, end);
                // Stops at the shorter of the two lists; surplus values stay unwrapped.
                for (std::size_t k = 0; k < items.size() && k < dated.size(); ++k)
                    wrap(items[k].first, items[k].second, dated[k]);
                const auto more = nextTuple.match(QStringView(m).mid(end + 1));
                // i moves past this tuple even when it is the last: the search for an upsert's DO
                // UPDATE starts from there, behind the values.
                i = end + 1;
                if (end >= m.size() || !more.hasMatch())
                    break;
                i += int(more.capturedEnd());
            }
        } else {
            // INSERT ... SELECT: each select of a compound one gives the columns their values.
            int at = AfterCommonTables(m, i);
            for (;;) {
                // The items are counted from the start of this select, so `at` is added to each
                // position below.
                const auto items = SelectItems(m.mid(at));
                static const QRegularExpression star = Re(R"(^\s*(?:\w+\s*\.\s*)?\*\s*$)");
                static const QRegularExpression itemAlias = Re(R"(\s+as\s+(?:\[[^\]]*\]|"[^"]*"|\w+)\s*$)");
                // After a star the items no longer say which column they fill.
                for (std::size_t k = 0; k < items.size() && k < dated.size()
                                        && !star.match(QStringView(m).mid(at + items[k].first, items[k].second - items[k].first)).hasMatch();
                     ++k) {
                    // An item's alias stays outside the call.
                    int to = at + items[k].second;
                    if (const auto a = itemAlias.match(QStringView(m).mid(at + items[k].first, items[k].second - items[k].first)); a.hasMatch())
                        to = at + items[k].first + int(a.capturedStart());
                    wrap(at + items[k].first, to, dated[k]);
                }
                int depth = 0, next = -1;
                // Looks for the next UNION, EXCEPT or INTERSECT from the end of this select's
                // list, at depth 0, so that a compound inside a subquery does not count. The match
                // ends at the following SELECT, which becomes the new `at`.
                for (int k = at + (items.empty() ? 0 : items.back().second); k < m.size() && next < 0; ++k) {
                    if (m[k] == QLatin1Char('(')) ++depth;
                    else if (m[k] == QLatin1Char(')')) --depth;
                    else if (depth == 0 && (k == 0 || !m[k - 1].isLetterOrNumber()) && MayStartKeyword(m[k], "uei"))
                        if (const auto c = compound.match(m, k, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
                            c.hasMatch())
                            next = int(c.capturedEnd());
                }
                if (next < 0)
                    break;
                at = next;
            }
        }
        // An upsert's DO UPDATE SET.
        for (auto it = upsert.globalMatch(m, i); it.hasNext();)
            setList(int(it.next().capturedEnd()));
    } else {
        setList(int(u.capturedEnd()));
    }
    return edits.empty() ? sql : ApplyEdits(sql, std::move(edits));
}

QString MaskedSql(const QString& sql) { return Mask(sql); }

QString RewritePlain(const QString& text, std::vector<QString>& tableFunctions)
{
    // The order matters. Each step masks the text the previous one made. The aliases go before the
    // money sums, which know a sum by its standing first in its item: "T = sum(x)" has to be
    // "sum(x) AS "T"" by then. TOP goes last and appends its LIMIT to the finished text.
    QString sql = RewriteTokens(text, tableFunctions);
    sql = RewriteDateFunctions(sql);
    sql = RewriteDateCasts(sql);
    sql = RewriteSelectAliases(sql);
    sql = RewriteMoneySums(sql);
    return RewriteTop(sql);
}

std::vector<db::FieldType> CastColumnTypes(const QString& sql)
{
    // Works on SQL before or after the rewrites: a date cast is known by the orvo_datetime call
    // that replaced it, any other by its own text. One type is added for each select item, so the
    // positions match the result's columns; text that is not a SELECT gives none.
    static const QRegularExpression aliasTail = Re(R"(\s+as\s+(?:\[[^\]]*\]|"[^"]*"|\w+)\s*$)");
    static const QRegularExpression castExpr = Re(R"(^\s*cast\s*\((.*)\sas\s+([a-z]\w*\s*(?:\([^()]*\))?)\s*\)\s*$)");
    static const QRegularExpression dateExpr = Re(R"(^\s*\(?\s*orvo_datetime(?:_plus|_add|_style)?\s*\()");
    const QString m = Mask(sql);
    std::vector<db::FieldType> types;
    for (const auto& [s, e] : SelectItems(m)) {
        QString item = m.mid(s, e - s);
        const auto a = aliasTail.match(item);
        if (a.hasMatch())
            item.truncate(int(a.capturedStart()));
        db::FieldType t = db::FieldType::Unknown;
        if (dateExpr.match(item).hasMatch() && item.trimmed().endsWith(QLatin1Char(')'))) {
            t = db::FieldType::DateTime;
        } else if (const auto c = castExpr.match(item); c.hasMatch()) {
            // Only a cast that is the whole item, not "cast(a as int) + 1".
            int depth = 0;
            // The pattern is greedy: in "cast(a as int) + cast(b as int)" it captures "a as int) +
            // cast(b". The depth falls below 0 at the first parenthesis, which shows that the two
            // ends belong to different casts, and the type stays Unknown.
            bool whole = true;
            const QString inner = c.captured(1);
            for (QChar ch : inner) {
                if (ch == QLatin1Char('(')) ++depth;
                else if (ch == QLatin1Char(')') && --depth < 0) whole = false;
            }
            if (whole && depth == 0)
                t = TypeFromDecl(c.captured(2).toLatin1().constData());
        }
        types.push_back(t);
    }
    return types;
}

std::shared_ptr<const Batch> ParseBatch(const QString& text)
{
    // One cache for the whole process, keyed by the exact text. Sessions share the parsed batches,
    // so these are const and nothing about a single run may be kept in them.
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const Batch>> cache;
    {
        // The lock covers the lookup and later the insertion, not the parsing. Two threads may
        // parse the same text at once; the later result replaces the earlier, which lives on
        // through its shared_ptr.
        std::lock_guard lock(mutex);
        const auto it = cache.constFind(text);
        if (it != cache.constEnd())
            return it.value();
    }
    auto batch = std::make_shared<Batch>();
    const QStringList parts = SplitBatch(text);
    // Text with no statement in it, empty or comments alone, is refused as a syntax error.
    if (parts.isEmpty())
        SyntaxError(text.trimmed().left(30));
    // An error in any statement raises here, before the batch is stored, so failed texts are
    // parsed and refused anew each time.
    for (const QString& p : parts)
        batch->Statements.push_back(ParseStatement(p));
    std::lock_guard lock(mutex);
    // Bounds the memory used by clients that put values into their SQL. The whole cache is dropped
    // at once; batches still running are held by their own pointers.
    if (cache.size() > 4096)
        cache.clear();
    cache.insert(text, batch);
    return batch;
}

} // namespace dbengine
