// The billing reports received, listed by customer account or by person;
// a subscription written once however often it is selected and removed when
// not selected, or by its row; and the persons list flags a person who
// receives any as a billing recipient, and one with a CDR-export FTP
// destination as FTP.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include <gtest/gtest.h>

namespace {

// The rows are chosen so that a person's own account and the account of a report can differ:
// person 62 belongs to customer 41 but also receives an invoice of customer 40. Rows reads through
// the listing procedure, while Stored reads the table itself, so that what a procedure wrote is
// checked without relying on another procedure.
class BillingReportRecipientsProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Customers come first, then their contacts and the service, then the recipients that
        // refer to them.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (40, 'Acme', 'AC400'), (41, 'Other', 'OT410')");
        // Bob has no address and starts without any report, which leaves him free for the tests
        // that add subscriptions. Cy is the inactive one.
        Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, EMailAddr, Active) values "
             "(60, 40, 'Ann', 'Lee', 'ann@acme.test', 1), (61, 40, 'Bob', 'Ng', null, 1), (62, 41, 'Cy', 'Abe', 'cy@other.test', 0)");
        Exec("insert into dbo.Service (serviceID, Description) values (30, 'Voice')");
        // Reports 1 Invoice and 2 Itemised Bill, formats 1 pdf and 3 csv, of the seeded catalogue.
        Exec("insert into dbo.BillingReportRecipient (ContactID, CustID, OutServiceID, CustReportTypeID, ReportFormatID) values "
             "(60, 40, null, 1, 1), (60, 40, 30, 2, 3), (62, 40, null, 1, 1), (62, 41, 30, 2, 1)");
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // "person:report/format/service@account" per row, in the procedure's order.
    QString Rows(const QVariant& CustID, const QVariant& ContactID)
    {
        db::Query q(&Db());
        // Both arguments are bound in the order they stand in the statement: :c is parameter 0 and
        // :p is parameter 1. An empty QVariant means that the list is not asked for by that side.
        q.SetSQL(QStringLiteral("exec dbo.spViewBillingReportsByCustOrContact @custID = :c, @contactID = :p"));
        q.Params()[0].SetValue(CustID);
        q.Params()[1].SetValue(ContactID);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.FieldByName(QStringLiteral("FullName")).AsString() + QLatin1Char(':')
                        + q.FieldByName(QStringLiteral("ReportType")).AsString() + QLatin1Char('/')
                        + q.FieldByName(QStringLiteral("Format")).AsString() + QLatin1Char('/')
                        + q.FieldByName(QStringLiteral("OutService")).AsString() + QLatin1Char('@')
                        + q.FieldByName(QStringLiteral("AcctNo")).AsString();
        return rows.join(QLatin1Char(','));
    }
    // "contact,cust,service,report,format" per stored row, by row ID.
    QString Stored()
    {
        db::Query q(&Db());
        // In SQL, joining NULL to a text gives NULL, so without ifnull a subscription for all
        // services would lose its whole line. Sorting by row ID puts new subscriptions at the end,
        // which lets the tests append to Loaded.
        q.SetSQL(QStringLiteral("select ContactID || ',' || CustID || ',' || ifnull(OutServiceID, 'null') || ',' || CustReportTypeID "
                                "|| ',' || ReportFormatID as r from dbo.BillingReportRecipient order by BillingReportRecipientID"));
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.FieldByName(QStringLiteral("r")).AsString();
        return rows.join(QLatin1Char(' '));
    }
    // Saves or removes one subscription through the procedure, depending on Selected. A refusal
    // leaves here as an exception, which the test of invalid input relies on.
    void Update(const QVariant& ContactID, const QVariant& CustID, const QVariant& ServiceID, int ReportID, int FormatID,
                bool Selected)
    {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spUpdateContactReport @contactId = :a, @custId = :b, @outServiceId = :c, "
                                "@reportTypeId = :d, @reportFormatId = :e, @selected = :f"));
        // The values are bound by position, so this list must keep the order of :a to :f in the
        // statement above.
        const QVariantList values{ContactID, CustID, ServiceID, ReportID, FormatID, Selected};
        for (int i = 0; i < values.size(); ++i)
            q.Params()[i].SetValue(values[i]);
        q.ExecSQL();
    }
};

