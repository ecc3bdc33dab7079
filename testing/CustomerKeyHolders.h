#pragma once
// The places of a database that still hold a customer's ID: every column of
// every table whose name ends in CustID (the customer statuses' lookup key and
// the customer's own row left out), as "Table.Column" for each one with a row.
//
//   EXPECT_EQ(orvotest::CustomerKeyHolders(Db(), duplicateID), QStringList());
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <QStringList>
#include <memory>

namespace orvotest {

inline QStringList CustomerKeyHolders(db::Connection& Db, int CustID)
{
    db::Query columns(&Db);
    columns.SetSQL(QStringLiteral("select m.name as T, p.name as C from dbo.sqlite_master m join pragma_table_info(m.name, 'dbo') p "
                                  "where m.type = 'table' and lower(p.name) like '%custid' and lower(p.name) <> 'statuscustid' "
                                  "and lower(m.name) <> 'customer' order by m.name, p.name"));
    columns.Open();
    QStringList holders;
    for (columns.First(); !columns.Eof(); columns.Next()) {
        const QString table = columns.FieldByName(QStringLiteral("T")).AsString();
        const QString column = columns.FieldByName(QStringLiteral("C")).AsString();
        if (Db.ExecSQLScalar(QStringLiteral("select count(*) from dbo.%1 where %2 = %3").arg(table, column).arg(CustID)).toInt() > 0)
            holders << table + QLatin1Char('.') + column;
    }
    return holders;
}

} // namespace orvotest
