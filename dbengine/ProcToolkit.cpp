/*
 * Gives procedures their common building blocks: parameter declarations, argument and ID list
 * parsing, search conditions, catalog lookups and size limits. Declarations made here are
 * registered with a procedure, and DeclaredType later reads them back so that a conversion error
 * names the right text type. A search view joins most of this: its parameters are registered once,
 * and each call builds the SQL and its values side by side before selecting. The two must grow in
 * the same order, since each ? takes the next value.
 */
#include "ProcToolkit.h"
#include "platform/data/Variants.h"
#include <climits>

namespace dbengine::proc {

namespace {

// The name is kept as given. DeclaredType compares with the @ in front, so parameters are to be
// declared with it.
Param Declared(const QString& name, db::FieldType type, int size = 0)
{
    Param p;
    p.Name = name;
    p.Type = type;
    p.Size = size;
    return p;
}

// Used for the wording of conversion errors only; the conversion itself is the same for both
// types.
QString SourceTypeName(db::FieldType type)
{
    return type == db::FieldType::String || type == db::FieldType::Memo ? QStringLiteral("varchar") : QStringLiteral("nvarchar");
}

// The declared type of one of the running procedure's parameters; text
// arguments of table functions count as nvarchar.
db::FieldType DeclaredType(ProcContext& c, const QString& name)
{
    const QString wanted = name.startsWith(QLatin1Char('@')) ? name : QLatin1Char('@') + name;
    // A context without a definition has an empty name; when no procedure or parameter is found,
    // the type falls back to nvarchar.
    if (const ProcedureDef* def = FindProcedure(c.ProcName()))
        for (const ProcParam& p : def->Params)
            if (p.Name.compare(wanted, Qt::CaseInsensitive) == 0)
                return p.Type;
    return db::FieldType::WideString;
}

ColumnTypes::value_type Typed(const QString& name, db::FieldType type) { return {name, type}; }

} // namespace

// ---- parameter declarations

Param Param::Opt(const QVariant& defaultValue) const
{
    // Works on a copy, so the calls can be chained, as in Int(name).Opt(0).Output(), and a
    // declaration kept elsewhere stays as it was.
    Param p = *this;
    p.HasDefault = true;
    p.Default = defaultValue;
    return p;
}

Param Param::Output() const
{
    Param p = *this;
    // The direction is both ways, so the procedure can also read the value the caller passed in.
    p.Direction = db::ParamDirection::InputOutput;
    return p;
}

Param Int(const QString& name) { return Declared(name, db::FieldType::Integer); }
Param BigInt(const QString& name) { return Declared(name, db::FieldType::LargeInt); }
Param Bit(const QString& name) { return Declared(name, db::FieldType::Boolean); }
Param Float(const QString& name) { return Declared(name, db::FieldType::Float); }
Param Money(const QString& name) { return Declared(name, db::FieldType::Currency); }
Param DateTime(const QString& name) { return Declared(name, db::FieldType::DateTime); }
Param Text(const QString& name, int size) { return Declared(name, db::FieldType::WideString, size); }
Param VarChar(const QString& name, int size) { return Declared(name, db::FieldType::String, size); }
Param Memo(const QString& name) { return Declared(name, db::FieldType::Memo); }

// ---- arguments

bool HasId(ProcContext& c, const QString& name) { return !c.IsNull(name) && c.ArgInt(name) != -1; }

// Null and -1 both mean no ID here, while 0 counts as one. PositiveIdOrNull is stricter and turns
// 0 and every negative number into null.
QVariant IdOrNull(ProcContext& c, const QString& name) { return HasId(c, name) ? QVariant(c.ArgInt(name)) : QVariant(); }

QVariant PositiveIdOrNull(ProcContext& c, const QString& name)
{
    return !c.IsNull(name) && c.ArgInt(name) > 0 ? QVariant(c.ArgInt(name)) : QVariant();
}

// Checks the form first and the range second, so that each failure gets its own number: " +12 "
// gives 12, "1.5" raises 245 and "3000000000" raises 248.
int TextToInt(const QString& text, db::FieldType sourceType)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;   // as the server converts '' to int
    qsizetype i = t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-') ? 1 : 0;
    // A sign with nothing after it is refused here, because no digit follows it.
    bool digits = i < t.size();
    for (qsizetype k = i; k < t.size() && digits; ++k)
        digits = t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9');
    if (!digits)
        RaiseSqlError(245, QStringLiteral("Conversion failed when converting the %1 value '%2' to data type int.")
                               .arg(SourceTypeName(sourceType), t),
                      db::ErrorKind::Conversion);
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    // The text is known to be digits by now, so a failed conversion means more than 64 bits. It is
    // reported as the same overflow as a value past the int range.
    if (!ok || value < INT_MIN || value > INT_MAX)
        RaiseSqlError(248, QStringLiteral("The conversion of the %1 value '%2' overflowed an int column.")
                               .arg(SourceTypeName(sourceType), t),
                      db::ErrorKind::Conversion);
    return int(value);
}