// The four recipients of SetUp as Stored shows them. For example "60,40,30,2,3" is person 60,
// customer 40, service 30, report 2 in format 3. A change to the rows in SetUp must be made here
// too.
const QString Loaded = QStringLiteral("60,40,null,1,1 60,40,30,2,3 62,40,null,1,1 62,41,30,2,1");

TEST_F(BillingReportRecipientsProcTest, ReportsAreListedByCustomerOrByPersonAndNothingForNeither)
{
    // The names contain a comma themselves, so "Abe, Cy" and "Lee, Ann" are single persons in the
    // joined text. Person 62 appears under customer 40 because the list goes by the account of the
    // subscription, and a subscription without a service shows as "<all>".
    const struct {
        const char* Name;
        QVariant CustID, ContactID;
        const char* Expected;
    } cases[] = {
        {"a customer's recipients, by person then report", 40, QVariant(),
         "Abe, Cy:Invoice/pdf/<all>@AC400,Lee, Ann:Invoice/pdf/<all>@AC400,Lee, Ann:Itemised Bill/csv/Voice@AC400"},
        {"a person's reports of every account", QVariant(), 62, "Abe, Cy:Invoice/pdf/<all>@AC400,Abe, Cy:Itemised Bill/pdf/Voice@OT410"},
        {"a customer without recipients", 99, QVariant(), ""},
        {"neither", QVariant(), QVariant(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.CustID, c.ContactID), QString::fromUtf8(c.Expected)) << c.Name;
}

TEST_F(BillingReportRecipientsProcTest, ARowCarriesThePersonsAddressStateAndOwnAccount)
{
    db::Query q(&Db());
    // Leaves @contactID out of the call altogether, where Rows passes it as NULL.
    q.SetSQL(QStringLiteral("exec dbo.spViewBillingReportsByCustOrContact @custID = 40"));
    q.Open();
    QStringList rows;
    // The row is written as person, address, inactive flag, own account and service. The flag is
    // the reverse of the contact's Active column: Cy has Active 0 and shows 1.
    for (q.First(); !q.Eof(); q.Next())
        rows << QStringLiteral("%1:%2:%3:%4:%5")
                    .arg(q.FieldByName(QStringLiteral("PersonID")).AsInteger())
                    .arg(q.FieldByName(QStringLiteral("EmailAddr")).AsString())
                    .arg(q.FieldByName(QStringLiteral("PersonInactive")).AsBoolean())
                    .arg(q.FieldByName(QStringLiteral("PersonIsAt")).AsString())
                    .arg(q.FieldByName(QStringLiteral("outServiceId")).IsNull() ? QStringLiteral("all")
                                                                                  : q.FieldByName(QStringLiteral("outServiceId")).AsString());
    // Person 62 is shown at 'Other', the account the person belongs to, although the list was
    // asked for customer 40.
    EXPECT_EQ(rows.join(QLatin1Char(' ')),
              QStringLiteral("62:cy@other.test:1:Other:all 60:ann@acme.test:0:Acme:all 60:ann@acme.test:0:Acme:30"));
}

TEST_F(BillingReportRecipientsProcTest, ASelectedSubscriptionIsWrittenOnceAndAnUnselectedOneRemoved)
{
    // The cases build on one another in one database: each expects the table as the case before
    // left it, so they can't be reordered or run alone. The second, for example, expects no new
    // row because the first has already stored -1 as NULL.
    const struct {
        const char* Name;
        QVariant ContactID, CustID, ServiceID;
        int ReportID, FormatID;
        bool Selected;
        QString Expected;
    } cases[] = {
        {"a new one for all services (-1)", 61, 40, -1, 3, 1, true, Loaded + QStringLiteral(" 61,40,null,3,1")},
        {"NULL is all services too: already there", 61, 40, QVariant(), 3, 1, true, Loaded + QStringLiteral(" 61,40,null,3,1")},
        {"the same report in another format is another", 61, 40, 30, 3, 3, true,
         Loaded + QStringLiteral(" 61,40,null,3,1 61,40,30,3,3")},
        {"not selected removes only that service's", 61, 40, 30, 3, 3, false, Loaded + QStringLiteral(" 61,40,null,3,1")},
        {"not selected for all services", 61, 40, -1, 3, 1, false, Loaded},
        {"not selected when not there", 61, 40, -1, 3, 1, false, Loaded},
    };
    for (const auto& c : cases) {
        Update(c.ContactID, c.CustID, c.ServiceID, c.ReportID, c.FormatID, c.Selected);
        EXPECT_EQ(Stored(), c.Expected) << c.Name;
    }
}

TEST_F(BillingReportRecipientsProcTest, ASubscriptionNeedsAPersonACustomerAReportAndAFormat)
{
    // Both -1 and NULL count as not given and lead to the general message. 99 is a given ID
    // without a row behind it, and leads to the message for that person or customer.
    const struct {
        const char* Name;
        QVariant ContactID, CustID;
        int ReportID, FormatID;
        const char* Message;
    } cases[] = {
        {"no person", -1, 40, 1, 1, "A report recipient needs a person, a customer, a report and a format."},
        {"no customer", 61, QVariant(), 1, 1, "A report recipient needs a person, a customer, a report and a format."},
        {"no format", 61, 40, 1, -1, "A report recipient needs a person, a customer, a report and a format."},
        {"a person that does not exist", 99, 40, 1, 1, "The person does not exist."},
        {"a customer that does not exist", 61, 99, 1, 1, "The customer does not exist."},
    };
    for (const auto& c : cases) {
        // A call that returns is a failure here. The message is searched for within the
        // exception's text, because that text may hold more than the procedure's own words;
        // indexOf gives -1 when it is not found.
        try {
            Update(c.ContactID, c.CustID, -1, c.ReportID, c.FormatID, true);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QString::fromUtf8(c.Message)), -1) << c.Name << ": " << e.what();
        }
    }
    // None of the refused calls may have left a row behind.
    EXPECT_EQ(Stored(), Loaded);
}

