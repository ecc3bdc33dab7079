// The customer group record over a fresh database: the row with its members
// (sent as quoted account numbers) and FTP destinations saved in one
// transaction, a parent below the group refused, and the front's tree
// children and contact.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/custgroups/dm_CustGroups.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "parties/custgroups/un_CustGroups.h"
#include "parties/custgroups/un_OrvoCust.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"

#include <gtest/gtest.h>

namespace {

// Builds a member without a CustID, since saving finds the customer by account number alone.
IOrvoCustPtr Cust(const QString& AcctNo, const QString& AcctName = QString())
{
    auto cust = std::make_shared<TOrvoCust>();
    cust->SetAccountNo(AcctNo);
    cust->SetAccountName(AcctName);
    return cust;
}

// "AcctNo/AcctName/CustID" of each member, in list order.
QStringList MembersOf(const IOrvoCustGroup& Group)
{
    QStringList rows;
    const IListPtr list = Group.GetCustomers();
    for (int i = 0; i < list->Count(); ++i) {
        const auto c = std::dynamic_pointer_cast<IOrvoCust>(list->Item(i));
        rows << QStringLiteral("%1/%2/%3").arg(c->GetAccountNo(), c->GetAccountName()).arg(c->GetCustID());
    }
    return rows;
}

TEST(CustGroupAcctNoListTest, QuotesEveryAccountNumberInListOrder)
{
    // Each quote inside a number is doubled: x'' holds two, which become four, and the closing
    // quote makes five in a row. An empty list gives an empty text rather than a pair of quotes,
    // and a repeated number stays repeated.
    const struct {
        QStringList Numbers;
        QString Text;
    } cases[] = {
        {{}, QString()},
        {{"A1"}, QStringLiteral("'A1'")},
        {{"A1", "B2"}, QStringLiteral("'A1','B2'")},
        {{"O'Neil", "x''"}, QStringLiteral("'O''Neil','x'''''")},
        {{"A1", "A1"}, QStringLiteral("'A1','A1'")},
    };
    for (const auto& c : cases) {
        TOrvoCustList list;
        for (const QString& n : c.Numbers)
            list.Add(Cust(n));
        EXPECT_EQ(CustGroupAcctNoList(list), c.Text) << c.Numbers.join(QLatin1Char(' ')).toStdString();
    }
}

// The fixture's groups form one chain, North (10) over Depot (12) over Bay (13), with South (11)
// beside it at the top. North is the only group with members. Every test starts from these rows,
// so the IDs and names expected below can be traced back to SetUp.
class CustGroupTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of Maintenance > Customer Groups.
        orvotest::ActWithRights(Db(), {192});
        // The doubled quotes are SQL escapes: the stored number is O'N-1 and the stored name
        // O'Neil Ltd.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (101, 'Acme', 'A100'), (102, 'O''Neil Ltd', 'O''N-1'), "
             "(103, 'Zed', 'Z9')");
        Exec("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID, ParentGroupID) values "
             "(10, 'North', 1, 1, null), (11, 'South', 1, 2, null), (12, 'Depot', 1, 1, 10), (13, 'Bay', 1, 1, 12)");
        // The links are inserted against the order of the account numbers, so the sorted result of
        // a load cannot be mere insertion order.
        Exec("insert into dbo.CustCustGroup (CustGroupID, CustID) values (10, 103), (10, 101)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Reads the membership straight from the table, past the group object. The IDs are sorted so
    // that the text does not depend on the order in which they were saved; a group without members
    // gives an empty string.
    QString MembersInDb(int Group)
    {
        return Cell(QStringLiteral("select group_concat(CustID, ',') from (select CustID from dbo.CustCustGroup "
                                   "where CustGroupID = %1 order by CustID)")
                        .arg(Group))
            .toString();
    }
    // The factory can create the group only after SetUpTestSuite has registered the domain
    // classes.
    static IOrvoCustGroupPtr NewGroup() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustGroup>(); }
    static IOrvoCustGroupPtr Loaded(int ID)
    {
        auto group = NewGroup();
        group->Load(ID);
        return group;
    }
};

TEST_F(CustGroupTest, ANewGroupStartsEmptyAtTheTopOfTheTree)
{
    const auto group = NewGroup();
    EXPECT_EQ(group->GetID(), -1);
    EXPECT_EQ(group->GetParentGroupID(), -1);
    EXPECT_EQ(group->GetCompanyID(), -1);
    EXPECT_EQ(group->GetOfficeID(), -1);
    EXPECT_EQ(group->GetDescription(), QString());
    EXPECT_EQ(group->GetCustomers()->Count(), 0);
    EXPECT_EQ(group->GetCdrFTPAddresses()->Count(), 0);
}

