// The engine's own wall around the rights over rights and around a customer's
// merge and delete: a clerk's session calling the procedures directly is
// refused with the command's message and changes nothing; the administrator's
// session makes the same calls.
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Calls the procedures that change rights, group members, customer views and whole customers, and
// checks who may do so. SetUp builds an administrator, a deputy, a clerk, their groups and two
// customers; ActAs then decides for whom the session speaks. Calls lists the guarded writes with
// the refusal expected for each, and the tests run that list as different users and compare the
// text that Run returns. Digest supplies a picture of the whole database for proving that a
// refused call left no trace. Later tests look at single rules that the list cannot show, such as
// a merge followed by a delete.
constexpr int AdministratorsGroup = 1;

// Rights reach a person only through groups here: a GroupViewPermission row gives a group a right,
// and membership passes it on. Right 0 stands for every right.
class RightsGatesTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The acting administrator holds every right through a group of his
        // own, so that the calls on the administrators' group leave him his.
        Admin = People().AddPerson({.LastName = QStringLiteral("Admin"), .Login = QStringLiteral("admin"), .CustID = 1, .OfficeID = 1});
        Exec(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, 0)"),
             {People().AddGroup(QStringLiteral("Owners"), 0, {Admin})});
        Deputy = People().AddPerson({.LastName = QStringLiteral("Deputy"), .Login = QStringLiteral("deputy"), .CustID = 1, .OfficeID = 1});
        // Gives the administrators' group a member other than Admin, so the call that takes the
        // administrator out of his group has someone to remove without touching the acting user.
        People().AddToGroup(AdministratorsGroup, Deputy);
        Clerk = People().AddPerson({.LastName = QStringLiteral("Clerk"), .Login = QStringLiteral("clerk"), .CustID = 1, .OfficeID = 1});
        Clerks = People().AddGroup(QStringLiteral("Clerks"), 0, {Clerk});
        Sales = People().AddGroup(QStringLiteral("Sales"));
        // Right 1 is there for the call that takes a right away from the clerk's own group. Right
        // 2 is the one the copier of access groups lacks in a later test.
        for (const int right : {1, 2})
            Exec(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, :p)"), {Clerks, right});
        Kept = People().AddCustomer({.AcctName = QStringLiteral("Kept"), .OwnerID = Admin});
        Duplicate = People().AddCustomer({.AcctName = QStringLiteral("Duplicate"), .OwnerID = Admin});
        // The contract starts with Kept, and the first of the listed calls moves it to Duplicate.
        Exec(QStringLiteral("insert into dbo.Contract (ContractID, CustID) values (:k, :c)"), {KeptsContract, Kept});
    }

    void Exec(const QString& Sql, const QVariantList& Values = {}) { Db().ExecSQL(Sql, Values); }
    // Runs a statement and returns the engine's message, or "no error" when it succeeds, so that
    // both outcomes compare as text.
    QString Run(const QString& Sql, const QVariantList& Values = {})
    {
        return orvotest::ErrorOf([&] { Exec(Sql, Values); });
    }
    // Sets the person the session acts for. It lasts on this connection until the next ActAs;
    // other connections are not affected and must set their own.
    void ActAs(int ContactID) { Exec(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {ContactID}); }
    // A person granted rights through a group of his own.
    int UserWithRights(const QString& Name, std::initializer_list<int> Rights)
    {
        // The person gets a new group, so calls that change Clerks, Sales or the administrators
        // neither add to nor take from these rights. The caller still has to pass the returned ID
        // to ActAs.
        const int person = People().AddPerson({.LastName = Name, .Login = Name.toLower(), .CustID = 1, .OfficeID = 1});
        const int group = People().AddGroup(Name + QStringLiteral("'s group"), 0, {person});
        for (const int right : Rights)
            Exec(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, :p)"), {group, right});
        return person;
    }

    // Every row of every table, as text: equal before and after means nothing changed.
    QString Digest()
    {
        // Table names are read from the database itself, so a newly added table is covered without
        // a change here.
        QStringList out;
        db::Query tables(&Db());
        tables.SetSQL(QStringLiteral("select name from dbo.sqlite_master where type = 'table' order by name"));
        tables.Open();
        QStringList names;
        for (tables.First(); !tables.Eof(); tables.Next())
            names << tables.Fields(0).AsString();
        for (const QString& name : names) {
            db::Query rows(&Db());
            // Sorting by rowid keeps the text stable between two calls; without it a mere change
            // of reading order could look like a change of data. The quotes allow table names that
            // are not plain words.
            rows.SetSQL(QStringLiteral("select * from dbo.\"%1\" order by rowid").arg(name));
            rows.Open();
            for (rows.First(); !rows.Eof(); rows.Next()) {
                // Each line begins with its table's name, so equal rows in two tables remain
                // distinct.
                QStringList row{name};
                // Null and an empty string both become empty text, so a change from one to the
                // other would not show in the digest.
                for (int f = 0; f < rows.FieldCount(); ++f)
                    row << rows.Fields(f).AsVariant().toString();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }

    struct Call {
        // Serves as the label in failure messages and as the key by which
        // EachWindowsRightOpensItsOwnCallsOnly picks its calls. Renaming one here means renaming
        // it there too.
        const char* What;
        QString Sql;
        QVariantList Values;
        // The full message, compared exactly; a refusal for another reason does not pass.
        QString Refusal;
    };
    // The writes the windows hide from a clerk, each with the refusal the engine gives.
    std::vector<Call> Calls()
    {
        // The list is built on each call and not kept as a constant, because its values are the
        // IDs that SetUp has just assigned.
        const QString rights = QStringLiteral("You do not have permission to change the rights of user groups.");
        const QString members = QStringLiteral("You do not have permission to change the members of user groups.");
        const QString views = QStringLiteral("You do not have permission to change which customers users may see.");
        // With @Selected true the group gains the right, with false it loses it; the right 0
        // passed below therefore takes every right away.
        const QString setRight = QStringLiteral("exec dbo.spSetGroupViewPermissions @GroupId = :g, @ViewPermID = :p, @Selected = :s");
        // Here the flag works the other way round: true removes the person from the group, false
        // puts him in.
        const QString member = QStringLiteral("exec dbo.spUpdateContactPermGroup @contactID = :c, @groupID = :g, @delete = :d");
        // The order matters to a user who is allowed everything. The contract is moved and the
        // customers merged while Duplicate still exists, and only then is Duplicate deleted. Kept
        // outlives all of this and serves the clone, the mass update and the customer views.
        return {
            {"move a contract", QStringLiteral("exec dbo.spMoveContract @contractId = :k, @newCustId = :c, @contactId = :u"),
             {KeptsContract, Duplicate, Clerk}, QStringLiteral("You do not have permission to move contracts.")},
            {"merge", QStringLiteral("exec dbo.spMergeCustomer @ParentCustID = :p, @ChildCustID = :c, @ContactID = :u"),
             {Kept, Duplicate, Clerk}, QStringLiteral("You do not have permission to merge customers.")},
            {"delete", QStringLiteral("exec dbo.spCust_Delete @CustID = :c"), {Duplicate},
             QStringLiteral("You do not have permission to delete customers.")},
            {"clone", QStringLiteral("exec dbo.spCloneCustomer @CustIDtoClone = :c"), {Kept},
             QStringLiteral("You do not have permission to clone customers.")},
            {"mass update of people", MassUpdate, {QString::number(Kept), Clerk, false},
             QStringLiteral("You do not have permission to change the people of customers.")},
            {"own group gains a right", setRight, {Clerks, 219, true}, rights},
            {"own group loses a right", setRight, {Clerks, 1, false}, rights},
            {"another group gains a right", setRight, {Sales, 219, true}, rights},
            {"administrators lose every right", setRight, {AdministratorsGroup, 0, false}, rights},
            {"himself into the administrators", member, {Clerk, AdministratorsGroup, false}, members},
            {"the administrator out of his group", member, {Deputy, AdministratorsGroup, true}, members},
            {"himself into another group", member, {Clerk, Sales, false}, members},
            {"himself out of his group", member, {Clerk, Clerks, true}, members},
            {"a grouping's members", QStringLiteral("exec dbo.spUpdateUserGroups @UserGroupingID = 4, @UserID = :u, @GroupID = 6, @InGroup = 1"),
             {Clerk}, QStringLiteral("You do not have permission to manage user groupings.")},
            {"a user's groups", QStringLiteral("exec dbo.spUpdateGroupsForContact @Option = 4, @ContactID = :u, @GroupID = 6, @Selected = 1"),
             {Clerk}, QStringLiteral("You do not have permission to change the groups of users.")},
            {"a customer to see", QStringLiteral("exec dbo.spUpdateViewPerm_Cust @ContactID = :u, @CustID = :c, @CanView = 1"),
             {Clerk, Kept}, views},
            {"another user's customers to see",
             QStringLiteral("exec dbo.spUpdateViewPerm_Contact @ContactIDFrom = :u, @ContactIDTo = :a, @CanView = 1"), {Clerk, Admin}, views},
            {"the administrator's groups",
             QStringLiteral("exec dbo.spCopyAccessGroupsBetweenUsers @DestContactID = :d, @SrcContactID = :s, @RemoveExtras = 0"),
             {Clerk, Admin}, QStringLiteral("You do not have permission to copy access groups.")},
            {"the administrator's customer views",
             QStringLiteral("exec dbo.spCopyAccountViewPermissionsBetweenUsers @DestContactID = :d, @SrcContactID = :s, @RemoveExtras = 0"),
             {Clerk, Admin}, QStringLiteral("You do not have permission to copy account view permissions.")},
        };
    }

    // Changes the owner only; every other role is switched off. The values are the customer IDs as
    // text, the new owner, and whether owners of stock accounts may be changed, which the last two
    // tests of mass updates set to true and the list sets to false.
    const QString MassUpdate = QStringLiteral(
        "exec dbo.spCustMassUpdates @CustIDs = :ids, @ContactID = :u, @ChangeOwner = 1, @ChangeServicer = 0, @ChangeOps = 0, "
        "@ChangeDebtCollector = 0, @ChangeBRM = 0, @ChangeSalesAdmin = 0, @CascadeOwnerChanges = 0, @allowChangeStockAcctOwner = :stock");
    // A fixed ID, because the contract is inserted by plain SQL and not through a helper that
    // would return one.
    static constexpr int KeptsContract = 9;
    // These are 0 until SetUp fills them, so nothing may use them earlier.
    int Admin = 0, Deputy = 0, Clerk = 0, Clerks = 0, Sales = 0, Kept = 0, Duplicate = 0;
};

TEST_F(RightsGatesTest, AClerksDirectCallsAreRefusedWithTheCommandsMessageAndChangeNothing)
{
    ActAs(Clerk);
    for (const Call& call : Calls()) {
        // Taken anew before each call, so a change is blamed on the call that made it and not on
        // all that follow.
        const QString before = Digest();
        EXPECT_EQ(Run(call.Sql, call.Values), call.Refusal) << call.What;
        // Compared inside EXPECT_TRUE on purpose: EXPECT_EQ would print the contents of the whole
        // database twice on a failure.
        EXPECT_TRUE(Digest() == before) << call.What << " changed the database";
    }
}

TEST_F(RightsGatesTest, TheAdministratorsSessionMakesTheSameCalls)
{
    ActAs(Admin);
    // Each call works on what the earlier ones left behind, unlike in the refused runs, where the
    // data stays the same throughout.
    for (const Call& call : Calls())
        EXPECT_EQ(Run(call.Sql, call.Values), QStringLiteral("no error")) << call.What;
    // The clone may take the deleted duplicate's ID again.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer where AcctName = 'Duplicate'")).toInt(), 0);
    // The clerk was put among the administrators by one of the calls, and none of the later ones
    // took him out, so exactly one row must be left.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.GroupContactControlContact where GroupID = :g and ContactID = :c"),
                                 {AdministratorsGroup, Clerk})
                  .toInt(),
              1);
}