TEST_F(BillingReportRecipientsProcTest, DeleteRemovesTheRowByItsIdAndANoneOrGoneIdIsNoError)
{
    db::Query q(&Db());
    // Person 60 has two subscriptions and just one of them is in format 3, so this finds a single
    // row. Its ID is read instead of assumed, because SetUp lets the database number the rows.
    q.SetSQL(QStringLiteral("select BillingReportRecipientID from dbo.BillingReportRecipient where ContactID = 60 and ReportFormatID = 3"));
    q.Open();
    const int id = q.FieldByName(QStringLiteral("BillingReportRecipientID")).AsInteger();
    q.Close();
    // The same ID is passed twice on purpose: the first call removes the row and the second finds
    // it gone. After that, -1 and NULL must pass without removing anything.
    for (const QVariant& arg : {QVariant(id), QVariant(id), QVariant(-1), QVariant()}) {
        db::Query del(&Db());
        del.SetSQL(QStringLiteral("exec dbo.spDeleteContactReport @id = :id"));
        del.Params()[0].SetValue(arg);
        del.ExecSQL();
    }
    // What remains is Loaded without its second row.
    EXPECT_EQ(Stored(), QStringLiteral("60,40,null,1,1 62,40,null,1,1 62,41,30,2,1"));
}

TEST_F(BillingReportRecipientsProcTest, APersonReceivingABillingReportOrCdrsByFtpIsFlaggedInThePersonsList)
{
    // Bob gets the FTP destination and has no report, while Ann has reports and no destination, so
    // each flag is seen both set and clear.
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
    // Cy is not in the list although he receives an invoice of customer 40: the persons listed are
    // those who belong to the account.
    EXPECT_EQ(flags.join(QLatin1Char(' ')), QStringLiteral("60:billing=1,ftp=0 61:billing=0,ftp=1"));
}

} // namespace
