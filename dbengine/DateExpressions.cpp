// Date-time expressions as the server reads them. A DATETIME column holds
// text, so SQLite alone would add to its year, compare a function of it as
// text and take dateadd's date part for a column: the front end rewrites
// these into the engine's date-time functions, or refuses them with the
// server's message.
#include "EngineInternal.h"

namespace dbengine {

namespace {

// Start and End are offsets into the masked text, with End one past the last character. The same
// pair is used to cut the token out of the statement as written.
struct SqlToken {
    enum Kind { Name, Number, Text, Parameter, Symbol } TokenKind;
    int Start, End;
};

// Digits pass this test too, so the tokenizer has to try numbers before names. With # accepted, a
// name like #tmp stays one token.
bool SqlNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

// The masked text's tokens: names (a qualified one as one token), numbers,
// texts, parameters and symbols (two-character comparisons as one).
std::vector<SqlToken> SqlTokens(const QString& m)
{
    // The order of the branches below matters. Texts come before names because N'abc' starts with
    // a letter, and numbers come before names because a digit is also a name character. Each
    // branch moves i forward by at least one, so the loop ends on any input.
    std::vector<SqlToken> out;
    const int n = int(m.size());
    for (int i = 0; i < n;) {
        const QChar c = m[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int s = i;
        // An N directly before a quote belongs to the text token. Any other n falls through to the
        // name branch.
        if (c == QLatin1Char('\'') || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && m[i + 1] == QLatin1Char('\''))) {
            if (c != QLatin1Char('\'')) ++i;
            for (++i; i < n && m[i] != QLatin1Char('\''); ++i) {}
            // i stands on the closing quote here, so one is added to take it in. The minimum keeps
            // End inside the statement when the text is never closed.
            out.push_back({SqlToken::Text, s, std::min(n, i + 1)});
            i = std::min(n, i + 1);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && m[i + 1].isDigit())) {
            while (i < n && (m[i].isDigit() || m[i] == QLatin1Char('.'))) ++i;
            // The exponent and its sign stay in the number. In 1.5e-3 the minus must not become a
            // symbol, or Arithmetic would take it for a subtraction.
            if (i < n && (m[i] == QLatin1Char('e') || m[i] == QLatin1Char('E'))) {
                ++i;
                if (i < n && (m[i] == QLatin1Char('+') || m[i] == QLatin1Char('-'))) ++i;
                while (i < n && m[i].isDigit()) ++i;
            }
            out.push_back({SqlToken::Number, s, i});
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n && SqlNameChar(m[i + 1])) {
            for (++i; i < n && SqlNameChar(m[i]); ++i) {}
            out.push_back({SqlToken::Parameter, s, i});
        } else if (c == QLatin1Char('?')) {
            // Digits after the question mark belong to the parameter, so ?12 is one token.
            for (++i; i < n && m[i].isDigit(); ++i) {}
            out.push_back({SqlToken::Parameter, s, i});
        } else if (SqlNameChar(c) || c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A name and its qualifiers: a.b, [a].[b], "a"."b".
            for (;;) {
                if (i < n && (m[i] == QLatin1Char('[') || m[i] == QLatin1Char('"') || m[i] == QLatin1Char('`'))) {
                    // A square bracket closes with its partner, the other quotes with themselves.
                    // Everything up to that character belongs to the name, dots and spaces
                    // included.
                    const QChar close = m[i] == QLatin1Char('[') ? QLatin1Char(']') : m[i];
                    for (++i; i < n && m[i] != close; ++i) {}
                    i = std::min(n, i + 1);
                } else {
                    while (i < n && SqlNameChar(m[i])) ++i;
                }
                // The dot joins two parts only when another name part follows it. In a.* the name
                // ends at a, and the dot and the star become symbols of their own.
                if (i + 1 < n && m[i] == QLatin1Char('.') && (SqlNameChar(m[i + 1]) || m[i + 1] == QLatin1Char('[') || m[i + 1] == QLatin1Char('"')))
                    ++i;
                else
                    break;
            }
            out.push_back({SqlToken::Name, s, i});
        } else {
            // Without these pairs <= would be two symbols, and the comparison and operand tests,
            // which look one token to each side, would miss it.
            static const char* const pairs[] = {"<>", "!=", "<=", ">=", "==", "||", "!<", "!>"};
            int len = 1;
            for (const char* p : pairs)
                if (i + 1 < n && m[i] == QLatin1Char(p[0]) && m[i + 1] == QLatin1Char(p[1]))
                    len = 2;
            out.push_back({SqlToken::Symbol, s, i + len});
            i += len;
        }
    }
    return out;
}

// The last part of a (qualified) name, without its quotes.
QString LastPart(const QString& sql, const SqlToken& t)
{
    // The name is read from the statement as written, through offsets found in the masked text.
    QString name = sql.mid(t.Start, t.End - t.Start);
    int dot = -1;
    // Walking backwards, depth is 1 while inside a quoted part, so a dot there does not split the
    // name. For o.[a.b] the closing bracket sets depth to 1, the inner dot is passed over, the
    // opening bracket resets it, and the dot after o is found: the result is a.b.
    for (int k = int(name.size()) - 1, depth = 0; k >= 0; --k) {
        const QChar c = name[k];
        if (c == QLatin1Char(']') || c == QLatin1Char('"')) depth ^= 1;
        else if (c == QLatin1Char('[')) depth = 0;
        if (!depth && c == QLatin1Char('.')) { dot = k; break; }
    }
    // With no dot found, dot is still -1 and the whole name is kept.
    name = name.mid(dot + 1);
    if (name.size() >= 2 && (name.front() == QLatin1Char('[') || name.front() == QLatin1Char('"') || name.front() == QLatin1Char('`')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// One replacement in the original statement. A Len of 0 only inserts Text before the character at
// Pos.
struct SqlEdit { int Pos; int Len; QString Text; };

QString ApplySqlEdits(QString s, std::vector<SqlEdit> edits)
{
    // The edits are applied from the last position to the first, so that a replacement never
    // shifts the positions still to come. Edits at the same position run in the order they were
    // added, which puts a later insertion in front of an earlier one.
    std::stable_sort(edits.begin(), edits.end(), [](const SqlEdit& a, const SqlEdit& b) { return a.Pos > b.Pos; });
    for (const SqlEdit& e : edits)
        s.replace(e.Pos, e.Len, e.Text);
    return s;
}

bool IsWord(const QString& m, const SqlToken& t, const char* text)
{
    // The quotes of a quoted name take part in the comparison, so a column written [set] or [in]
    // is not mistaken for the keyword.
    return QStringView(m).mid(t.Start, t.End - t.Start).compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

// It never returns, so Arithmetic goes on after the call as if the operator had been a plus or a
// minus.
[[noreturn]] void RefuseOperator(const char* name)
{
    RaiseSqlError(8117, QStringLiteral("Operand data type datetime is invalid for %1 operator.").arg(QLatin1String(name)),
                  db::ErrorKind::Conversion);
}

// Walks the tokens once and gathers edits against the original offsets. The statement itself
// changes only at the end of Run, so the offsets of the tokens hold during the whole walk.
class Rewriter {
public:
    // Tokens are found in m but cut from sql, so both must have the same length, with each
    // character at the same position.
    Rewriter(const QString& sql, const QString& m, const std::function<bool(const QString&)>& isDate)
        : Sql(sql), M(m), T(SqlTokens(m)), IsDateName(isDate)
    {
    }

    QString Run()
    {
        for (int i = 0; i < int(T.size()); ++i) {
            if (T[i].TokenKind != SqlToken::Name)
                continue;
            // The walk then continues with the tokens inside the call, so a date-time column among
            // the arguments still gets its own arithmetic and comparison edits.
            if (IsWord(M, T[i], "isnull") || IsWord(M, T[i], "ifnull") || IsWord(M, T[i], "coalesce")) {
                Wrapped(i);
                continue;
            }
            if (!IsDateColumn(i))
                continue;
            // Arithmetic runs first because Compared needs the token after the whole expression:
            // in "DT + 1 between" the keyword follows the number, not the column.
            const int end = Arithmetic(i);
            Compared(i, end);
            // The loop's own step then lands on end. The tokens of a rewritten expression are not
            // visited again, since their text is already inside its edit and a second edit there
            // would overlap it.
            i = end - 1;
        }
        return ApplySqlEdits(Sql, std::move(Edits));
    }

private:
    // An index before the first or past the last token gives false, so callers can test i - 1 and
    // i + 1 without checking the range themselves.
    bool IsSymbol(int i, const char* s) const { return i >= 0 && i < int(T.size()) && T[i].TokenKind == SqlToken::Symbol && IsWord(M, T[i], s); }

    bool IsDateColumn(int i) const
    {
        // A name followed by an opening bracket is a function call, even when a column has the
        // same name.
        if (T[i].TokenKind != SqlToken::Name || IsSymbol(i + 1, "("))
            return false;
        // Only the last part is looked up, so DT, o.DT and [o].[DT] all ask for the same name,
        // whatever the qualifier.
        return IsDateName(LastPart(Sql, T[i]));
    }

    // The token after a bracketed group that opens at i.
    int AfterGroup(int i) const
    {
        // Depth rises and falls with the brackets, so in "((a) + b) c" the result is the index of
        // c. A group that never closes gives the number of tokens, which callers must not use as
        // an index.
        int depth = 0;
        for (; i < int(T.size()); ++i) {
            if (IsSymbol(i, "(")) ++depth;
            else if (IsSymbol(i, ")") && --depth == 0) return i + 1;
        }
        return int(T.size());
    }

    // One operand: a signed number, a parameter, a name or a call, a text or a bracketed group; -1 if none.
    int Primary(int i) const
    {
        // A single leading sign is stepped over and so belongs to the operand, as in "DT + -1".
        if (IsSymbol(i, "-") || IsSymbol(i, "+")) ++i;
        if (i >= int(T.size())) return -1;
        if (IsSymbol(i, "(")) return AfterGroup(i);
        // A call is taken with all its arguments: for "f(a, b) + 1" the result is the index of the
        // plus.
        if (T[i].TokenKind == SqlToken::Name && IsSymbol(i + 1, "(")) return AfterGroup(i + 1);
        if (T[i].TokenKind == SqlToken::Symbol) return -1;
        return i + 1;
    }

    // "DT + n", "DT - n" (n days, a fraction of a day as its time), chained;
    // the other arithmetic operators refused as the server refuses them.
    // Returns the token after the expression.
    int Arithmetic(int i)
    {
        // The column can also stand on the right of the operator, as in "2 * DT", so the token
        // before it is checked as well.
        if (IsSymbol(i - 1, "*") || IsSymbol(i - 1, "/") || IsSymbol(i - 1, "%"))
            RefuseOperator(IsSymbol(i - 1, "*") ? "multiply" : IsSymbol(i - 1, "/") ? "divide" : "modulo");
        int k = i + 1;
        // text holds the expression built so far and is wrapped once more for each operator. "DT +
        // 1 - 2" becomes orvo_datetime_plus(orvo_datetime_plus(DT, (1)), -(2)), which keeps the
        // order from left to right.
        QString text = Sql.mid(T[i].Start, T[i].End - T[i].Start);
        bool changed = false;
        while (IsSymbol(k, "+") || IsSymbol(k, "-") || IsSymbol(k, "*") || IsSymbol(k, "/") || IsSymbol(k, "%")) {
            if (IsSymbol(k, "*") || IsSymbol(k, "/") || IsSymbol(k, "%"))
                RefuseOperator(IsSymbol(k, "*") ? "multiply" : IsSymbol(k, "/") ? "divide" : "modulo");
            const bool minus = IsSymbol(k, "-");
            const int from = k + 1;
            int to = Primary(from);
            // Without an operand nothing is rewritten, and the column is treated as standing
            // alone.
            if (to < 0)
                return i + 1;
            // A sign before the second column is stepped over. Primary has already shown that the
            // token after it exists, which IsDateColumn needs because it does not check the range.
            if (IsDateColumn(IsSymbol(from, "-") || IsSymbol(from, "+") ? from + 1 : from))
                RaiseSqlError(402, QStringLiteral("The data types datetime and datetime are incompatible in the %1 operator.")
                                       .arg(minus ? QLatin1String("subtract") : QLatin1String("add")),
                              db::ErrorKind::Conversion);
            // Multiplication binds more tightly: "DT + 2 * 3".
            while (IsSymbol(to, "*") || IsSymbol(to, "/") || IsSymbol(to, "%")) {
                // The operand grows as long as such operators follow: for "DT - 2 * 3" it ends
                // after the 3 and the call is given -(2 * 3).
                const int next = Primary(to + 1);
                if (next < 0)
                    break;
                to = next;
            }
            const QString operand = Sql.mid(T[from].Start, T[to - 1].End - T[from].Start);
            // The brackets round the operand make the minus apply to all of it. They also keep "DT
            // - -1" from turning into two minus signs in a row, which SQL reads as the start of a
            // comment. The three values are filled in by one arg call, so a percent sign inside
            // the operand is not taken for a placeholder.
            text = QStringLiteral("orvo_datetime_plus(%1, %2(%3))").arg(text, minus ? QStringLiteral("-") : QString(), operand);
            changed = true;
            k = to;
        }
        if (!changed)
            return i + 1;
        // A function's result carries no collation of its own, so it is named here for comparing
        // and sorting. The outer brackets keep the COLLATE attached to this expression whatever
        // follows it.
        Edits.push_back({T[i].Start, T[k - 1].End - T[i].Start, QStringLiteral("(%1 COLLATE %2)").arg(text, QLatin1String(DateCollationName))});
        return k;
    }

    // isnull, ifnull or coalesce of a date-time column is a date-time, compared as one.
    void Wrapped(int i)
    {
        // SQLite also knows ISNULL as an operator after its operand, without brackets. That form
        // is left alone.
        if (!IsSymbol(i + 1, "("))
            return;
        const int end = AfterGroup(i + 1);
        // The arguments at the call's own depth.
        std::vector<std::pair<int, int>> args;
        // Only commas and the closing bracket at depth 0 end an argument, so the comma in
        // coalesce(f(a, b), DT) that belongs to f does not split it. Each pair holds the first
        // token and the one after the last.
        int depth = 0, start = i + 2;
        for (int k = i + 2; k < end; ++k) {
            if (IsSymbol(k, "(")) ++depth;
            else if (IsSymbol(k, ")") && depth-- == 0) { args.push_back({start, k}); break; }
            else if (depth == 0 && IsSymbol(k, ",")) { args.push_back({start, k}); start = k + 1; }
        }
        const bool coalesce = IsWord(M, T[i], "coalesce");
        bool dated = false;
        // For isnull and ifnull the first argument alone decides, while for coalesce one date-time
        // column in any place is enough. The argument has to be a single token: "DT + 1" does not
        // count here.
        for (std::size_t a = 0; a < args.size() && (coalesce || a == 0); ++a)
            dated = dated || (args[a].second == args[a].first + 1 && IsDateColumn(args[a].first));
        if (!dated || end > int(T.size()))
            return;
        // The date-time order only: a fallback the server would refuse to convert is kept as it is.
        Edits.push_back({T[i].Start, 0, QStringLiteral("(")});
        // Two insertions are used instead of one replacement, so edits made inside the arguments
        // still apply. isnull(DT, 0) keeps its text and only gains the brackets and the collation
        // around it.
        Edits.push_back({T[end - 1].End, 0, QStringLiteral(" COLLATE %1)").arg(QLatin1String(DateCollationName))});
    }

    // A text or a parameter that is a whole operand (not "'x' || y", not ":p + 1").
    bool Constant(int i) const
    {
        if (i < 0 || i >= int(T.size()) || (T[i].TokenKind != SqlToken::Text && T[i].TokenKind != SqlToken::Parameter))
            return false;
        // An operator on either side means the token is only part of a longer operand. Converting
        // it alone would change what that operand computes.
        for (const char* op : {"||", "+", "-", "*", "/", "%"})
            if (IsSymbol(i + 1, op) || IsSymbol(i - 1, op))
                return false;
        return true;
    }

    void Convert(int i)
    {
        // Both edits have length 0, so the constant itself stays as written and ends up between
        // them.
        Edits.push_back({T[i].Start, 0, QStringLiteral("orvo_datetime_value(")});
        Edits.push_back({T[i].End, 0, QStringLiteral(")")});
    }

    bool Comparison(int i) const
    {
        for (const char* op : {"=", "==", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"})
            if (IsSymbol(i, op))
                return true;
        return false;
    }

    // A text or a parameter compared with a date-time column is converted as
    // the server converts it: a text that is no date refused (241).
    void Compared(int first, int end)
    {
        // "SET DT = x" assigns: the write's own conversion takes the value.
        const bool assigned = IsSymbol(first - 1, ",") || (first > 0 && T[first - 1].TokenKind == SqlToken::Name && IsWord(M, T[first - 1], "set"));
        // This part applies to a bare column only. After an arithmetic expression end lies further
        // on, and the neighbouring constants are left as they are.
        if (end == first + 1) {
            if (!assigned && Comparison(end) && Constant(end + 1))
                Convert(end + 1);
            // The constant may also stand first, as in ":p < DT". An assignment never has this
            // shape, so no check for one is needed.
            if (Comparison(first - 1) && Constant(first - 2))
                Convert(first - 2);
        }
        int k = end;
        if (k < int(T.size()) && IsWord(M, T[k], "not")) ++k;
        if (k < int(T.size()) && T[k].TokenKind == SqlToken::Name && IsWord(M, T[k], "between")) {
            // Both limits are converted or neither is, so the two ends of the range are never read
            // in different ways.
            if (Constant(k + 1) && k + 2 < int(T.size()) && IsWord(M, T[k + 2], "and") && Constant(k + 3)) {
                Convert(k + 1);
                Convert(k + 3);
            }
        } else if (k < int(T.size()) && T[k].TokenKind == SqlToken::Name && IsWord(M, T[k], "in") && IsSymbol(k + 1, "(")) {
            // close is the index of the list's closing bracket. In "in (:a, :b)" the constants sit
            // at k + 2 and k + 4 and the commas between them, hence the steps of two.
            const int close = AfterGroup(k + 1) - 1;
            bool constants = true;
            // One element that is not a plain constant, or a subquery, leaves the whole list
            // unconverted. An empty list never enters the loop and gains no edits.
            for (int a = k + 2; a < close && constants; a += 2)
                constants = Constant(a) && (a + 1 == close || IsSymbol(a + 1, ","));
            if (constants)
                for (int a = k + 2; a < close; a += 2)
                    Convert(a);
        }
    }

    // Sql, M and IsDateName are references, so a Rewriter must not outlive the arguments it was
    // built from.
    const QString& Sql;
    const QString& M;
    std::vector<SqlToken> T;
    const std::function<bool(const QString&)>& IsDateName;
    std::vector<SqlEdit> Edits;
};

} // namespace

QString RewriteDateExpressions(const QString& sql, const std::function<bool(const QString&)>& isDateColumn)
{
    // The masked text is a temporary that lives until the end of this statement. Run therefore has
    // to be called in the same expression that builds the Rewriter.
    return Rewriter(sql, MaskedSql(sql), isDateColumn).Run();
}

// dateadd(part, n, d), datediff(part, a, b) and convert(type, x[, style]) in
// the engine's functions: the date part is a word, not a column.
QString RewriteDateFunctions(const QString& sql)
{
    // A cheap test that spares most statements the masking. "date" covers both dateadd and
    // datediff.
    if (!sql.contains(QLatin1String("date"), Qt::CaseInsensitive) && !sql.contains(QLatin1String("convert"), Qt::CaseInsensitive))
        return sql;
    // The characters ruled out before the name keep longer names, qualified names and parameters
    // from matching, such as my_dateadd( or dbo.convert( or @convert(.
    static const QRegularExpression call(QStringLiteral(R"((?<![\w.$#@\]"])(dateadd|datediff|convert)\s*\()"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString m = MaskedSql(sql);
    // The words can also occur only inside a text, which the test on the masked statement leaves
    // out.
    if (!call.match(m).hasMatch())
        return sql;
    // The call's arguments at its own depth, and the position of its closing bracket.
    auto arguments = [&m](int open, int& close) {
        std::vector<std::pair<int, int>> args;
        int depth = 0, start = open + 1;
        close = -1;
        for (int k = open + 1; k < m.size(); ++k) {
            const QChar c = m[k];
            // An inner bracket raises the depth. The closing one that meets depth 0 belongs to the
            // call itself and ends the search. If none is found, close stays -1 and the caller
            // skips the call.
            if (c == QLatin1Char('(')) ++depth;
            else if (c == QLatin1Char(')') && depth-- == 0) { args.push_back({start, k}); close = k; break; }
            else if (c == QLatin1Char(',') && depth == 0) { args.push_back({start, k}); start = k + 1; }
        }
        return args;
    };
    std::vector<SqlEdit> edits;
    static const QRegularExpression word(QStringLiteral(R"(^\s*([A-Za-z]+)\s*$)"));
    static const QRegularExpression charType(
        QStringLiteral(R"(^\s*(?:n?varchar|n?char|n?text)\s*(?:\(\s*(\d+|max)\s*\))?\s*$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateType(QStringLiteral(R"(^\s*(?:datetime2?|smalldatetime|date)\s*(?:\(\s*\d+\s*\))?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A match ends at its opening bracket, so the search resumes inside the arguments and finds
    // nested calls too.
    for (auto it = call.globalMatch(m); it.hasNext();) {
        const auto x = it.next();
        const QString fn = x.captured(1).toLower();
        const int open = int(x.capturedEnd()) - 1;
        int close = -1;
        const auto args = arguments(open, close);
        if (close < 0)
            continue;
        auto text = [&](const std::pair<int, int>& a) { return sql.mid(a.first, a.second - a.first).trimmed(); };
        if (fn == QLatin1String("dateadd") || fn == QLatin1String("datediff")) {
            if (args.size() != 3)
                RaiseSqlError(174, QStringLiteral("The %1 function requires 3 argument(s).").arg(fn), db::ErrorKind::Syntax);
            // The part must be a bare word. A quoted 'day' or a parameter does not match and is
            // refused with error 155.
            const auto part = word.match(QStringView(m).mid(args[0].first, args[0].second - args[0].first));
            if (!part.hasMatch())
                RaiseSqlError(155, QStringLiteral("'%1' is not a recognized %2 option.").arg(text(args[0]), fn), db::ErrorKind::Syntax);
            const bool add = fn == QLatin1String("dateadd");
            // Only the text from the name to the end of the date part is replaced, so the other
            // arguments remain open to edits of their own. "dateadd(day, 1, d)" starts as
            // "(orvo_datetime_add('day'" and its closing piece is added after the bracket.
            // datediff gives a number and needs no collation.
            edits.push_back({int(x.capturedStart()), args[0].second - int(x.capturedStart()),
                             QStringLiteral("%1%2('%3'").arg(add ? QStringLiteral("(") : QString(),
                                                             add ? QStringLiteral("orvo_datetime_add") : QStringLiteral("orvo_datediff"),
                                                             part.captured(1).toLower())});
            if (add)
                edits.push_back({close + 1, 0, QStringLiteral(" COLLATE %1)").arg(QLatin1String(DateCollationName))});
            continue;
        }
        // convert(type, x[, style])
        if (args.size() < 2 || args.size() > 3)
            continue;
        const QString type = m.mid(args[0].first, args[0].second - args[0].first);
        const QString style = args.size() == 3 ? text(args[2]) : QString();
        // Its text as written: calls inside it are rewritten here, not by the outer edit's loop.
        const QString value = RewriteDateFunctions(text(args[1]));
        QString replacement;
        if (dateType.match(type).hasMatch()) {
            replacement = style.isEmpty() ? QStringLiteral("(orvo_datetime(%1) COLLATE %2)").arg(value, QLatin1String(DateCollationName))
                                          : QStringLiteral("(orvo_datetime_style(%1, %2) COLLATE %3)")
                                                .arg(value, style, QLatin1String(DateCollationName));
        } else if (const auto c = charType.match(type); c.hasMatch()) {
            // Without a length the server's convert gives 30 characters.
            const QString length = c.captured(1).isEmpty() ? QStringLiteral("30")
                                   : c.captured(1).compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ? QStringLiteral("0")
                                                                                                          : c.captured(1);
            replacement = style.isEmpty() ? QStringLiteral("orvo_convert_text(%1, %2)").arg(value, length)
                                          : QStringLiteral("orvo_convert_text(%1, %2, %3)").arg(value, length, style);
        } else {
            // Any other type becomes a plain cast: "convert(int, x)" turns into "cast(x as int)".
            // A style has no place there and is dropped.
            replacement = QStringLiteral("cast(%1 as %2)").arg(value, sql.mid(args[0].first, args[0].second - args[0].first).trimmed());
        }
        edits.push_back({int(x.capturedStart()), close + 1 - int(x.capturedStart()), replacement});
    }
    // A convert's edit covers its whole call, the calls inside it included.
    std::vector<SqlEdit> kept;
    // After sorting, an outer convert comes before the edits found inside it. Those start below
    // reach and are dropped, because the value in the convert's replacement has already been
    // rewritten by the recursive call. Keeping them would apply old offsets to new text.
    std::sort(edits.begin(), edits.end(), [](const SqlEdit& a, const SqlEdit& b) { return a.Pos < b.Pos; });
    int reach = -1;
    for (const SqlEdit& e : edits) {
        if (e.Pos < reach)
            continue;
        kept.push_back(e);
        // Insertions do not move reach, since they cover no text.
        if (e.Len > 0)
            reach = e.Pos + e.Len;
    }
    return ApplySqlEdits(sql, std::move(kept));
}

} // namespace dbengine
