// The reporting service's catalogue, the console's customer lists, the base
// URL and the service's access check.
#include "database/procedures/reporting/ReportingDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/DateTime.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include <gtest/gtest.h>

namespace {

// Checks the reporting procedures against one small set of customers, contracts, bills and billing
// months that SetUp inserts for every test. Rows turns a result set into a single string, so one
// comparison covers values, row order and the absence of extra rows. Tests that need more, such as
// owners, grants or settings, add it themselves. The server clock and the embedded service's URL
// are set outside the database, and the tests that set them put them back at the end.
class ReportConsoleProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the inserts below already use the connection.
        OrvoDbTest::SetUp();
        // January 2020 lies far outside a 24-month window, and July 2026 is a month in which
        // customer 40 has no bill; the tests of billing months rely on both.
        Exec("insert into dbo.AccountCode (accID, description, shortDesc, billingDate) values "
             "(1, 'Jan 2020', '2020/01', '2020-01-25'), (7, 'May 2026', '2026/05', '2026-05-25'), "
             "(8, 'Jun 2026', '2026/06', '2026-06-25'), (9, 'Jul 2026', '2026/07', '2026-07-25')");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID) values (40, 'Acme', 'AC400', 3, 4), "
             "(41, 'Other', 'OT410', 3, 4)");
        Exec("insert into dbo.company (companyID, DisplayAs, EnquiriesEmailAddr, TelephoneNumber) values "
             "(3, 'Tel Co', 'help@tel.example', '011 1')");
        Exec("insert into dbo.office (officeID, description, telNo) values (4, 'North', '012 2')");
        Exec("insert into dbo.Service (serviceID, Description) values (70, 'Cellular'), (71, 'Fixed')");
        // Customer 40 has two contracts on service 70, so a list of his services must name it once
        // only.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (1, 40, 71), (2, 40, 70), (3, 40, 70), (4, 41, 71)");
        // Type 2 is listed as "Invoice" and type 4 as "Credit Note"; bill 102 is the payment and
        // has no number. Bill 103 belongs to customer 41 and must never show up for customer 40.
        Exec("insert into dbo.Bill (BillID, CustID, AccID, BillTypeID, InvNo, ServiceID) values "
             "(100, 40, 7, 2, 'INV100', 70), (101, 40, 8, 4, 'CN101', 71), (102, 40, 8, 3, null, 71), "
             "(103, 41, 9, 2, 'INV103', 71), (104, 40, 1, 2, 'INV104', 70)");
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // The named columns of every row, "a|b" a row, joined by ",".
    QString Rows(const QString& Sql, const QStringList& Columns)
    {
        auto q = Open(Sql);
        QStringList rows;
        // Rows are taken in the order the server returns them, so the expected strings test the
        // sorting too.
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (const QString& c : Columns)
                cells << q->FieldByName(c).AsString();
            rows << cells.join(QLatin1Char('|'));
        }
        // An empty string can mean no rows, or one row whose single column is null or empty.
        return rows.join(QLatin1Char(','));
    }
};

TEST_F(ReportConsoleProcTest, TheCatalogueListsTheRenderedReportsTheirFormatsAndTheValidPairs)
{
    EXPECT_EQ(Rows(QStringLiteral("EXEC [dbo].[spViewCustReportsForREST] @ExcludeItemisedCallsSummary = 1"), {"id", "Description"}),
              "1|Invoice,2|Itemised Bill,3|Statement,5|Route Usage Summary,8|Savings Analysis,9|Billing Analysis,10|Top Numbers");
    EXPECT_EQ(Rows(QStringLiteral("EXEC [dbo].[spViewReportFormats]"), {"FormatId", "Format", "mimeContentType"}),
              "1|pdf|application/pdf,2|txt|text/plain,3|csv|text/csv,"
              "4|xlsx|application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    // Only the first three pairs are compared. They give report 1 the formats 1, 2 and 4, that is
    // pdf, txt and xlsx but not csv.
    EXPECT_EQ(Rows(QStringLiteral("EXEC [dbo].[spReportValidFormats]"), {"ReportId", "FormatId"}).section(QLatin1Char(','), 0, 2),
              "1|1,1|2,1|4");
    // A report without formats is not offered.
    Exec("delete from dbo.ReportValidFormat where ReportId = 8");
    // Splitting first compares whole IDs; a plain text search for "8" would also hit an ID such as
    // 18.
    EXPECT_FALSE(Rows(QStringLiteral("EXEC [dbo].[spViewCustReportsForREST] @ExcludeItemisedCallsSummary = 1"), {"id"})
                     .split(QLatin1Char(','))
                     .contains(QStringLiteral("8")));
}

TEST_F(ReportConsoleProcTest, ACustomersServicesInvoicesAndBillingMonthsAreListedNewestFirst)
{
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewServicesForCust @custID = 40"), {"ServiceId", "Description"}), "70|Cellular,71|Fixed");
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewAccountCodesForReports"), {"AccID", "ShortDesc", "Description"}),
              "9|2026/07|Jul 2026,8|2026/06|Jun 2026,7|2026/05|May 2026,1|2020/01|Jan 2020");
    const QStringList invoice{"BillId", "InvNo", "ServiceId", "Service", "AccID", "Legend", "AccountCode"};
    // Payments are not invoices; another customer's bills are not listed.
    EXPECT_EQ(Rows(QStringLiteral("exec [dbo].[spViewCustInvoicesForAccId] @custID = 40, @accID = NULL"), invoice),
              "101|CN101|71|Fixed|8|Credit Note|Jun 2026,100|INV100|70|Cellular|7|Invoice|May 2026,"
              "104|INV104|70|Cellular|1|Invoice|Jan 2020");
    // With a null accID the call above covers all months, newest month first and not by BillID.
    // Month 7 narrows it to bill 100.
    EXPECT_EQ(Rows(QStringLiteral("exec [dbo].[spViewCustInvoicesForAccId] @custID = 40, @accID = 7"), {"BillId"}), "100");
}