TEST_F(CustGroupTest, LoadingReadsTheRowAndTheMembersByAccountNumberOnly)
{
    const auto group = Loaded(12);
    EXPECT_EQ(group->GetDescription(), QStringLiteral("Depot"));
    EXPECT_EQ(group->GetParentGroupID(), 10);
    EXPECT_EQ(group->GetOfficeID(), 1);
    EXPECT_EQ(MembersOf(*group), QStringList{});

    // The same object is loaded again, so the parent 10 read from Depot has to give way to -1 and
    // must not linger.
    group->Load(10);
    EXPECT_EQ(group->GetParentGroupID(), -1) << "null parent";
    EXPECT_EQ(MembersOf(*group), (QStringList{"A100/Acme/0", "Z9/Zed/0"})) << "CustID is not filled";
    EXPECT_EQ(orvotest::ErrorOf([&] { group->Load(99); }), EDataSetIsEmpty(99, QStringLiteral("TdmCustGroups")).Message());
}

TEST_F(CustGroupTest, ANewGroupSavesItsRowAndMembersWithQuotesInAccountNumbers)
{
    const auto group = NewGroup();
    group->SetDescription(QStringLiteral("West"));
    group->SetCompanyID(1);
    group->SetOfficeID(1);
    group->SetParentGroupID(10);
    group->GetCustomers()->Add(Cust(QStringLiteral("O'N-1"), QStringLiteral("O'Neil Ltd")));
    // A100 is added twice on purpose: the text sent repeats it, yet customer 101 must end up in
    // the table once. It is also given no name, so the Acme read back below comes from the
    // customer row.
    group->GetCustomers()->Add(Cust(QStringLiteral("A100")));
    group->GetCustomers()->Add(Cust(QStringLiteral("A100")));
    group->Save();

    ASSERT_GT(group->GetID(), 0);
    EXPECT_EQ(MembersInDb(group->GetID()), QStringLiteral("101,102"));
    // A second object is loaded, so the values compared come from the database and not from what
    // was set above.
    const auto again = Loaded(group->GetID());
    EXPECT_EQ(again->GetDescription(), QStringLiteral("West"));
    EXPECT_EQ(again->GetParentGroupID(), 10);
    EXPECT_EQ(MembersOf(*again), (QStringList{"A100/Acme/0", "O'N-1/O'Neil Ltd/0"}));

    // A second save of the loaded group sends the complete membership again.
    again->GetCustomers()->Delete(0);
    // Entry 0 was A100. Customer 101 disappears from the table because a save replaces the stored
    // members and does not merely add to them.
    again->Save();
    EXPECT_EQ(MembersInDb(group->GetID()), QStringLiteral("102"));
}

TEST_F(CustGroupTest, AFailedMemberSaveUndoesTheWholeSave)
{
    const auto group = NewGroup();
    group->SetDescription(QStringLiteral("West"));
    group->GetCustomers()->Add(Cust(QStringLiteral("NOPE")));
    EXPECT_EQ(orvotest::ErrorOf([&] { group->Save(); }), QStringLiteral("No customer has the account number 'NOPE'."));
    // The object must not keep an ID from the insert that was undone; at -1 it still counts as
    // new.
    EXPECT_EQ(group->GetID(), -1);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustGroup where Description = 'West'")).toInt(), 0);

    // The same failure on an existing group: both the old name and the old members have to
    // survive, with nothing of the change left behind.
    const auto north = Loaded(10);
    north->SetDescription(QStringLiteral("Renamed"));
    north->GetCustomers()->Add(Cust(QStringLiteral("NOPE")));
    EXPECT_THROW(north->Save(), rtl::Exception);
    EXPECT_EQ(Cell(QStringLiteral("select Description from dbo.CustGroup where ID = 10")).toString(), QStringLiteral("North"));
    EXPECT_EQ(MembersInDb(10), QStringLiteral("101,103"));
}

