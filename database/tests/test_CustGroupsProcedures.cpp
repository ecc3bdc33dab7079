// The customer-group procedures: the member list taken apart as quoted
// account numbers and bound one by one (never spliced into SQL), its
// refusals, and the child groups of one node of an office's tree.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "database/procedures/parties/CustGroupsDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/CaseNames.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Checks how a text of quoted account numbers becomes a customer group's membership, and how
// groups are then listed. The parser is tested by itself first, with a table of texts, the
// expected verdict and the expected numbers. The fixture after it adds customers and a small tree
// of groups, and its helpers set a group's members through the stored procedure and read rows back
// as short strings. Later tests use that same member update to prepare what a contact may see and
// which services a group has, so they rely on the update working.
struct QuotedListCase {
    std::string Name;
    QString Text;
    bool Accepted;
    // The expected numbers in list order, with the quotes taken off. It is empty for a refused
    // text.
    QStringList Numbers;
};

class QuotedAccountNumbersTest : public ::testing::TestWithParam<QuotedListCase> {};

TEST_P(QuotedAccountNumbersTest, TakesApartQuotedLiteralsOrRefusesTheText)
{
    const QuotedListCase& c = GetParam();
    // The output list starts with an entry in it, so the comparison also shows that the parser
    // empties the list first, even when it refuses the text or finds no numbers.
    QStringList numbers{QStringLiteral("left over")};
    EXPECT_EQ(ParseQuotedAccountNumbers(c.Text, numbers), c.Accepted);
    EXPECT_EQ(numbers, c.Numbers);
}

// A doubled quote stands for one, so 'O''Neil','x''' gives O'Neil and x'. A comma inside quotes
// belongs to the number. Empty text is an accepted list of no numbers, while '' is a list of one
// empty number. Refused texts expect an empty list, even where a whole number such as 'A1' came
// before the fault.
INSTANTIATE_TEST_SUITE_P(
    Lists, QuotedAccountNumbersTest,
    ::testing::Values(QuotedListCase{"Empty", QString(), true, {}}, QuotedListCase{"Blank", QStringLiteral("  "), true, {}},
                      QuotedListCase{"One", QStringLiteral("'A1'"), true, {QStringLiteral("A1")}},
                      QuotedListCase{"Two", QStringLiteral("'A1','B2'"), true, {QStringLiteral("A1"), QStringLiteral("B2")}},
                      QuotedListCase{"BlanksBetween", QStringLiteral(" 'A1' , 'B2' "), true, {QStringLiteral("A1"), QStringLiteral("B2")}},
                      QuotedListCase{"DoubledQuote", QStringLiteral("'O''Neil','x'''"), true,
                                     {QStringLiteral("O'Neil"), QStringLiteral("x'")}},
                      QuotedListCase{"CommaInside", QStringLiteral("'a,b'"), true, {QStringLiteral("a,b")}},
                      QuotedListCase{"EmptyNumber", QStringLiteral("''"), true, {QString()}},
                      QuotedListCase{"Unquoted", QStringLiteral("A1"), false, {}},
                      QuotedListCase{"Unclosed", QStringLiteral("'A1"), false, {}},
                      QuotedListCase{"LoneQuoteInside", QStringLiteral("'O'Neil'"), false, {}},
                      QuotedListCase{"TrailingComma", QStringLiteral("'A1',"), false, {}},
                      QuotedListCase{"Injection", QStringLiteral("'A1'); delete from dbo.CustGroup; --"), false, {}}),
    orvotest::CaseName());

