// The company and office procedures: the company save inserting or updating
// by @CompanyID, the search list with its enabled filter and search columns,
// and the refusals of unknown rows and of ID lists that are not numbers.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Runs the company and office stored procedures against a database whose company and office tables
// are refilled before each test. The fixture clears those tables, adds two companies and one
// office, and gives the tests three readers: a single cell, a list of company names, and the
// number and text of an error. The save test drives one procedure object twice, taking the new ID
// from its first call into its second. The other two tests send plain exec statements and compare
// the names or the refusal that comes back, so their expected values rest on the rows put in by
// the set-up.
class CompanyOfficeProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // The link table is emptied before the two tables it joins. With whatever rows were there
        // gone, the exact name lists and row counts below depend on nothing but the inserts that
        // follow.
        Db().ExecSQL(QStringLiteral("delete from dbo.CompanyOffice"));
        Db().ExecSQL(QStringLiteral("delete from dbo.company"));
        Db().ExecSQL(QStringLiteral("delete from dbo.office"));
        // The IDs run against the alphabet, Beta being 1 and Alpha 2, so a list in name order can
        // be told from one in ID order. One company is enabled and the other is not, which gives
        // both sides of the filter a row.
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, DisplayAs, enabled) values "
                                    "(1, 'Beta Holdings', 'Beta', 1), (2, 'Alpha Trading', 'Alpha', 0)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (10, 'Durban')"));
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // The error's number and text, or 0 and "no error".
    std::pair<int, QString> Refusal(const QString& SQL)
    {
        // Just database errors are turned into a result. Another kind of exception passes through
        // and fails the test instead of being mistaken for a refusal.
        try {
            Db().ExecSQL(SQL);
        } catch (const db::EDatabaseError& e) {
            return {e.ErrorCode(), e.Message()};
        }
        return {0, QStringLiteral("no error")};
    }
    QStringList Names(const QString& SQL)
    {
        auto q = Open(SQL);
        QStringList names;
        for (q->First(); !q->Eof(); q->Next())
            names << q->FieldByName(QStringLiteral("CompanyName")).AsString();
        return names;
    }
};

TEST_F(CompanyOfficeProceduresTest, TheCompanySaveInsertsForANullIDAndUpdatesOtherwise)
{
    db::StoredProc sp(&Db());
    sp.SetStoredProcName(QStringLiteral("dbo.spSaveCompany"));
    sp.Prepare();
    // Clearing the parameter sends null, which asks for an insert. The same parameter carries the
    // new ID back, so it is both input and output.
    sp.ParamByName(QStringLiteral("@CompanyID")).Clear();
    sp.ParamByName(QStringLiteral("@CompanyName")).SetAsString(QStringLiteral("Gamma Ltd"));
    sp.ParamByName(QStringLiteral("@BankName")).SetAsString(QStringLiteral("   "));
    sp.ParamByName(QStringLiteral("@CountryID")).SetAsInteger(-1);
    sp.ExecProc();
    const int id = sp.ParamByName(QStringLiteral("@CompanyID")).AsInteger();
    // The set-up used IDs 1 and 2, so a larger value means a new row and not one of theirs.
    EXPECT_GT(id, 2);
    // The query runs again at each call and takes the ID by reference, so the same helper reads
    // the row after the insert and again after the update.
    const auto row = [&](const char* Column) {
        return Cell(QStringLiteral("select %1 from dbo.company where companyID = %2").arg(QLatin1String(Column)).arg(id));
    };
    EXPECT_EQ(row("CompanyName").toString(), QStringLiteral("Gamma Ltd"));
    EXPECT_TRUE(row("BankName").isNull()) << "blank text is kept as null";
    EXPECT_TRUE(row("CountryID").isNull()) << "-1 is kept as null";
    EXPECT_EQ(row("enabled").toInt(), 1) << "enabled unless said otherwise";

    // The object is used again without a new Prepare. Just three parameters change; the blank bank
    // name and the country of -1 are still those set for the first call.
    sp.ParamByName(QStringLiteral("@CompanyID")).SetAsInteger(id);
    sp.ParamByName(QStringLiteral("@CompanyName")).SetAsString(QStringLiteral("Gamma Two"));
    sp.ParamByName(QStringLiteral("@Enabled")).SetAsBoolean(false);
    sp.ExecProc();
    EXPECT_EQ(sp.ParamByName(QStringLiteral("@CompanyID")).AsInteger(), id);
    EXPECT_EQ(row("CompanyName").toString(), QStringLiteral("Gamma Two"));
    EXPECT_EQ(row("enabled").toInt(), 0);
    // Two companies from the set-up and the one inserted make three, so the second save changed
    // the row and added none.
    EXPECT_EQ(Cell("select count(*) from dbo.company").toInt(), 3);
}

