#pragma once
// Rows written straight into the back-office database, where no procedure
// makes them: an insert of the columns given a value (the rest keep their
// defaults), and statements written with "?" markers, bound in order.
//
//   orvosample::TSampleRow row;
//   row.Set("LastName", "Lee");
//   row.SetOptional("FirstName", first);        // empty: left out (null)
//   const int id = row.Insert(Db, "CustContact", "contactID");
//   orvosample::TSampleSql{Db}.ExecSQL("update dbo.Line set Note = ? where LineID = ?", {note, id});
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {
class Connection;
}

namespace orvosample {

// The connection binds named markers: each "?" becomes :p1, :p2, ...
QString NamedMarkers(const QString& Sql);

struct TSampleSql {
    db::Connection& Db;
    qint64 ExecSQL(const QString& Sql, const QVariantList& Values = {}) const;
    QVariant ExecSQLScalar(const QString& Sql, const QVariantList& Values = {}) const;
    // The largest Key of the table: the row an insert just made.
    int LastID(const char* Key, const char* Table) const;
};

class TSampleRow {
public:
    // An invalid value is left out.
    void Set(const char* Column, const QVariant& Value);
    // Empty text is left out (null).
    void SetOptional(const char* Column, const QString& Value);
    // 0 or less is left out (the next free ID, or null).
    void SetID(const char* Column, int ID);
    void Run(db::Connection& Db, const char* Table) const;
    // Runs the insert; the new row's Key (the given one when it was set).
    int Insert(db::Connection& Db, const char* Table, const char* Key) const;

private:
    QStringList FColumns;
    QVariantList FValues;
};

} // namespace orvosample
