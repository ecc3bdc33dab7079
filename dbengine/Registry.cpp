/*
 * Keeps one process-wide store of procedures, functions and set-up scripts, and turns T-SQL table
 * definitions into what SQLite accepts. Registrations and look-ups meet in Registry::Instance()
 * under its mutex; procedure and function names are first reduced to their last part in lower
 * case, so "[dbo].[spX]" and "spx" find the same entry. Registering a script does not run it: a
 * session copies the scripts when it opens and sends the schema text through PrepareDdl, which
 * splits, rewrites and rejoins it with column checks added. The server clock has a mutex of its
 * own.
 */
#include "EngineInternal.h"
#include "EmbeddedDriver.h"
#include "platform/data/Variants.h"
#include <QCryptographicHash>

namespace dbengine {

Registry& Registry::Instance()
{
    // Built on first use, so a registration made while another file's statics are being
    // initialised already finds it; C++ makes that first use thread-safe.
    static Registry r;
    return r;
}

void RaiseSqlError(int number, const QString& message, db::ErrorKind kind, int severity, int state,
                   const QString& objectName)
{
    db::ErrorItem it;
    it.Code = number;
    it.Kind = kind;
    it.Level = severity;
    it.State = state;
    it.Message = message;
    it.ObjectName = objectName;
    // Does not return: callers such as SearchColumns::Column end on this call without a return
    // value of their own. The second argument, the statement text, stays empty here.
    throw db::EDatabaseError(std::vector<db::ErrorItem>{it}, QString());
}

// Splits at the dots outside brackets and drops the brackets: "[a.b].c" gives "a.b" and "c".
// Blanks around a part are trimmed.
static QStringList SplitQualified(QStringView name)
{
    QStringList parts;
    QString cur;
    bool inBracket = false;
    for (QChar c : name) {
        if (c == QLatin1Char('[')) inBracket = true;
        else if (c == QLatin1Char(']')) inBracket = false;
        else if (c == QLatin1Char('.') && !inBracket) { parts << cur.trimmed(); cur.clear(); }
        else cur += c;
    }
    // Appended even when empty, so the list has at least one part, also for an empty name.
    parts << cur.trimmed();
    return parts;
}

// The last part of a qualified name, brackets removed: "[dbo].[spX]" gives "spX".
static QString LastPart(QStringView name)
{
    // Moves past each dot outside brackets; what follows the last one is the result. For
    // "dbo.[a.b]" it ends at 4, which leaves "[a.b]" and then "a.b".
    qsizetype start = 0;
    bool inBracket = false, brackets = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == QLatin1Char('[')) { inBracket = true; brackets = true; }
        else if (c == QLatin1Char(']')) { inBracket = false; brackets = true; }
        else if (c == QLatin1Char('.') && !inBracket) start = i + 1;
    }
    QString last = name.mid(start).toString();
    if (brackets) {
        last.remove(QLatin1Char('['));
        last.remove(QLatin1Char(']'));
    }
    return std::move(last).trimmed();
}

QString CanonicalName(QStringView name)
{
    // Runs for every procedure looked up: the last part alone, without building the others.
    return LastPart(name).toLower();
}

QString DisplayName(QStringView name)
{
    // Keeps the case and the schema for error messages: "[dbo].[spX]" reads "dbo.spX".
    return SplitQualified(name).join(QLatin1Char('.'));
}

// ---- procedures and functions

ProcParam In(const QString& name, db::FieldType type, int size)
{
    return ProcParam{name, type, db::ParamDirection::Input, size, false, {}};
}
ProcParam InOpt(const QString& name, db::FieldType type, const QVariant& defaultValue, int size)
{
    return ProcParam{name, type, db::ParamDirection::Input, size, true, defaultValue};
}
ProcParam Out(const QString& name, db::FieldType type, int size)
{
    // An omitted argument is NULL and raises nothing, but the direction is InputOutput, so a value
    // the caller does pass is read. InOut differs only in being required.
    return ProcParam{name, type, db::ParamDirection::InputOutput, size, true, {}};
}
ProcParam InOut(const QString& name, db::FieldType type, int size)
{
    return ProcParam{name, type, db::ParamDirection::InputOutput, size, false, {}};
}