TEST_F(RightsGatesTest, ASessionActingForNobodyHoldsNoRight)
{
    // Neither 0 nor -1 names a person, and neither may be read as "no restriction". As every call
    // is refused, the second round meets the same data as the first.
    for (const int nobody : {0, -1}) {
        ActAs(nobody);
        for (const Call& call : Calls())
            EXPECT_EQ(Run(call.Sql, call.Values), call.Refusal) << call.What << " as " << nobody;
    }
}

TEST_F(RightsGatesTest, EachWindowsRightOpensItsOwnCallsOnly)
{
    // Right 8 covers both the rights of groups and their members, hence the eight calls. The texts
    // must equal the What of the calls letter by letter, or the call is expected to be refused.
    const QStringList groupAccessRights{"own group gains a right", "own group loses a right", "another group gains a right",
                                        "administrators lose every right", "himself into the administrators",
                                        "the administrator out of his group", "himself into another group", "himself out of his group"};
    // Each row names one right and the calls it opens; all others must still give their own
    // refusal. Merging appears in no row, so none of these rights may allow it; its own right,
    // 120, has a test further down.
    const struct {
        int Right;
        QStringList Opens;
    } cases[] = {
        {8, groupAccessRights},
        {99, {"a grouping's members"}},
        {38, {"a user's groups"}},
        {40, {"a customer to see", "another user's customers to see"}},
        {387, {"the administrator's groups"}},
        {487, {"the administrator's customer views"}},
        {119, {"delete"}},
        {367, {"clone"}},
        {206, {"mass update of people"}},
        {427, {"move a contract"}},
    };
    // All holders work on one database, and what one of them changes stays for the next. The
    // holder of 119 deletes Duplicate, for example, before those of 367, 206 and 427 have their
    // turn, so moving a row can alter what its calls meet.
    for (const auto& c : cases) {
        // The right's number goes into the name, so every holder has a login of his own, such as
        // holder8 or holder99.
        ActAs(UserWithRights(QStringLiteral("Holder%1").arg(c.Right), {c.Right}));
        for (const Call& call : Calls())
            EXPECT_EQ(Run(call.Sql, call.Values), c.Opens.contains(QLatin1String(call.What)) ? QStringLiteral("no error") : call.Refusal)
                << c.Right << " " << call.What;
    }
}

