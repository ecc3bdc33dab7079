// The person procedures: log-in names unique without regard to case in the
// table itself, staff lists by office, department and company with the owner
// always listed, role holders, a customer's persons, and copying rights
// between users with and without removing the extras.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Format.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Sets up persons, offices, customers and rights, calls the person procedures as SQL text and
// compares their rows, for the lists as one comma-joined string that checks membership and order
// together. Ids and Scalar do the reading for several tests; the role tests use lambdas of their
// own because they read columns by name. Tests that save through a procedure first choose who is
// acting: a clerk with right 107 for the roles, an administrator for copying view permissions. The
// others keep the user the fixture starts with.
class PersonsProceduresTest : public OrvoDbTest {
protected:
    // The second column (the name) of every row, joined by ",".
    QString Ids(const QString& SQL)
    {
        auto q = Open(SQL);
        QStringList ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Fields(1).AsString();
        return ids.join(QLatin1Char(','));
    }
    QString Scalar(const QString& SQL) { return Db().ExecSQLScalar(SQL).toString(); }
};

TEST_F(PersonsProceduresTest, LogInNamesAreUniqueInTheTableWithoutRegardToCase)
{
    People().AddPerson({.LastName = QStringLiteral("Lee"), .Login = QStringLiteral("alee")});
    // The last name differs as well, so the log-in, equal but for its case, is what the two
    // persons share.
    EXPECT_THROW(People().AddPerson({.LastName = QStringLiteral("Other"), .Login = QStringLiteral("ALee")}), db::EDatabaseError);
    // Persons without a log-in are many.
    People().AddPerson({.LastName = QStringLiteral("Moss")});
    // The same last name again, also without a log-in: neither the repeated name nor the missing
    // log-in may clash.
    People().AddPerson({.LastName = QStringLiteral("Moss")});
    // Written straight to the table, past AddPerson, to show that an empty log-in may repeat just
    // as a missing one may.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (LastName, login) values ('Blank', ''), ('Blank', '')"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.CustContact where LastName in ('Moss', 'Blank')")), QStringLiteral("4"));
}

TEST_F(PersonsProceduresTest, StaffListsFilterByOfficeDepartmentAndCompanyAndAlwaysHoldTheOwner)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (7, 'Coast')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName) values (7, 'Coast Co')"));
    // Persons are given an office but no company here, so the company filter can reach Bob only by
    // way of this link from company 7 to office 7.
    Db().ExecSQL(QStringLiteral("insert into dbo.CompanyOffice (companyID, officeID) values (7, 7)"));
    const int ann = People().AddPerson({.LastName = QStringLiteral("Ann"), .Login = QStringLiteral("ann"), .OfficeID = 1});
    const int bob = People().AddPerson({.LastName = QStringLiteral("Bob"), .Login = QStringLiteral("bob"), .OfficeID = 7});
    const int cat = People().AddPerson({.LastName = QStringLiteral("Cat"), .OfficeID = 7});   // no log-in: not staff
    // Bob alone joins department 2, which makes him the whole answer to the department filter.
    People().AddToDepartment(2, bob);
    // The arguments are placed without quotes, so the word null in a case becomes SQL NULL, which
    // leaves that filter off.
    const QString list = QStringLiteral("exec dbo.spViewCustContactsForOfficeDepts @OfficeId = %1, @DeptId = %2, "
                                        "@ForThisOwnerContactID = %3, @companyID = %4");
    // The owner is added to whatever the filters find. Office 7 gives Bob, and owner Ann of office
    // 1 joins him as "Ann,Bob". In the last case office 1 gives Ann, and Cat appears although she
    // has no log-in and sits in office 7. With no filter and no owner Cat is left out.
    const struct {
        const char* Name;
        QString Office, Dept, Owner, Company;
        QString Expected;
    } cases[] = {
        {"every staff member", "null", "null", "null", "null", "Ann,Bob"},
        {"office 7", "7", "null", "null", "null", "Bob"},
        {"technicians", "null", "2", "null", "null", "Bob"},
        {"company 7", "null", "null", "null", "7", "Bob"},
        {"office 7 with owner Ann", "7", "null", QString::number(ann), "null", "Ann,Bob"},
        {"owner without a log-in", "1", "null", QString::number(cat), "null", "Ann,Cat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Ids(list.arg(c.Office, c.Dept, c.Owner, c.Company)), c.Expected);
    }
}