void RegisterProcedure(ProcedureDef def)
{
    // CallProcedure cuts the first character off a declared name before it compares, so the '@'
    // must be there.
    for (ProcParam& p : def.Params)
        if (!p.Name.startsWith(QLatin1Char('@')))
            p.Name.prepend(QLatin1Char('@'));
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    // Taken from the full name, before the next line strips the brackets: "[a.b]" gives the key
    // "a.b", while the stripped text a.b would be split again and give "b".
    const QString key = CanonicalName(def.Name);
    def.Name = LastPart(def.Name);
    auto& slot = r.Procedures[key];
    // A session's cache or a running call may still hold the raw pointer to the old definition, so
    // it is set aside here instead of being freed.
    if (slot)
        r.Replaced.push_back(std::move(slot));
    slot = std::make_shared<ProcedureDef>(std::move(def));
    // Tells the sessions to drop their cached pointers. It comes after the new definition is in
    // place, and its release order pairs with the acquire in SqliteSession::Procedure, so whoever
    // sees the new number also finds the new definition.
    r.ProcedureGeneration.fetch_add(1, std::memory_order_release);
}

void RegisterProcedure(const QString& name, std::vector<ProcParam> params, ProcBody body)
{
    RegisterProcedure(ProcedureDef{name, std::move(params), std::move(body)});
}

const ProcedureDef* FindProcedure(const QString& name)
{
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    const auto it = r.Procedures.constFind(CanonicalName(name));
    // Definitions are never freed (replaced ones are kept), so the pointer stays valid.
    return it == r.Procedures.constEnd() ? nullptr : it.value().get();
}

QStringList ProcedureNames()
{
    QStringList names;
    {
        auto& r = Registry::Instance();
        std::lock_guard lock(r.Mutex);
        for (const auto& def : r.Procedures)
            names << def->Name;
    }
    // Sorted after the lock is released, on the copied names; these are the spellings given at
    // registration, without schema or brackets.
    names.sort(Qt::CaseInsensitive);
    return names;
}

void RegisterScalarFunction(const QString& name, int argCount, ScalarBody body)
{
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    const QString key = CanonicalName(name);
    // Replaces an earlier function of the same name. A holder of the old shared pointer keeps that
    // definition alive until it lets go.
    r.Scalars.insert(key, std::make_shared<ScalarFunctionDef>(ScalarFunctionDef{key, argCount, std::move(body)}));
}

void RegisterTableFunction(const QString& name, TableBody body)
{
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    const QString key = CanonicalName(name);
    r.Tables.insert(key, std::make_shared<TableFunctionDef>(TableFunctionDef{key, std::move(body)}));
}

// Hands out a shared pointer, so a body that is running survives a replacement meanwhile; null
// when no function has the name.
std::shared_ptr<TableFunctionDef> FindTableFunction(const QString& name)
{
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    return r.Tables.value(CanonicalName(name));
}

// ---- schema and seed

bool BeginModule(const QString& module)
{
    // The search and the insertion share one lock, so of two threads that begin the same module
    // just one gets true. Names match without regard to case.
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    for (const QString& m : r.Modules)
        if (m.compare(module, Qt::CaseInsensitive) == 0)
            return false;
    r.Modules.push_back(module);
    return true;
}

void RegisterSchemaScript(const QString& module, const QString& name, const QString& sql)
{
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    // Registration order is the order in which a session runs the scripts, so a table must be
    // registered before a script that needs it.
    r.Schema.push_back({module, name, sql});
}

void RegisterSeedScript(const QString& module, const QString& name, const QString& sql)
{
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    r.Seed.push_back({module, name, sql});
}

void RegisterFixedRowsScript(const QString& module, const QString& name, const QString& sql)
{
    auto& r = Registry::Instance();
    std::lock_guard lock(r.Mutex);
    r.FixedRows.push_back({module, name, sql});
    // The digest covers the whole list and is worked out again at each registration. A session
    // compares it with the one stored in the database to see whether the fixed rows must be
    // written again; it stays empty while no such script is registered.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The zero byte after each part keeps the borders: without it "ab" + "c" and "a" + "bc" would
    // hash alike. The order of the scripts counts as well.
    for (const ScriptDef& s : r.FixedRows)
        for (const QString* part : {&s.Module, &s.Name, &s.Sql})
            hash.addData(part->toUtf8().append('\0'));
    r.FixedRowsDigest = QString::fromLatin1(hash.result().toHex());
}

