// The billing reports received, listed by customer account or by person;
// and the persons list flags a person who receives any as a billing
// recipient, and one with a CDR-export FTP destination as FTP.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include <gtest/gtest.h>

namespace {

class BillingReportRecipientsProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (40, 'Acme', 'AC400'), (41, 'Other', 'OT410')");
        Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName) values "
             "(60, 40, 'Ann', 'Lee'), (61, 40, 'Bob', 'Ng'), (62, 41, 'Cy', 'Abe')");
        // The test's own report types in place of the seeded ones.
        Exec("delete from dbo.CustReportType");
        Exec("insert into dbo.CustReportType (CustReportTypeID, Description) values (1, 'Invoice'), (2, 'Call Summary')");
        Exec("insert into dbo.BillingReportRecipient (ContactID, CustID, CustReportTypeID) values "
             "(60, 40, 1), (60, 40, 2), (62, 40, 1), (62, 41, 2)");
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // "person:report" per row, in the procedure's order.
    QString Rows(const QVariant& CustID, const QVariant& ContactID)
    {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spViewBillingReportsByCustOrContact @custID = :c, @contactID = :p"));
        q.Params()[0].SetValue(CustID);
        q.Params()[1].SetValue(ContactID);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.FieldByName(QStringLiteral("FullName")).AsString() + QLatin1Char(':')
                        + q.FieldByName(QStringLiteral("ReportDescription")).AsString() + QLatin1Char('@')
                        + q.FieldByName(QStringLiteral("AcctNo")).AsString();
        return rows.join(QLatin1Char(','));
    }
};

TEST_F(BillingReportRecipientsProcTest, ReportsAreListedByCustomerOrByPersonAndNothingForNeither)
{
    const struct {
        const char* Name;
        QVariant CustID, ContactID;
        const char* Expected;
    } cases[] = {
        {"a customer's recipients, by person then report", 40, QVariant(), "Abe, Cy:Invoice@AC400,Lee, Ann:Call Summary@AC400,Lee, Ann:Invoice@AC400"},
        {"a person's reports of every account", QVariant(), 62, "Abe, Cy:Invoice@AC400,Abe, Cy:Call Summary@OT410"},
        {"a customer without recipients", 99, QVariant(), ""},
        {"neither", QVariant(), QVariant(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.CustID, c.ContactID), QString::fromUtf8(c.Expected)) << c.Name;
}

TEST_F(BillingReportRecipientsProcTest, APersonReceivingABillingReportOrCdrsByFtpIsFlaggedInThePersonsList)
{
    Exec("insert into dbo.CdrToCustContactFTP (contactID, ftpAddress) values (61, 'ftp.example')");
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("exec dbo.spViewCustContacts @CustID = 40"));
    q.Open();
    QStringList flags;
    for (q.First(); !q.Eof(); q.Next())
        flags << QStringLiteral("%1:billing=%2,ftp=%3")
                     .arg(q.FieldByName(QStringLiteral("ContactID")).AsInteger())
                     .arg(q.FieldByName(QStringLiteral("BillingRecipient")).AsBoolean())
                     .arg(q.FieldByName(QStringLiteral("isFtp")).AsBoolean());
    EXPECT_EQ(flags.join(QLatin1Char(' ')), QStringLiteral("60:billing=1,ftp=0 61:billing=0,ftp=1"));
}

} // namespace