TEST_F(PersonsProceduresTest, RoleListHoldsLinkedActivePersonsAndTheCustomersCurrentHolder)
{
    const int ann = People().AddPerson({.LastName = QStringLiteral("Ann")});
    const int bob = People().AddPerson({.LastName = QStringLiteral("Bob")});
    const int cust = People().AddCustomer({.AcctName = QStringLiteral("ACME")});
    // The roles are saved by the person form's Save.
    const int clerk = People().AddPerson({.LastName = QStringLiteral("Person clerk")});
    orvotest::GrantRights(Db(), clerk, {107});
    orvotest::ActAs(Db(), clerk);
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveCustContactLinkCustRole @CustContactCustRoleID = 1, @contactID = %1, @Selected = 1").arg(ann));
    // Bob is not linked to the role; being stored as the customer's BRM contact is his only way
    // into the list.
    Db().ExecSQL(QStringLiteral("update dbo.Customer set BRMcontactID = %1 where CustID = %2").arg(bob).arg(cust));
    // The customer is passed as text so that the same lambda can also send null.
    auto names = [&](const QString& Cust) {
        auto q = Open(QStringLiteral("exec dbo.spGetContactsForCustRole @CustRoleID = 1, @custID = %1").arg(Cust));
        QStringList out;
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName(QStringLiteral("FullName")).AsString();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(names(QStringLiteral("null")), QStringLiteral("Ann"));
    // Ann comes from her link and Bob from the customer row, in one list.
    EXPECT_EQ(names(QString::number(cust)), QStringLiteral("Ann,Bob"));
    // Selected = 0 takes the link away again. No customer is named in the check that follows, so
    // Bob does not appear and the list is empty.
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveCustContactLinkCustRole @CustContactCustRoleID = 1, @contactID = %1, @Selected = 0").arg(ann));
    EXPECT_EQ(names(QStringLiteral("null")), QString());
}

TEST_F(PersonsProceduresTest, CopyingViewPermissionsAddsTheSourcesAndRemovesExtrasOnlyWhenAsked)
{
    orvotest::ActAsAdministrator(Db());
    const int ann = People().AddPerson({.LastName = QStringLiteral("Ann"), .Login = QStringLiteral("ann")});
    const int bob = People().AddPerson({.LastName = QStringLiteral("Bob"), .Login = QStringLiteral("bob")});
    // The first arg fills both places of %1, giving Ann customers 1 and 2; Bob gets customer 3.
    Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermCust (ContactID, CustID) values (%1, 1), (%1, 2), (%2, 3)").arg(ann).arg(bob));
    // Kept as a text because it runs after both copies. The inner select sorts the IDs before they
    // are joined.
    const QString bobs = QStringLiteral("select group_concat(CustID) from (select CustID from dbo.ViewPermCust where ContactID = %1 "
                                        "order by CustID)")
                             .arg(bob);
    // Bob is the destination. His own 3 stays beside Ann's 1 and 2, giving "1,2,3".
    Db().ExecSQL(QStringLiteral("exec dbo.spCopyAccountViewPermissionsBetweenUsers @DestContactID = %1, @SrcContactID = %2, "
                                "@RemoveExtras = 0")
                     .arg(bob)
                     .arg(ann));
    EXPECT_EQ(Scalar(bobs), QStringLiteral("1,2,3"));
    // Ann is left with customer 1 only, so the next copy has both 2 and 3 to remove from Bob.
    Db().ExecSQL(QStringLiteral("delete from dbo.ViewPermCust where ContactID = %1 and CustID = 2").arg(ann));
    Db().ExecSQL(QStringLiteral("exec dbo.spCopyAccountViewPermissionsBetweenUsers @DestContactID = %1, @SrcContactID = %2, "
                                "@RemoveExtras = 1")
                     .arg(bob)
                     .arg(ann));
    EXPECT_EQ(Scalar(bobs), QStringLiteral("1"));
}

TEST_F(PersonsProceduresTest, CustomerRolesAreAllListedAndTickedWhereThePersonMayHoldThem)
{
    const int ann = People().AddPerson({.LastName = QStringLiteral("Ann"), .Login = QStringLiteral("ann")});
    // The roles are saved by the person form's Save.
    const int clerk = People().AddPerson({.LastName = QStringLiteral("Person clerk")});
    orvotest::GrantRights(Db(), clerk, {107});
    orvotest::ActAs(Db(), clerk);
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveCustContactLinkCustRole @CustContactCustRoleID = 2, @contactID = %1, @Selected = 1").arg(ann));
    // Builds one entry per role from its ID and description, with " x" added when it is ticked, as
    // in "2 Sales Admin x".
    const auto roles = [this](const QString& Contact) {
        auto q = Open(QStringLiteral("exec dbo.spViewCustContactCustRoles @contactID = %1").arg(Contact));
        QStringList out;
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName(QStringLiteral("id")).AsString() + QLatin1Char(' ') + q->FieldByName(QStringLiteral("Description")).AsString()
                       + (q->FieldByName(QStringLiteral("Checked")).AsBoolean() ? QStringLiteral(" x") : QString());
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(roles(QString::number(ann)), QStringLiteral("1 BRM,2 Sales Admin x"));
    // Without a person the same roles come back, none of them ticked.
    EXPECT_EQ(roles(QStringLiteral("null")), QStringLiteral("1 BRM,2 Sales Admin"));
}

TEST_F(PersonsProceduresTest, ComputerInfoIsThePersonsNewestLogEntry)
{
    // Person 6 has the latest entry of all, so a lookup that ignored the person would return
    // 'Other' instead of 'New'.
    Db().ExecSQL(QStringLiteral("insert into dbo.OrvoComputerInfoLog (contactID, Manufacturer, Model, SerialNo, LastRebooted, Logged) values "
                                "(5, 'Old', 'M1', 'S1', '2026-01-01 08:00:00', '2026-01-02 09:00:00'), "
                                "(5, 'New', 'M2', 'S2', '2026-03-01 08:00:00', '2026-03-02 09:00:00'), "
                                "(6, 'Other', 'M3', 'S3', null, '2026-04-01 09:00:00')"));
    auto q = Open(QStringLiteral("EXEC [dbo].[spGetContactComputerInfo] @contactID = 5"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Manufacturer")).AsString(), QStringLiteral("New"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("SerialNo")).AsString(), QStringLiteral("S2"));
    // The result columns do not carry the table's names: TimeStamped holds the Logged value of the
    // row, and LastLogged below holds its LastRebooted value.
    EXPECT_EQ(rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), q->FieldByName(QStringLiteral("TimeStamped")).AsDateTime()),
              QStringLiteral("2026/03/02 09:00"));
    EXPECT_EQ(rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), q->FieldByName(QStringLiteral("LastLogged")).AsDateTime()),
              QStringLiteral("2026/03/01 08:00"));
    // A person without log entries gives no row at all, not a row of blanks.
    EXPECT_EQ(Open(QStringLiteral("EXEC [dbo].[spGetContactComputerInfo] @contactID = 7"))->RecordCount(), 0);
}

} // namespace
