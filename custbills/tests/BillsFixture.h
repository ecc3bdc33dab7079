#pragma once
// A fresh database with a customer of the 15 % VAT rate, stock items to
// price invoice lines from, the current billing run, and bills to list.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"

#include "platform/rtl/Currency.h"

#include <QString>

// Money from its text: Money("12.345").
inline rtl::Currency Money(const char* Text) { return rtl::StrToCurr(QString::fromLatin1(Text)); }

class BillsTest : public OrvoDbTest {
protected:
    static constexpr int CustID = 40;
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Exec("insert into dbo.Defaults (description, Value) values ('VATRate', '15')");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, VatExempt) values (40, 'Acme', 'AC400', 0), (41, 'Exempt', 'EX410', 1)");
        Exec("insert into dbo.Stock (stockID, description, Price, VAT) values "
             "(1, 'Handset', 99.99, 1), (2, 'SIM', 0.05, 1), (3, 'Cable', 10, 0), (4, 'Credit item', -99.99, 1)");
        Exec("insert into dbo.AccountCodeGroup (groupID, Description) values (5, 'Monthly')");
        Exec("insert into dbo.AccountCode (accID, groupId, description, shortDesc, billingDate, isCurrent) values "
             "(54, 5, 'May', 'May', '2026-05-31', 0), (56, 5, 'Jun', 'Jun', '2026-06-30', 1)");
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    QString Scalar(const QString& Sql)
    {
        auto q = Open(Sql);
        return q->IsEmpty() ? QString() : q->Fields(0).AsString();
    }
};