TEST_F(RightsGatesTest, AMassUpdateMayChangeStockAccountOwnersOnlyWithThatRight)
{
    ActAs(UserWithRights(QStringLiteral("Updater"), {206}));
    // Right 206 is enough for this update when the last value is false, as the list of calls
    // shows. Setting it to true is what asks for the second right.
    EXPECT_EQ(Run(MassUpdate, {QString::number(Kept), Clerk, true}),
              QStringLiteral("You do not have permission to change the owners of stock accounts."));
    // The owner is still Admin: the update was refused as a whole and not merely carried out
    // without the stock accounts.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select UOwnerID from dbo.Customer where CustID = :c"), {Kept}).toInt(), Admin);
    // With 275 added to 206 the very same call succeeds, and the owner becomes the clerk.
    ActAs(UserWithRights(QStringLiteral("Stockist"), {206, 275}));
    EXPECT_EQ(Run(MassUpdate, {QString::number(Kept), Clerk, true}), QStringLiteral("no error"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select UOwnerID from dbo.Customer where CustID = :c"), {Kept}).toInt(), Clerk);
}

TEST_F(RightsGatesTest, AClerksChangeOfAContractsServiceIsRefusedBeforeAnythingElse)
{
    ActAs(Clerk);
    // The test sets up no service for this call, and the answer is still the one about permission,
    // which shows that the right is checked before the new service.
    EXPECT_EQ(Run(QStringLiteral("exec dbo.spChangeContractService @contractID = :k, @NewOutServiceID = 1"), {KeptsContract}),
              QStringLiteral("You do not have permission to change a contract's service."));
}

TEST_F(RightsGatesTest, TheMergeRightDeletesTheDuplicateItsMergeEmptiedAndNoOtherCustomer)
{
    // Right 120 allows merging but is not the right to delete, which is 119. Any delete that
    // succeeds below owes it to the merge before it.
    const int merger = UserWithRights(QStringLiteral("Merger"), {120});
    const int other = People().AddCustomer({.AcctName = QStringLiteral("Other"), .OwnerID = Admin});
    ActAs(merger);
    // An ASSERT, since the deletes below say nothing unless this merge took place.
    ASSERT_EQ(Run(QStringLiteral("exec dbo.spMergeCustomer @ParentCustID = :p, @ChildCustID = :c, @ContactID = :u"), {Kept, Duplicate, merger}),
              QStringLiteral("no error"));
    // Other was never merged into anything, so having just merged a different customer does not
    // help; the permission covers the emptied duplicate alone.
    EXPECT_EQ(Run(QStringLiteral("exec dbo.spCust_Delete @CustID = :c"), {other}), QStringLiteral("You do not have permission to delete customers."));
    EXPECT_EQ(Run(QStringLiteral("exec dbo.spCust_Delete @CustID = :c"), {Duplicate}), QStringLiteral("no error"));
    // One of the two is left: Duplicate is gone and Other remains.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer where CustID in (:a, :b)"), {Duplicate, other}).toInt(), 1);

    // Another session of the same user never merged anything.
    const int second = People().AddCustomer({.AcctName = QStringLiteral("Second"), .OwnerID = Admin});
    // Repeats the merge with a new duplicate, which this session could now delete but leaves
    // alone.
    ASSERT_EQ(Run(QStringLiteral("exec dbo.spMergeCustomer @ParentCustID = :p, @ChildCustID = :c, @ContactID = :u"), {Kept, second, merger}),
              QStringLiteral("no error"));
    // A second connection to the same database has a session of its own. It must be told whom it
    // acts for, as ActAs reaches only the first connection.
    auto elsewhere = Database().NewConnection();
    elsewhere->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {merger});
    // Same user, same emptied customer, but refused: the allowance belongs to the session that
    // merged and not to the person.
    EXPECT_EQ(orvotest::ErrorOf([&] { elsewhere->ExecSQL(QStringLiteral("exec dbo.spCust_Delete @CustID = :c"), {second}); }),
              QStringLiteral("You do not have permission to delete customers."));
}

TEST_F(RightsGatesTest, AGroupingOverTheRightsTablesIsTheAdministeringWindowsToChange)
{
    // A grouping names the tables its procedures write to. Number 30 leads to the members of
    // access groups and 31 to the customers a user may see, so both would be a second way into
    // tables that other rights protect.
    Exec(QStringLiteral("insert into dbo.UserGrouping (UserGroupingID, Description, GroupTableName, PrimaryKeyName, LinkTableName, "
                        "LinkPrimaryKey) values (30, 'Access groups', 'GroupContactControl', 'GroupID', 'GroupContactControlContact', 'GroupID'), "
                        "(31, 'Customers seen', 'Customer', 'CustID', 'ViewPermCust', 'CustID')"));
    // Rights 38 and 99 open the two grouping procedures, so a refusal below cannot come from
    // lacking the right to call them.
    const int manager = UserWithRights(QStringLiteral("Manager"), {38, 99});
    ActAs(manager);
    const QString members = QStringLiteral("You do not have permission to change the members of user groups.");
    // If this succeeded, the manager would have made himself an administrator. The refusal is the
    // one that changing group members directly would give.
    EXPECT_EQ(Run(QStringLiteral("exec dbo.spUpdateUserGroups @UserGroupingID = 30, @UserID = :u, @GroupID = :g, @InGroup = 1"),
                  {manager, AdministratorsGroup}),
              members);
    // The other procedure reaches the same table through @Option, so it needs the same check.
    EXPECT_EQ(Run(QStringLiteral("exec dbo.spUpdateGroupsForContact @Option = 30, @ContactID = :u, @GroupID = :g, @Selected = 1"),
                  {manager, AdministratorsGroup}),
              members);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.GroupContactControlContact where ContactID = :u and GroupID = :g"),
                                 {manager, AdministratorsGroup})
                  .toInt(),
              0);
    // Under grouping 31 the @GroupID is really a customer's ID, and the refusal changes to the one
    // for customer views.
    EXPECT_EQ(Run(QStringLiteral("exec dbo.spUpdateUserGroups @UserGroupingID = 31, @UserID = :u, @GroupID = :c, @InGroup = 1"),
                  {manager, Kept}),
              QStringLiteral("You do not have permission to change which customers users may see."));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.ViewPermCust where ContactID = :u"), {manager}).toInt(), 0);
    // Grouping 4 goes through with the same user and procedure, so it is the tables behind 30 and
    // 31 that cause the refusals.
    EXPECT_EQ(Run(QStringLiteral("exec dbo.spUpdateUserGroups @UserGroupingID = 4, @UserID = :u, @GroupID = 6, @InGroup = 1"), {manager}),
              QStringLiteral("no error"));
}