TEST_F(CustGroupTest, AParentThatIsTheGroupOrBelowItIsRefused)
{
    // Bay lies two levels below North, so the pair 10 and 13 shows that the check follows the
    // whole chain and not just direct children. Moving to another branch or to the top (-1) is
    // allowed.
    const struct {
        int Group;
        int Parent;
        QString Error;
    } cases[] = {
        {10, 10, TdmCustGroups::ParentCycleMessage()},
        {10, 12, TdmCustGroups::ParentCycleMessage()},
        {10, 13, TdmCustGroups::ParentCycleMessage()},
        {12, 13, TdmCustGroups::ParentCycleMessage()},
        {12, 11, QStringLiteral("no error")},
        {13, -1, QStringLiteral("no error")},
        {11, 13, QStringLiteral("no error")},
    };
    // The order of the cases matters, since accepted moves stay in the table. Depot goes under
    // South first, which puts Bay below South too; only after Bay has moved to the top can South
    // go under Bay without a cycle.
    for (const auto& c : cases) {
        const auto group = Loaded(c.Group);
        // Taken before the change, because a refused save must leave this value in the table.
        const int before = group->GetParentGroupID();
        group->SetParentGroupID(c.Parent);
        EXPECT_EQ(orvotest::ErrorOf([&] { group->Save(); }), c.Error) << c.Group << " under " << c.Parent;
        const QVariant stored = Cell(QStringLiteral("select ParentGroupID from dbo.CustGroup where ID = %1").arg(c.Group));
        // The top of the tree is null in the table and -1 in the object, so the null is converted
        // before comparing.
        EXPECT_EQ(stored.isNull() ? -1 : stored.toInt(), c.Error == QStringLiteral("no error") ? c.Parent : before);
    }
}

TEST_F(CustGroupTest, FtpDestinationsAreLoadedAndSavedThroughTheirHooksInTheSaveTransaction)
{
    // Declared before the hooks, whose lambdas write to it by reference.
    QStringList calls;
    orvotest::ScopedHook hooks(TCustGroupSeams::CdrFtp, {});
    TCustGroupSeams::CdrFtp.Load = [&](int ID, IOwnedItemList&) { calls << QStringLiteral("load %1").arg(ID); };
    // The hook notes the call and then throws, to show that a failure in the destinations undoes
    // the group row and members too.
    TCustGroupSeams::CdrFtp.Save = [&](int ID, IOwnedItemList&) {
        calls << QStringLiteral("save %1").arg(ID);
        throw EOrvoException(QStringLiteral("ftp refused"));
    };
    const auto group = Loaded(10);
    group->SetDescription(QStringLiteral("Renamed"));
    // Removes A100, so the membership really differs from the stored one; otherwise finding 101
    // and 103 afterwards would prove nothing.
    group->GetCustomers()->Delete(0);
    EXPECT_EQ(orvotest::ErrorOf([&] { group->Save(); }), QStringLiteral("ftp refused"));
    EXPECT_EQ(calls, (QStringList{"load 10", "save 10"}));
    EXPECT_EQ(Cell(QStringLiteral("select Description from dbo.CustGroup where ID = 10")).toString(), QStringLiteral("North"));
    EXPECT_EQ(MembersInDb(10), QStringLiteral("101,103")) << "the members are rolled back with the destinations";
}

TEST_F(CustGroupTest, TheFrontListsTreeChildrenAndKeepsItsContact)
{
    TOrvoCustGroups front;
    EXPECT_EQ(front.GetContactID(), -1);
    front.SetContactID(7);
    EXPECT_EQ(front.GetContactID(), 7);
    front.SetContactID(-1);
    EXPECT_EQ(front.GetContactID(), -1);

    // One list serves all the calls below, so each result also shows whether the rows of the call
    // before were cleared.
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    auto rows = [&] {
        QStringList r;
        for (int i = 0; i < list->Count(); ++i) {
            const auto item = std::dynamic_pointer_cast<IIdentityDescription>(list->Item(i));
            r << QStringLiteral("%1:%2").arg(item->getId()).arg(item->getDescription());
        }
        return r;
    };
    // The first argument is the parent, with -1 for the top, and the second the office. South is
    // left out because it belongs to office 2, though its company is the same.
    front.LoadCustGroupTreeDetail(-1, 1, *list);
    EXPECT_EQ(rows(), (QStringList{"10:North"}));
    // An office of -1 means no restriction by office, which brings South in.
    front.LoadCustGroupTreeDetail(-1, -1, *list);
    EXPECT_EQ(rows(), (QStringList{"10:North", "11:South"})) << "emptied first";
    // Only direct children are listed: Bay is in office 1 as well, but it hangs under Depot.
    front.LoadCustGroupTreeDetail(10, 1, *list);
    EXPECT_EQ(rows(), (QStringList{"12:Depot"}));
    // Bay has no children, so the list must come back empty and not still hold Depot.
    front.LoadCustGroupTreeDetail(13, 1, *list);
    EXPECT_EQ(rows(), QStringList{});
}

} // namespace
