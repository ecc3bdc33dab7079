// Customers' PABX links on the server side: the alter procedures refuse what
// they cannot link, and the company pickers' extras (the console's companies,
// every office for company 0).
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

namespace {

// Drives the procedures that alter a customer's PABX models and technicians, then the lists of
// companies and offices. The fixture adds one customer, one model and one contact to link, and
// Alter turns a call into its error text or "no error". The alter cases share one database and run
// in table order, so the row counts after the loop are the outcome of the whole sequence. The
// picker test works on the seeded company and office plus one more of each.
class CustPabxProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of the customers' PABX windows.
        orvotest::ActWithRights(Db(), {137, 138});
        // The rows go in from parent to child: the model names manufacturer 1 and the contact
        // names customer 20. Contact 501 is the one the cases below link as a technician.
        Db().ExecSQL(QStringLiteral("insert into dbo.PABXManufacturer (ID, Description) values (1, 'Ardent')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.PABXModel (ID, Description, PABXID) values (11, 'A1', 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (20, 'Client Co', 'CC1')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName) values (501, 20, 'Tau')"));
    }
    // Makes one call to either alter procedure. EntryParam is the parameter name that differs
    // between them, @ModelID or @TechID.
    QString Alter(const char* Proc, const char* EntryParam, const QVariant& Cust, const QVariant& Entry, const QVariant& Operation)
    {
        return orvotest::ErrorOf([&] {
            db::StoredProc sp(&Db());
            sp.SetStoredProcName(QString::fromLatin1(Proc));
            // The parameters are declared by hand with their types, so a null customer can still
            // be sent as an integer.
            sp.Params().Add(QStringLiteral("@CustID"), db::FieldType::Integer);
            sp.Params().Add(QString::fromLatin1(EntryParam), db::FieldType::Integer);
            sp.Params().Add(QStringLiteral("@OperationType"), db::FieldType::Integer);
            sp.ParamByName(QStringLiteral("@CustID")).SetValue(Cust);
            sp.ParamByName(QString::fromLatin1(EntryParam)).SetValue(Entry);
            sp.ParamByName(QStringLiteral("@OperationType")).SetValue(Operation);
            sp.ExecProc();
        });
    }
};

TEST_F(CustPabxProcTest, TheAlterProceduresRefuseUnknownCustomersEntriesAndOperations)
{
    // The first case appears twice on purpose of the check that linking the same model again is no
    // error. Operation 0 requires the model to exist, while operation 1 accepts the unknown model
    // 99 quietly; 2 is refused. A null customer prints as nothing, which is why that message has
    // two blanks in a row.
    const struct {
        const char* Proc;
        const char* EntryParam;
        QVariant Cust, Entry, Operation;
        const char* Error;
    } cases[] = {
        {"dbo.spAlterCustPABXModel", "@ModelID", 20, 11, 0, "no error"},
        {"dbo.spAlterCustPABXModel", "@ModelID", 20, 11, 0, "no error"},
        {"dbo.spAlterCustPABXModel", "@ModelID", 20, 99, 1, "no error"},
        {"dbo.spAlterCustPABXModel", "@ModelID", 20, 99, 0, "PABX model 99 does not exist."},
        {"dbo.spAlterCustPABXModel", "@ModelID", 404, 11, 0, "Customer 404 does not exist."},
        {"dbo.spAlterCustPABXModel", "@ModelID", 20, 11, 2, "Unknown operation type 2."},
        {"dbo.spAlterCustPABXTechnician", "@TechID", 20, 501, 0, "no error"},
        {"dbo.spAlterCustPABXTechnician", "@TechID", 20, 999, 0, "Technician 999 does not exist."},
        {"dbo.spAlterCustPABXTechnician", "@TechID", QVariant(), 501, 0, "Customer  does not exist."},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.Proc) + " " + tc.Entry.toString().toStdString() + " " + tc.Operation.toString().toStdString());
        EXPECT_EQ(Alter(tc.Proc, tc.EntryParam, tc.Cust, tc.Entry, tc.Operation), QString::fromLatin1(tc.Error));
    }
    // Model 11 was linked twice without error, yet there is one row. The refused cases and
    // operation 1 on model 99 left it alone.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustPABXModel where CustID = 20")).toInt(), 1);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustPABXTechnician where CustID = 20")).toInt(), 1);
}

TEST_F(CustPabxProcTest, TheCompanyPickersReadTheConsoleCompaniesAndEveryOfficeForCompanyZero)
{
    // Alpha is disabled and linked to no office, and the office added next is linked to no
    // company, so the lists below show whether either fact keeps a row out.
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled) values (2, 'Alpha', 0)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (9, 'Annex')"));
    // Joins the first two columns of each row with a bar, and the third where there is one,
    // because the company list has three columns and the office list two.
    auto rows = [this](const QString& Sql) {
        QStringList out;
        db::Query q(&Db());
        q.SetSQL(Sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString()
                       + (q.FieldCount() > 2 ? QLatin1Char('|') + q.Fields(2).AsString() : QString());
        return out;
    };
    // The disabled Alpha is listed with its flag, so the console's list does not filter on
    // enabled.
    EXPECT_EQ(rows(QStringLiteral("exec dbo.spViewCompaniesForOrphanedCallsConsole")),
              (QStringList{"Alpha|2|False", "House Company|1|True"}));
    // Company 0 brings back office 9 too, although it is linked to no company. Annex comes first,
    // by name and not by ID.
    EXPECT_EQ(rows(QStringLiteral("EXEC dbo.spGetCompanyOffices @CompanyID = 0")), (QStringList{"9|Annex", "1|Head Office"}));
    // A real company gets just its linked offices, so Annex drops out.
    EXPECT_EQ(rows(QStringLiteral("EXEC dbo.spGetCompanyOffices @CompanyID = 1")), (QStringList{"1|Head Office"}));
    // The one link is between office 1 and company 1, which confirms that the two answers above
    // differ because of the company asked for and not because of a link for office 9.
    EXPECT_EQ(rows(QStringLiteral("select OfficeID, companyID from dbo.OfficeCompany")), (QStringList{"1|1"}));
}

} // namespace