TEST_F(RightsGatesTest, CopyingAccessGroupsOntoOneselfGivesNoRightOneDoesNotHold)
{
    // Right 387 opens the copying itself; right 1 is the only other one he holds, and what he may
    // give himself is measured against these two.
    const int copier = UserWithRights(QStringLiteral("Copier"), {387, 1});
    const int peer = UserWithRights(QStringLiteral("Peer"), {1});
    const int newcomer = People().AddPerson({.LastName = QStringLiteral("Newcomer"), .Login = QStringLiteral("new"), .CustID = 1});
    ActAs(copier);
    const QString copy = QStringLiteral("exec dbo.spCopyAccessGroupsBetweenUsers @DestContactID = :d, @SrcContactID = :s, @RemoveExtras = 0");
    const QString groupsOf = QStringLiteral("select count(*) from dbo.GroupContactControlContact where ContactID = :c");
    // Read from the database before any copy, so the later checks compare against the real
    // starting count.
    const int held = Db().ExecSQLScalar(groupsOf, {copier}).toInt();
    // Admin's group carries right 0, which means every right, so copying it would lift the copier
    // to an administrator's level.
    EXPECT_EQ(Run(copy, {copier, Admin}), QStringLiteral("You cannot give yourself rights you do not hold."));
    // The clerk's group has rights 1 and 2. Holding 1 is not enough; a single missing right
    // refuses the copy.
    EXPECT_EQ(Run(copy, {copier, Clerk}), QStringLiteral("You cannot give yourself rights you do not hold.")) << "right 2";
    EXPECT_EQ(Db().ExecSQLScalar(groupsOf, {copier}).toInt(), held);
    EXPECT_EQ(Run(copy, {copier, peer}), QStringLiteral("no error")) << "right 1 is his already";
    // He gains the peer's group and keeps his own, because @RemoveExtras is 0: one group more than
    // before.
    EXPECT_EQ(Db().ExecSQLScalar(groupsOf, {copier}).toInt(), held + 1);
    // The clerk's group was refused to the copier himself just above. The limit applies to the
    // acting user as the receiver, not to other people.
    EXPECT_EQ(Run(copy, {newcomer, Clerk}), QStringLiteral("no error")) << "another person's groups are the command's to copy";
}