// Blank text means no value here, where TextToInt alone would turn it into 0. Other text must be a
// valid int or the call raises an error.
std::optional<int> IntFromTextArg(ProcContext& c, const QString& name)
{
    const QString text = c.ArgStr(name);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return TextToInt(text, DeclaredType(c, name));
}

// ---- ID lists

QVariantList ParseIdList(const QString& text, db::FieldType sourceType)
{
    QVariantList ids;
    // Empty parts are skipped, so "3,,5," gives 3 and 5. Without this they would become 0, as
    // TextToInt reads blank text. Order and duplicates are kept, and one bad part fails the whole
    // list.
    for (const QString& part : text.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            ids << TextToInt(part, sourceType);
    return ids;
}

QVariantList IdListArg(ProcContext& c, const QString& name) { return ParseIdList(c.ArgStr(name), DeclaredType(c, name)); }

// Makes the inside of an IN list: 3 gives "?, ?, ?" and 0 gives empty text. The caller adds as
// many values, in the same place in its list.
QString Placeholders(qsizetype count)
{
    QString s;
    for (qsizetype i = 0; i < count; ++i)
        s += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return s;
}

// ---- LIKE patterns

QString LikePattern(const QString& text)
{
    const QString t = text.trimmed();
    // "abc" becomes "%abc%", but "abc%" is left alone, so a user who writes a % decides where the
    // match is open. Blank text becomes "%%", which matches any text that is not null.
    return t.contains(QLatin1Char('%')) ? t : QLatin1Char('%') + t + QLatin1Char('%');
}

// ---- rows that must exist

void RequireRow(ProcContext& c, const QString& sql, const QVariantList& values, const QString& message)
{
    // The query is placed inside exists (...), so it must be a single select with no closing
    // semicolon. Its values fill its own ? marks.
    const QVariant found = c.Scalar(QStringLiteral("select case when exists (%1) then 1 else 0 end").arg(sql), values);
    if (found.toInt() == 0)
        c.RaiseError(message);
}

// ---- the search-column block

Param SearchColumnParam(int size) { return Text(QStringLiteral("@SearchColumn"), size).Opt(QString()); }
Param SearchTextParam(int size) { return Text(QStringLiteral("@SearchText"), size).Opt(QString()); }

// Adds at most one condition, and the SQL must already have a where clause for its "and" to
// follow. The text is bound as it came: no % is added, so the caller sends the pattern.
void AddSearch(ProcContext& c, const SearchColumns& columns, QString& sql, QVariantList& values, const QString& defaultColumn)
{
    const QString text = c.ArgStr(QStringLiteral("@SearchText"));
    QString column = c.ArgStr(QStringLiteral("@SearchColumn")).trimmed();
    // Text without a column searches the default column. With no column from either source there
    // is no condition, and all rows stay.
    if (column.isEmpty() && !text.isEmpty())
        column = defaultColumn;
    if (column.isEmpty())
        return;
    sql += QStringLiteral(" and ") + columns.Column(column) + QStringLiteral(" like ?");
    values << text;
}

void RegisterSearchView(SearchView view)
{
    // The parameters and the name are taken before the view is moved away below. The two search
    // parameters come first, then the view's own.
    std::vector<ProcParam> params{SearchColumnParam(view.ColumnSize), SearchTextParam(view.TextSize)};
    params.insert(params.end(), view.Extra.begin(), view.Extra.end());
    const QString name = view.Name;
    // The registered procedure outlives this call, so it shares ownership of the view. The view is
    // const because every call reads the same one.
    auto shared = std::make_shared<const SearchView>(std::move(view));
    RegisterProcedure(name, std::move(params), [shared](ProcContext& c) {
        QString sql = shared->Select;
        QVariantList values;
        AddSearch(c, shared->Columns, sql, values, shared->DefaultColumn);
        // The filter runs after the search so that its values follow the search text, and before
        // the order by, which must close the statement.
        if (shared->Filter)
            shared->Filter(c, sql, values);
        if (!shared->OrderBy.isEmpty())
            sql += QLatin1Char(' ') + shared->OrderBy;
        c.Select(sql, values, shared->Types);
    });
}

// The table and column names go straight into the SQL, so they must be fixed names from the
// program and not input. The "where 1 = 1" is there for the "and" that AddSearch appends.
void RegisterIdDescriptionView(const QString& name, const QString& table, const QString& idColumn)
{
    RegisterSearchView({.Name = name,
                        .Select = QStringLiteral("select %1, description from dbo.%2 where 1 = 1").arg(idColumn, table),
                        .Columns = {{idColumn, idColumn}, {QStringLiteral("description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description")});
}

// ---- result columns

ColumnTypes::value_type IntColumn(const QString& name) { return Typed(name, db::FieldType::Integer); }
ColumnTypes::value_type TextColumn(const QString& name) { return Typed(name, db::FieldType::WideString); }
ColumnTypes::value_type BitColumn(const QString& name) { return Typed(name, db::FieldType::Boolean); }
ColumnTypes::value_type FloatColumn(const QString& name) { return Typed(name, db::FieldType::Float); }
ColumnTypes::value_type DateColumn(const QString& name) { return Typed(name, db::FieldType::DateTime); }

db::ColumnDesc ResultColumn(const QString& name, db::FieldType type, int size)
{
    db::ColumnDesc d;
    d.Name = name;
    d.Type = type;
    d.Size = size;
    return d;
}

// ---- tables and columns that data rows name

QString CatalogTable(ProcContext& c, const QString& name)
{
    // The trimmed name is kept for the error message, while bare loses the dbo prefix and the
    // brackets: "[dbo].[Orders]" is looked up as Orders.
    const QString written = name.trimmed();
    QString bare = written;
    if (bare.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive) || bare.startsWith(QLatin1String("[dbo]."), Qt::CaseInsensitive))
        bare = bare.mid(bare.indexOf(QLatin1Char('.')) + 1);
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    // The name is bound as a value, not placed in the SQL. An empty name skips the query and ends
    // in the same error as an unknown table.
    const QVariant found = bare.isEmpty() ? QVariant()
        : c.Scalar(QStringLiteral("select name from dbo.sqlite_master where type = 'table' and name = ? collate nocase"), {bare});
    if (db::VarIsNull(found))
        RaiseSqlError(208, QStringLiteral("Invalid object name '%1'.").arg(written), db::ErrorKind::ObjectNotFound);
    // Returns the catalog's own spelling, whatever letter case the caller used.
    return found.toString();
}

QStringList CatalogColumns(ProcContext& c, const QString& table)
{
    QStringList columns;
    const db::RowStore rows = c.Query(QStringLiteral("select name from pragma_table_info(?, 'dbo')"), {table});
    for (int r = 0; r < rows.RowCount(); ++r)
        columns << rows.Value(r, 0).toString();
    return columns;
}

// Returns the spelling from the list, not the one asked for, so the result can go through
// QuotedName into SQL. An empty string means there is no such column.
QString FindColumn(const QStringList& columns, const QString& name)
{
    const QString wanted = name.trimmed();
    for (const QString& column : columns)
        if (column.compare(wanted, Qt::CaseInsensitive) == 0)
            return column;
    return {};
}

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
QString QuotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// ---- documents that arrive as text

void DocumentBound::CheckSize(ProcContext& c, const QString& text) const
{
    // The size counts UTF-16 units, so an emoji counts as two. A text of exactly MaxChars passes.
    if (text.size() > MaxChars)
        c.RaiseError(QStringLiteral("%1 may hold at most %2 characters.").arg(Name).arg(MaxChars));
}

void DocumentBound::CheckItems(ProcContext& c, qsizetype count) const
{
    // The caller counts the items and passes the number; exactly MaxItems is still allowed.
    if (count > MaxItems)
        c.RaiseError(QStringLiteral("%1 may hold at most %2 items.").arg(Name).arg(MaxItems));
}

} // namespace dbengine::proc