TEST_F(ReportConsoleProcTest, BillingMonthsOfReportsAreTheBilledOnesOptionallyOfTheLast24Months)
{
    // Fixes today as 1 August 2026, so the 24-month window does not move with the real date.
    dbengine::SetServerClock([] { return rtl::EncodeDate(2026, 8, 1); });
    const QString sql = QStringLiteral("exec dbo.spGetAccountCodesForReportsEx @CustID = 40, @last24Only = %1, @billedOnly = %2");
    // Customer 40 has bills in June and May 2026 and January 2020. The first case drops January
    // for its age and July for want of a bill; lifting the age limit brings January back, and
    // lifting the billing condition brings July back.
    const struct {
        int Last24, Billed;
        const char* Expected;
    } cases[] = {{1, 1, "8|Jun 2026,7|May 2026"}, {0, 1, "8|Jun 2026,7|May 2026,1|Jan 2020"}, {1, 0, "9|Jul 2026,8|Jun 2026,7|May 2026"}};
    for (const auto& k : cases)
        EXPECT_EQ(Rows(sql.arg(k.Last24).arg(k.Billed), {"accID", "description"}), k.Expected) << k.Last24 << k.Billed;
    // The clock is not part of the fixture, so it is reset here; otherwise later tests in the same
    // process could run in 2026.
    dbengine::SetServerClock(nullptr);
}

TEST_F(ReportConsoleProcTest, ReportInfoGivesTheCompanysEnquiriesAddressNameAndTheOfficesNumber)
{
    // Customer 40 points to company 3 and office 4. The address and name are the company's, but
    // the number is the office's 012 2, not the company's 011 1, despite the column's name.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spGetReportInfoForCust @custID = 40"),
                   {"EnquiriesEmailAddr", "CompanyDisplayAs", "CompanyTelephoneNumber"}),
              "help@tel.example|Tel Co|012 2");
}

TEST_F(ReportConsoleProcTest, TheServiceLetsAPersonSeeOwnedGrantedOrAllCustomersOnly)
{
    const int ann = People().AddPerson({.LastName = "Lee", .Login = "ann"});
    const int bob = People().AddPerson({.LastName = "Ng", .Login = "bob"});
    // Ownership alone lets Ann see the customer; she gets no row in ViewPermCust.
    Exec(QStringLiteral("update dbo.Customer set UOwnerID = %1 where CustID = 40").arg(ann).toUtf8().constData());
    const QString sql = QStringLiteral("exec dbo.spReportingCanViewCustomer @ContactID = %1, @CustID = %2");
    EXPECT_EQ(Rows(sql.arg(ann).arg(40), {"CanView"}), "1");
    EXPECT_EQ(Rows(sql.arg(bob).arg(40), {"CanView"}), "0");
    // An unknown customer is answered with 0, as a row, and not with an error or an empty result.
    EXPECT_EQ(Rows(sql.arg(ann).arg(999), {"CanView"}), "0");
    // The same question for Bob turns from 0 to 1 through this one row, so the refusal above has
    // to be asked first.
    Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermCust (ContactID, CustID) values (:p, 40)"), {bob});
    EXPECT_EQ(Rows(sql.arg(bob).arg(40), {"CanView"}), "1");
}

TEST_F(ReportConsoleProcTest, TheBaseUrlIsTheProgramsOwnServiceWhenOneRunsElseTheSetting)
{
    const QString sql = QStringLiteral("select ReportingMainURL from  dbo.fnGetReportingMainURL()");
    // With neither a setting nor a running service the URL reads as empty, and the query still
    // succeeds.
    EXPECT_EQ(Rows(sql, {"ReportingMainURL"}), "");
    Exec("insert into dbo.Defaults (description, Value) values ('ReportingMainURL', 'https://reports.example/Vosk/reporting')");
    EXPECT_EQ(Rows(sql, {"ReportingMainURL"}), "https://reports.example/Vosk/reporting");
    // The setting inserted above is still there, so this shows that the embedded address takes
    // precedence over it.
    SetEmbeddedReportingMainURL(QStringLiteral("http://127.0.0.1:5000/Vosk/reporting"));
    EXPECT_EQ(Rows(sql, {"ReportingMainURL"}), "http://127.0.0.1:5000/Vosk/reporting");
    // Takes the embedded address back, because it is held outside the fixture's tables.
    SetEmbeddedReportingMainURL({});
}

} // namespace