TEST_F(RightsGatesTest, ANewPersonsViewOfHisOwnCustomerNeedsNoRightAnyOtherDoes)
{
    ActAs(Clerk);
    // The person belongs to Kept, which is what makes Kept his own customer in the calls below.
    const int person = People().AddPerson({.LastName = QStringLiteral("Contact"), .CustID = Kept});
    const QString grant = QStringLiteral("exec dbo.spUpdateViewPerm_Cust @ContactID = :p, @CustID = :c, @CanView = :v");
    EXPECT_EQ(Run(grant, {person, Kept, true}), QStringLiteral("no error"));
    // The same call for a customer that is not his own falls back to the general rule and is
    // refused.
    EXPECT_EQ(Run(grant, {person, Duplicate, true}), QStringLiteral("You do not have permission to change which customers users may see."));
    // The exception covers giving the view and not taking it away, even for his own customer.
    EXPECT_EQ(Run(grant, {person, Kept, false}), QStringLiteral("You do not have permission to change which customers users may see."));
    // The IDs are joined into one text and then read as a number. A second row would give
    // something like "5,6", which converts to 0, so the check proves both the customer and that
    // there is only one.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select group_concat(CustID) from dbo.ViewPermCust where ContactID = :p"), {person}).toInt(),
              Kept);
}

} // namespace