// Cuts a script at its semicolons, leaving out "--" comments and empty statements. Text in quotes
// or brackets is copied whole, so a semicolon or "--" inside it does not count.
static QStringList SplitStatements(const QString& sql)
{
    QStringList out;
    QString cur;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            cur += c;
            // A doubled quote inside a literal ends the run and starts the next one at once, so
            // 'it''s; ok' stays in one piece.
            for (++i; i < n; ++i) {
                cur += sql[i];
                if (sql[i] == close)
                    break;
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            // Stands in for the comment and its line end, so that the words before and after it do
            // not run together.
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char(';')) {
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

namespace {

QString Unquoted(QString name)
{
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (name.size() >= 2 && ((name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']'))
                             || (name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"'))))
        name = name.mid(1, name.size() - 2);
    return name;
}

// The check that keeps a column's values within what its declared type holds,
// as the server refuses them: text longer than its length, money out of range,
// a date that does not exist or lies outside the datetime range; empty for
// other types and for kinds not asked for. A text check names its table and its column as
// created: a rename changes the column only where the check reads it, and the
// failing check reads its name from there (CheckedColumnNow).
QString ColumnCheck(const QString& table, const QString& definition, int checks)
{
    static const QRegularExpression column(
        QStringLiteral(R"(^\s*(\[[^\]]+\]|"[^"]+"|\w+)\s+(\w+)\s*(?:\(\s*(-?\d+|max)\s*(?:,\s*(\d+)\s*)?\))?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textTypes(QStringLiteral("^n?(?:var)?char$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = column.match(definition);
    if (!m.hasMatch())
        return {};
    const QString name = Unquoted(m.captured(1));
    // A table constraint would pass for a column: in "primary key (ID)" the pattern reads a column
    // "primary" of type "key". These first words sort them out.
    static const QStringList notColumns = {QStringLiteral("constraint"), QStringLiteral("primary"), QStringLiteral("unique"),
                                           QStringLiteral("check"), QStringLiteral("foreign")};
    if (notColumns.contains(name, Qt::CaseInsensitive))
        return {};
    const QString type = m.captured(2).toLower();
    const QString col = QLatin1Char('"') + name + QLatin1Char('"');
    if (type == QLatin1String("datetime"))
        return checks & DateChecks ? QStringLiteral("CHECK (%1 IS NULL OR orvo_datetime_ok(%1))").arg(col) : QString();
    static const QRegularExpression rowid(QStringLiteral(R"(^\s*\S+\s+integer\s+primary\s+key\b)"), QRegularExpression::CaseInsensitiveOption);
    if (const NumericType number = NumericTypeFromDecl(type, m.captured(3), m.captured(4)); number.Kind != NumberKind::None) {
        // A rowid is a whole number already; its writes are converted all the same.
        if (!(checks & NumericChecks) || rowid.match(definition).hasMatch())
            return {};
        return NumericColumnCheck(col, number);
    }
    if (!(checks & TextAndMoneyChecks))
        return {};
    // The cheap length comparison stands before the OR, so SQLite calls orvo_too_long just for a
    // text that may not fit. For varchar(50) the test reads length("Name") <= 50.
    if (textTypes.match(type).hasMatch()) {
        // "max" and a missing length both convert to 0, and PrepareDdl writes max as -1; none of
        // the three limits the text, so no check is made.
        const int length = m.captured(3).toInt();
        if (length <= 0)
            return {};
        // The N types count UTF-16 units: a text of no more bytes than that fits without the count.
        return QStringLiteral("CHECK (%1 IS NULL OR %5 <= %2 OR orvo_too_long('%3', '%4', %1, %2))")
            .arg(col).arg(length).arg(table, name, type.startsWith(QLatin1Char('n')) ? TextBytesPrefilter(col) : QStringLiteral("length(%1)").arg(col));
    }
    // The bounds are those of a signed 64-bit count of ten-thousandths: 9223372036854775807 /
    // 10000 is 922337203685477.5807. For smallmoney the count has 32 bits: 2147483647 / 10000 is
    // 214748.3647.
    if (type == QLatin1String("money"))
        return QStringLiteral("CHECK (%1 IS NULL OR %1 BETWEEN -922337203685477.5808 AND 922337203685477.5807 OR orvo_bad_money(%1))")
            .arg(col);
    if (type == QLatin1String("smallmoney"))
        return QStringLiteral("CHECK (%1 IS NULL OR %1 BETWEEN -214748.3648 AND 214748.3647 OR orvo_bad_money(%1))").arg(col);
    return {};
}

} // namespace

// Adds the checks to a CREATE TABLE or to an ALTER TABLE ... ADD; any other statement comes back
// as it was. In a new table they go behind the last entry as table constraints, in an added column
// right behind its definition.
QString WithColumnChecks(const QString& st, int checks)
{
    static const QRegularExpression create(
        QStringLiteral(R"(^\s*create\s+table\s+(?:if\s+not\s+exists\s+)?(?:\[?dbo\]?\.)?(\[[^\]]+\]|"[^"]+"|\w+)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression addColumn(
        QStringLiteral(R"(^\s*alter\s+table\s+(?:\[?dbo\]?\.)?(\[[^\]]+\]|"[^"]+"|\w+)\s+add\s+(?:column\s+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto a = addColumn.match(st); a.hasMatch()) {
        const QString check = ColumnCheck(Unquoted(a.captured(1)), st.mid(a.capturedEnd()), checks);
        return check.isEmpty() ? st : st + QLatin1Char(' ') + check;
    }
    const auto m = create.match(st);
    if (!m.hasMatch())
        return st;
    const QString table = Unquoted(m.captured(1));
    // The column list: split at its top-level commas, up to its closing parenthesis.
    QStringList added;
    // The match has consumed the opening parenthesis, so the scan starts at depth 1 and ends when
    // the closing one brings it to 0.
    int depth = 1;
    int start = int(m.capturedEnd());
    int i = start;
    for (; i < st.size() && depth > 0; ++i) {
        const QChar c = st[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            // Stops on the closing character, which the outer loop then steps over. A quote that
            // never closes runs to the end and leaves depth above 0.
            for (++i; i < st.size() && st[i] != close; ++i) {
            }
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') || (c == QLatin1Char(',') && depth == 1)) {
            // In "Price decimal(10,2), Name ..." the inner comma is at depth 2 and is passed over,
            // and the inner parenthesis only lowers the depth. The outer parenthesis falls through
            // and ends the last definition just as a comma does.
            if (c == QLatin1Char(')') && --depth > 0)
                continue;
            const QString check = ColumnCheck(table, st.mid(start, i - start), checks);
            if (!check.isEmpty())
                added << check;
            start = i + 1;
        }
    }
    // Unbalanced text goes on unchanged, so that SQLite reports the syntax error.
    if (depth != 0 || added.isEmpty())
        return st;
    // The loop advanced once more after the closing parenthesis, hence the step back. What follows
    // it, such as WITHOUT ROWID, is kept.
    const int close = i - 1;
    return st.left(close) + QLatin1String(", ") + added.join(QLatin1String(", ")) + st.mid(close);
}

QString WithDateCollation(const QString& createTable)
{
    // The look-ahead reads on to the next comma, so a column that already names a collation is
    // left alone.
    static const QRegularExpression dateType(QStringLiteral(R"(\bdatetime\b(?![^,]*?\bcollate\b))"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString st = createTable;
    return st.replace(dateType, QStringLiteral("DATETIME COLLATE ") + QLatin1String(DateCollationName));
}

// Gives the bare table name of a CREATE TABLE or ALTER TABLE and an empty string for other
// statements; PrepareDdl uses it to recognise an ALTER TABLE.
QString DdlTable(const QString& sql)
{
    static const QRegularExpression ddl(
        QStringLiteral(R"(^\s*(?:create\s+table\s+(?:if\s+not\s+exists\s+)?|alter\s+table\s+)(?:\[?dbo\]?\.)?(\[[^\]]+\]|"[^"]+"|\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = ddl.match(sql);
    return m.hasMatch() && !m.captured(1).startsWith(QLatin1Char('#')) ? Unquoted(m.captured(1)) : QString();
}

QString PrepareDdl(const QString& sql)
{
    static const QRegularExpression table(
        QStringLiteral(R"(^\s*create\s+table\s+(if\s+not\s+exists\s+)?(?!\[?dbo\]?\.)(?!temp\.))"),
        QRegularExpression::CaseInsensitiveOption);
    // SQLite wants the schema on the index, not on its table: "create index IX on dbo.Thing (A)"
    // becomes "CREATE INDEX dbo.IX ON Thing (A)".
    static const QRegularExpression index(
        QStringLiteral(R"(^\s*create\s+(unique\s+)?index\s+(if\s+not\s+exists\s+)?(?:\[?dbo\]?\.)?(\[?\w+\]?)\s+on\s+(?:\[?dbo\]?\.)?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression viewOrTrigger(
        QStringLiteral(R"(^\s*create\s+(view|trigger)\s+(if\s+not\s+exists\s+)?(?:\[?dbo\]?\.)?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression schemaPrefix(QStringLiteral(R"(\[?\bdbo\]?\.)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textType(
        QStringLiteral(R"(\b(n?varchar|n?char|n?text|uniqueidentifier)\b(\s*\(\s*(?:\d+|max)\s*\))?(?![^,]*?\bcollate\b))"),
        QRegularExpression::CaseInsensitiveOption);

    // SQLite takes no MAX length; -1 is how the server reports it, and TypeFromDecl reads it back.
    static const QRegularExpression maxLength(QStringLiteral(R"(\b(n?varchar|varbinary)\s*\(\s*max\s*\))"),
                                              QRegularExpression::CaseInsensitiveOption);

    QStringList out;
    for (QString st : SplitStatements(sql)) {
        if (table.match(st).hasMatch()) {
            st.replace(table, QStringLiteral("CREATE TABLE \\1dbo."));
            // Must run before the max rewrite below: this pattern knows only digits or max in the
            // parentheses, so after "nvarchar(-1)" it would put COLLATE between the type and its
            // length.
            st.replace(textType, QStringLiteral("\\1\\2 COLLATE ") + QLatin1String(CollationName));
            st.replace(maxLength, QStringLiteral("\\1(-1)"));
            st = WithDateCollation(st);
        } else if (const auto m = index.match(st); m.hasMatch()) {
            st = QStringLiteral("CREATE %1INDEX %2dbo.%3 ON ").arg(m.captured(1), m.captured(2), m.captured(3))
                + st.mid(m.capturedEnd());
        } else if (const auto v = viewOrTrigger.match(st); v.hasMatch()) {
            // Objects inside dbo name their tables without the schema.
            QString body = st.mid(v.capturedEnd());
            body.replace(schemaPrefix, QString());
            st = QStringLiteral("CREATE %1 %2dbo.").arg(v.captured(1), v.captured(2)) + body;
        } else if (st.contains(QLatin1String("create table"), Qt::CaseInsensitive)) {
            // A text such as "create table dbo.Thing (...)" already names its schema and comes
            // here: its types are rewritten the same way, its name is not.
            st.replace(textType, QStringLiteral("\\1\\2 COLLATE ") + QLatin1String(CollationName));
            st.replace(maxLength, QStringLiteral("\\1(-1)"));
            st = WithDateCollation(st);
        } else if (!DdlTable(st).isEmpty()) {
            st = WithDateCollation(st);
        }
        // Runs last, on the rewritten definitions, so ColumnCheck reads the -1 that stands for
        // max.
        out << WithColumnChecks(st);
    }
    // A trigger's body was cut at its inner semicolons as well; joining with the same character
    // makes it one statement again.
    return out.join(QLatin1String(";\n"));
}

// ---- clock

static std::mutex& ClockMutex() { static std::mutex m; return m; }
static std::function<rtl::TDateTime()>& Clock() { static std::function<rtl::TDateTime()> c; return c; }

// An empty function brings the real clock back, as ServerNow then falls through to rtl::Now().
void SetServerClock(std::function<rtl::TDateTime()> clock)
{
    std::lock_guard lock(ClockMutex());
    Clock() = std::move(clock);
}

rtl::TDateTime ServerNow()
{
    // Copied under the lock and called outside it, so that a clock function may take its time, or
    // set another clock, without blocking on the mutex.
    std::function<rtl::TDateTime()> c;
    {
        std::lock_guard lock(ClockMutex());
        c = Clock();
    }
    return c ? c() : rtl::Now();
}

// ---- search columns

SearchColumns::SearchColumns(std::initializer_list<std::pair<QString, QString>> nameToColumn)
    : FMap(nameToColumn)
{
}

bool SearchColumns::Has(const QString& name) const
{
    for (const auto& p : FMap)
        if (p.first.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Turns the name a client sent into the column the procedure declared for it. The result comes
// from the map, so the client's own text goes into the error message but not into SQL. Blanks and
// case are ignored, and the first match wins.
QString SearchColumns::Column(const QString& name) const
{
    const QString n = name.trimmed();
    for (const auto& p : FMap)
        if (p.first.compare(n, Qt::CaseInsensitive) == 0)
            return p.second;
    RaiseSqlError(207, QStringLiteral("Invalid column name '%1'.").arg(name), db::ErrorKind::ObjectNotFound);
}

} // namespace dbengine