// Holds three customers and four groups for the procedure tests. The helpers return plain strings,
// so a test can compare a whole result, its order included, in one line.
class CustGroupsProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Customer 102 has a quote in both name and number, so the tests cover a number that has
        // to be doubled in the list and must come back with a single quote.
        Exec(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (101, 'Acme', 'A100'), "
                            "(102, 'O''Neil Ltd', 'O''N-1'), (103, 'Zed', 'Z9')"));
        // North and South are top groups in offices 5 and 6. Depot and Annex sit under North, and
        // their IDs run against their names so that the order of a list can be seen.
        Exec(QStringLiteral("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID, ParentGroupID) values "
                            "(10, 'North', 1, 5, null), (11, 'South', 1, 6, null), (12, 'Depot', 1, 5, 10), (13, 'Annex', 1, 5, 10)"));
        // The session acts for a user of Maintenance > Customer Groups.
        const int user = People().AddPerson({.LastName = QStringLiteral("Group keeper")});
        orvotest::GrantRights(Db(), user, {192});
        orvotest::ActAs(Db(), user);
    }
    void Exec(const QString& SQL) { Db().ExecSQL(SQL); }
    // Sends the list as one bound string and leaves taking it apart to the procedure. A refusal
    // leaves here as an exception, so tests that expect success call this directly.
    void SetMembers(const QVariant& Group, const QString& List)
    {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spUpdateCustCustGroups @custGroupId = :G, @acctNoList = :L"));
        // The type is set before the value because Group may be null, and a null value does not
        // tell that the parameter is an integer.
        q.ParamByName(QStringLiteral("G")).SetDataType(db::FieldType::Integer);
        q.ParamByName(QStringLiteral("G")).SetValue(Group);
        q.ParamByName(QStringLiteral("L")).SetAsString(List);
        q.ExecSQL();
    }
    // Gives the error's text, or "no error" when the update went through, so that a missing
    // refusal shows up as a plain difference in text.
    QString RefusalOf(const QVariant& Group, const QString& List)
    {
        try {
            SetMembers(Group, List);
        } catch (const db::EDatabaseError& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    }
    // The inner select sorts the IDs before they are joined, so the result does not depend on the
    // order of insertion. A group without members gives an empty string.
    QString Members(int Group)
    {
        return Db()
            .ExecSQLScalar(QStringLiteral("select group_concat(CustID, ',') from (select CustID from dbo.CustCustGroup "
                                          "where CustGroupID = %1 order by CustID)")
                               .arg(Group))
            .toString();
    }
    // Joins two named columns of each row with a colon, such as 10:North, and keeps the order in
    // which the procedure returned the rows. A null value shows as nothing after the colon.
    QStringList Rows(const QString& SQL, const QString& A, const QString& B)
    {
        auto q = Open(SQL);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(A).AsString() + QLatin1Char(':') + q->FieldByName(B).AsString();
        return rows;
    }
};

TEST_F(CustGroupsProceduresTest, TheMemberListReplacesTheWholeMembershipByAccountNumber)
{
    // The numbers are out of order and A100 appears twice. They stand for customers 103, 102, 101
    // and 101, which must end as three members.
    SetMembers(10, QStringLiteral("'Z9','O''N-1','A100','A100'"));
    EXPECT_EQ(Members(10), QStringLiteral("101,102,103")) << "a repeated number counts once";
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustomersForGroup @custGroupID = 10"), QStringLiteral("AcctNo"),
                   QStringLiteral("AcctName")),
              (QStringList{"A100:Acme", "O'N-1:O'Neil Ltd", "Z9:Zed"}));

    // A shorter list removes 102 and 103; the update replaces the members and does not add to
    // them.
    SetMembers(10, QStringLiteral("'A100'"));
    EXPECT_EQ(Members(10), QStringLiteral("101"));
    // An empty list is valid and leaves the group with no members.
    SetMembers(10, QString());
    EXPECT_EQ(Members(10), QString());
}