TEST_F(CompanyOfficeProceduresTest, TheCompanyListFiltersOnEnabledAndItsSearchColumns)
{
    // An empty search column with '%' lets both companies through, and without @enabled the
    // disabled one is listed too. Alpha comes first although its ID is higher.
    EXPECT_EQ(Names("exec dbo.spViewCompanies @SearchColumn = '', @SearchText = '%'"),
              (QStringList{"Alpha Trading", "Beta Holdings"}));
    EXPECT_EQ(Names("exec dbo.spViewCompanies @SearchColumn = '', @SearchText = '%', @enabled = 1"), (QStringList{"Beta Holdings"}));
    EXPECT_EQ(Names("exec dbo.spViewCompanies @SearchColumn = '', @SearchText = '%', @enabled = 0"), (QStringList{"Alpha Trading"}));
    // The lower-case 'bet%' finds the display name 'Beta', so the match ignores case.
    EXPECT_EQ(Names("exec dbo.spViewCompanies @SearchColumn = 'DisplayAs', @SearchText = 'bet%'"), (QStringList{"Beta Holdings"}));
}

TEST_F(CompanyOfficeProceduresTest, UnknownRowsAndIDListsThatAreNotNumbersAreRefused)
{
    struct Case {
        const char* SQL;
        int Code;
        const char* Message;
    };
    // Codes 207 and 245 go with the server's own wording for a bad column and a failed conversion,
    // while 50000 goes with the procedures' messages about missing rows. The list '1,2 or 1=1' is
    // cut at the comma, so '1' converts and the message quotes the whole second piece, '2 or 1=1'.
    const Case cases[] = {
        {"exec dbo.spViewCompanies @SearchColumn = 'CompanyName; drop table x', @SearchText = 'a'", 207,
         "Invalid column name 'CompanyName; drop table x'."},
        {"exec dbo.spSaveCompany @CompanyID = 99, @CompanyName = 'x'", 50000, "Company 99 does not exist."},
        {"exec dbo.spSaveCompanyBillingReportColour @CompanyID = 99, @dark = 1", 50000, "Company 99 does not exist."},
        {"exec dbo.spSetOfficeCompanies @OfficeID = 10, @CompanyIDList = '1,2 or 1=1'", 245,
         "Conversion failed when converting the nvarchar value '2 or 1=1' to data type int."},
        {"exec dbo.spSetOfficeCompanies @OfficeID = 10, @CompanyIDList = '1,7'", 50000, "Company 7 does not exist."},
        {"exec dbo.spSetOfficeCompanies @OfficeID = 11, @CompanyIDList = '1'", 50000, "Office 11 does not exist."},
        {"exec dbo.spSaveOfficeMainStockAccount @OfficeID = 11, @CustID = 5", 50000, "Office 11 does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SQL);
        const auto [code, message] = Refusal(QString::fromUtf8(c.SQL));
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(message, QString::fromUtf8(c.Message));
    }
    // The list '1,7' for office 10 starts with a company that exists. A count of 0 shows that
    // company 1 was not left linked when 7 was refused.
    EXPECT_EQ(Cell("select count(*) from dbo.CompanyOffice").toInt(), 0) << "a refused list changes nothing";
}

} // namespace
