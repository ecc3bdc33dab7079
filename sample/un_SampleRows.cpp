/*
 * Turns statements and rows into SQL with named markers and passes them to the connection with
 * their values. Values travel bound in order, while table and column names go into the text as
 * given. A row gathers its columns and values in two parallel lists, from which one insert is
 * built when it is run.
 */
#include "un_SampleRows.h"
#include "platform/data/Connection.h"

namespace orvosample {

QString NamedMarkers(const QString& Sql)
{
    QString out;
    out.reserve(Sql.size() + 16);
    int n = 0;
    for (QChar ch : Sql)
        out += ch == QLatin1Char('?') ? QStringLiteral(":p%1").arg(++n) : QString(ch);
    return out;
}

qint64 TSampleSql::ExecSQL(const QString& Sql, const QVariantList& Values) const
{
    return Db.ExecSQL(NamedMarkers(Sql), Values);
}

QVariant TSampleSql::ExecSQLScalar(const QString& Sql, const QVariantList& Values) const
{
    return Db.ExecSQLScalar(NamedMarkers(Sql), Values);
}

int TSampleSql::LastID(const char* Key, const char* Table) const
{
    return Db.ExecSQLScalar(QStringLiteral("select max(%1) from dbo.%2").arg(QLatin1String(Key), QLatin1String(Table))).toInt();
}

void TSampleRow::Set(const char* Column, const QVariant& Value)
{
    // Column and value are added together or not at all, so position i in one list belongs to
    // position i in the other.
    if (!Value.isValid())
        return;
    FColumns << QString::fromLatin1(Column);
    FValues << Value;
}

void TSampleRow::SetOptional(const char* Column, const QString& Value)
{
    Set(Column, Value.isEmpty() ? QVariant() : QVariant(Value));
}

void TSampleRow::SetID(const char* Column, int ID)
{
    Set(Column, ID > 0 ? QVariant(ID) : QVariant());
}

void TSampleRow::Run(db::Connection& Db, const char* Table) const
{
    QStringList marks;
    for (int i = 1; i <= FValues.size(); ++i)
        marks << QStringLiteral(":p%1").arg(i);
    Db.ExecSQL(QStringLiteral("insert into dbo.%1 (%2) values (%3)")
                   .arg(QLatin1String(Table), FColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               FValues);
}

int TSampleRow::Insert(db::Connection& Db, const char* Table, const char* Key) const
{
    Run(Db, Table);
    // The match is exact, case included. A key that was not set, or was left out as 0, is read
    // back from the table instead.
    const qsizetype at = FColumns.indexOf(QString::fromLatin1(Key));
    if (at >= 0)
        return FValues.at(at).toInt();
    return TSampleSql{Db}.LastID(Key, Table);
}

} // namespace orvosample