TEST_F(CustGroupsProceduresTest, ABadMemberListIsRefusedAndTheMembershipKept)
{
    // The group starts with one member, so a refusal that had cleared the membership would be
    // noticed.
    SetMembers(10, QStringLiteral("'A100'"));
    // The cases cover a well-formed list with an unknown number, two texts that are not quoted
    // lists, and a group that is unknown or null. A null group is written as NULL in the message.
    const struct {
        QVariant Group;
        QString List;
        QString Message;
    } cases[] = {
        {10, QStringLiteral("'A100','NOPE'"), QStringLiteral("No customer has the account number 'NOPE'.")},
        {10, QStringLiteral("A100"), QStringLiteral("The account number list must be quoted account numbers separated by commas.")},
        {10, QStringLiteral("'A100') or 1=1 --"),
         QStringLiteral("The account number list must be quoted account numbers separated by commas.")},
        {99, QStringLiteral("'A100'"), QStringLiteral("Customer group 99 does not exist.")},
        {QVariant(), QStringLiteral("'A100'"), QStringLiteral("Customer group NULL does not exist.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RefusalOf(c.Group, c.List), c.Message) << c.List.toStdString();
        // Checked after each refusal and not just at the end, so a failure points to the list that
        // changed the members.
        EXPECT_EQ(Members(10), QStringLiteral("101")) << c.List.toStdString();
    }
    // The four groups of the set-up are still there, and the refused calls for group 99 and for
    // null added none.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustGroup")).toInt(), 4);
}

TEST_F(CustGroupsProceduresTest, ChildGroupsAreThoseOfOneNodeAndOneOffice)
{
    // The arguments are put in as text so that the word null can be passed as well as a number.
    const QString children = QStringLiteral("exec dbo.spViewCustGroupChildren @ParentGroupID = %1, @OfficeID = %2");
    const QString id = QStringLiteral("CustGroupID"), name = QStringLiteral("CustGroup");
    // A null parent asks for the top groups. Depot and Annex are in office 5 too but stay out, as
    // they lie one level down.
    EXPECT_EQ(Rows(children.arg(QStringLiteral("null"), QStringLiteral("5")), id, name), (QStringList{"10:North"}));
    // A null office does not filter, so the top groups of both offices appear.
    EXPECT_EQ(Rows(children.arg(QStringLiteral("null"), QStringLiteral("null")), id, name), (QStringList{"10:North", "11:South"}));
    EXPECT_EQ(Rows(children.arg(QStringLiteral("-1"), QStringLiteral("-1")), id, name), (QStringList{"10:North", "11:South"}))
        << "-1 means none";
    // Annex comes before Depot although its ID is higher, so children are listed by name.
    EXPECT_EQ(Rows(children.arg(QStringLiteral("10"), QStringLiteral("5")), id, name), (QStringList{"13:Annex", "12:Depot"}));
    // Group 10 has children, but none in office 6; both conditions must hold.
    EXPECT_EQ(Rows(children.arg(QStringLiteral("10"), QStringLiteral("6")), id, name), QStringList{});
    EXPECT_EQ(Rows(children.arg(QStringLiteral("12"), QStringLiteral("5")), id, name), QStringList{});
}

TEST_F(CustGroupsProceduresTest, TheGroupListNamesCompanyAndOfficeAndSearches)
{
    Exec(QStringLiteral("update dbo.company set CompanyName = 'Main Co' where companyID = 1"));   // the seed's company
    // Just office 5 gets a row. South belongs to office 6, which has none, and must still be
    // listed with an empty office name.
    Exec(QStringLiteral("insert into dbo.office (officeID, description) values (5, 'Cape')"));
    const QString list = QStringLiteral("exec dbo.spViewCustGroups @SearchColumn = '%1', @SearchText = '%2', @contactId = null");
    EXPECT_EQ(Rows(list.arg(QString(), QString()), QStringLiteral("Description"), QStringLiteral("Office")),
              (QStringList{"Annex:Cape", "Depot:Cape", "North:Cape", "South:"}));
    // The pattern %th% finds North and South and leaves out Annex and Depot.
    EXPECT_EQ(Rows(list.arg(QStringLiteral("Description"), QStringLiteral("%th%")), QStringLiteral("ID"), QStringLiteral("CompanyDesc")),
              (QStringList{"10:Main Co", "11:Main Co"}));
}

TEST_F(CustGroupsProceduresTest, AContactSeesGroupsWithoutMembersOrWithAMemberHeMaySee)
{
    // With a member that the contact below may not see, North can be told from the three groups
    // that have no members.
    SetMembers(10, QStringLiteral("'A100'"));
    const QString list = QStringLiteral("exec dbo.spViewCustGroups @SearchColumn = '', @SearchText = '', @contactId = %1");
    const QString children = QStringLiteral("exec dbo.spViewCustGroupChildren @ParentGroupID = null, @OfficeID = null, @contactID = %1");
    const QString id = QStringLiteral("ID"), name = QStringLiteral("Description");
    // A person with no view permissions at all.
    EXPECT_EQ(Rows(list.arg(9999), id, name), (QStringList{"13:Annex", "12:Depot", "11:South"}));
    // The children list applies the same rule: of the two top groups, South alone is left.
    EXPECT_EQ(Rows(children.arg(9999), QStringLiteral("CustGroupID"), QStringLiteral("CustGroup")), QStringList{"11:South"});
    // A null contact turns the check off, and North is back.
    EXPECT_EQ(Rows(children.arg(QStringLiteral("null")), QStringLiteral("CustGroupID"), QStringLiteral("CustGroup")),
              (QStringList{"10:North", "11:South"}));
}

TEST_F(CustGroupsProceduresTest, AGroupsServicesAreThoseOfItsMembersContractsEachOnce)
{
    Exec(QStringLiteral("insert into dbo.Service (serviceID, Description) values (901, 'Voice'), (902, 'Data'), (903, 'Fax')"));
    SetMembers(10, QStringLiteral("'A100','Z9'"));
    // Members 101 and 103 both have Voice, so it could appear twice. Data has a disconnection date
    // in the past, and Fax belongs to customer 102, who is not in the group.
    Exec(QStringLiteral("insert into dbo.Contract (CustID, OutServiceID, DisconDate) values (101, 901, null), (103, 901, null), "
                        "(103, 902, '2020-01-01'), (102, 903, null)"));
    const QString sql = QStringLiteral("exec dbo.spViewServicesForCustGroup_NEW @custGroupId = 10, @activeOnly = %1");
    EXPECT_EQ(Rows(sql.arg(1), QStringLiteral("ServiceID"), QStringLiteral("Description")), (QStringList{"901:Voice"}));
    // Without the active filter the disconnected Data contract counts too. Voice still appears
    // once, and Fax stays out.
    EXPECT_EQ(Rows(sql.arg(0), QStringLiteral("ServiceID"), QStringLiteral("Description")), (QStringList{"902:Data", "901:Voice"}));
    // Group 11 has no members, so it has no contracts to take services from.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewServicesForCustGroup_NEW @custGroupId = 11, @activeOnly = 1"), QStringLiteral("ServiceID"),
                   QStringLiteral("Description")),
              QStringList());
}

} // namespace
