// The shell's procedures (permissions, groups, groupings, customer view
// permissions, log-in look-ups) and the seed of a fresh installation.
#include "dbengine/EngineApi.h"
#include "database/procedures/shell/ShellDatabase.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include <set>

namespace {

// Runs the shell's stored procedures and functions as SQL text on the fixture's database and
// compares the rows, scalar values and errors that come back. The helpers do the plumbing:
// People() supplies persons, groups and customers, Exec runs the writes, and Rows, Count and
// Scalar read the effect back. Result columns are addressed by position, so a procedure that
// reorders its columns breaks these tests. Tests that depend on who is asking first set the user
// the connection acts for, and grants are written while that user is an administrator.
class ShellProcTest : public OrvoDbTest {
protected:
    QVariant Scalar(const QString& sql, const QVariantList& v = {}) { return Db().ExecSQLScalar(sql, v); }
    // A null or non-numeric scalar becomes 0 here, because QVariant::toInt returns 0 when it
    // cannot convert.
    int Count(const QString& sql, const QVariantList& v = {}) { return Scalar(sql, v).toInt(); }

    // Rows of a statement whose ':' parameters take the values in order.
    std::vector<QVariantList> Rows(const QString& sql, const QVariantList& values = {})
    {
        // SetSQL has to come first, since the parameters indexed below come from the statement
        // text. Values are bound by position and not by name, so their order must follow the
        // placeholders; there must not be more values than parameters.
        db::Query q(&Db());
        q.SetSQL(sql);
        for (int i = 0; i < int(values.size()); ++i)
            q.Params()[i].SetValue(values[i]);
        q.Open();
        std::vector<QVariantList> out;
        // Each row is copied into plain variants, so the result outlives the query object, which
        // is destroyed on return. A statement without rows gives an empty vector.
        for (q.First(); !q.Eof(); q.Next()) {
            QVariantList r;
            for (int f = 0; f < q.FieldCount(); ++f)
                r << q.Fields(f).AsVariant();
            out.push_back(r);
        }
        return out;
    }

    // The defaults describe a contact without a log-in name or customer, in office 1, which the
    // seed provides. Tests that need a user pass a login.
    int AddPerson(const QString& last, const QString& first = {}, const QString& login = {}, QVariant custID = {},
                  int officeID = 1, bool canOwn = false)
    {
        return People().AddPerson({.LastName = last, .FirstName = first, .Login = login, .CustID = custID, .OfficeID = officeID,
                                   .AllowOwnedCustomers = canOwn});
    }
    // The owner is a variant so that {} can stand for a customer that nobody owns.
    int AddCustomer(const QString& name, QVariant owner) { return People().AddCustomer({.AcctName = name, .OwnerID = owner}); }
    int AddGroup(const QString& description) { return People().AddGroup(description); }
    void Exec(const QString& sql, const QVariantList& v = {}) { Db().ExecSQL(sql, v); }
    // A set drops order and duplicates: IDs 39, 11, 39 become {11, 39}. Where the order or the
    // number of rows matters, a test must check the rows themselves. The contact list has its ID
    // in column 1, hence the col parameter.
    std::set<int> Ids(const std::vector<QVariantList>& rows, int col = 0)
    {
        std::set<int> s;
        for (const auto& r : rows)
            s.insert(r[col].toInt());
        return s;
    }
};

} // namespace

TEST_F(ShellProcTest, FreshInstallationHasTheHouseRowsMenuPermissionsAdminGroupAndNoUser)
{
    // spCreateFirstAdministrator works only while there are no users, so a seed that brought a
    // contact along would block it.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select AcctName from dbo.Customer where CustID = 1")).toString(), QStringLiteral("House Company"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CompanyOffice where companyID = 1 and officeID = 1")), 1);
    // Counting to exactly 1 catches a missing permission as well as a doubled one. Most of these
    // IDs are relied on by the tests below, and the streamed id tells which one failed.
    for (int id : {0, 8, 11, 38, 39, 40, 97, 98, 99, 211, 531})
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.ViewPermission where ViewPermissionID = :id"), {id}), 1) << id;
    EXPECT_EQ(Scalar(QStringLiteral("select Description from dbo.ViewPermission where ViewPermissionID = 39")).toString(),
              QStringLiteral("Maintenance > Users / People > Users / People"));
    // Permission 0 marks the administrators, so exactly one group may hold it after seeding.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.GroupViewPermission where ViewPermissionID = 0")), 1);
    // ORVO_VERSION must be a string literal macro, because the compiler joins it with \".0\": a
    // version of 1.2 would be expected in the table as 1.2.0.
    EXPECT_EQ(Scalar(QStringLiteral("select Value from dbo.Defaults where description = 'duPRAVELO_Version'")).toString(),
              QStringLiteral(ORVO_VERSION ".0"));
    // Grouping 4 leads to the Department table; the grouping tests below pass 4 as @Option or
    // @UserGroupingID for that reason.
    EXPECT_EQ(Scalar(QStringLiteral("select GroupTableName from dbo.UserGrouping where UserGroupingID = 4")).toString(),
              QStringLiteral("Department"));
}

TEST_F(ShellProcTest, LoginNameResolvesToTheContactWithReturnValue)
{
    const int ann = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("ann"));
    db::StoredProc sp(&Db());
    sp.SetStoredProcName(QStringLiteral("dbo.spGetCustContactIdFromLogin"));
    // The parameters are declared by hand here, with the return value as a parameter of its own,
    // so both the output ID and the result code can be read after the call.
    sp.Params().Add(QStringLiteral("@RETURN_VALUE"), db::FieldType::Integer, db::ParamDirection::Result);
    sp.Params().Add(QStringLiteral("@login"), db::FieldType::WideString, db::ParamDirection::Input, 100);
    sp.Params().Add(QStringLiteral("@contactID"), db::FieldType::Integer, db::ParamDirection::InputOutput);
    struct {
        const char* Login;
        int Expected;   // -1: no contact
    } cases[] = {{"ann", ann}, {"ANN", ann}, {"bob", -1}, {"", -1}};
    // One StoredProc object serves all the cases. \"ANN\" must find the same contact as \"ann\",
    // so the look-up ignores case, while an unknown and an empty name must both find nobody.
    for (const auto& t : cases) {
        sp.ParamByName(QStringLiteral("@login")).SetAsString(QString::fromLatin1(t.Login));
        // The parameter goes in as well as out. Without clearing it, the ID found for \"ANN\"
        // would be sent along with \"bob\" and could be mistaken for a hit.
        sp.ParamByName(QStringLiteral("@contactID")).Clear();
        sp.ExecProc();
        const QVariant id = sp.ParamByName(QStringLiteral("@contactID")).Value();
        // A null ID is mapped to -1 so that it can be compared with the table's marker for no
        // contact; toInt alone would turn it into 0.
        EXPECT_EQ(id.isNull() ? -1 : id.toInt(), t.Expected) << t.Login;
        // The return value reports the outcome separately: 0 when a contact was found, 1 when not.
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@RETURN_VALUE")).Value().toInt(), t.Expected == -1 ? 1 : 0) << t.Login;
    }
    // One person per log-in name.
    EXPECT_THROW(AddPerson(QStringLiteral("Other"), {}, QStringLiteral("Ann")), db::EDatabaseError);
}

TEST_F(ShellProcTest, NonUnlockableDomainTakesADomainOrAnAddress)
{
    Exec(QStringLiteral("insert into dbo.NonUnlockableEmailDomain (Domain) values ('house.example')"));
    const char* texts[] = {"house.example", "a.b@HOUSE.example", "other.example", "", "x@"};
    const bool expected[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Scalar(QStringLiteral("select Unlockable = dbo.fnIsNonUnlockableEmailDomain(:domain)"), {QString::fromLatin1(texts[i])})
                      .toBool(),
                  expected[i])
            << texts[i];
}

TEST_F(ShellProcTest, PermissionSetIsTheUnionOverTheUsersGroups)
{
    orvotest::ActAsAdministrator(Db());
    const int u = AddPerson(QStringLiteral("Lee"), {}, QStringLiteral("lee"));
    const int g1 = AddGroup(QStringLiteral("Sales")), g2 = AddGroup(QStringLiteral("Billing"));
    const QString set = QStringLiteral("exec dbo.spSetGroupViewPermissions @GroupId = :g, @ViewPermID = :p, @Selected = :s");
    // The first group gets 11 and 39, the second 39 and 40. The shared 39 shows that the user's
    // set is a union: it must come back as {11, 39, 40}.
    for (int p : {11, 39})
        Exec(set, {g1, p, true});
    for (int p : {39, 40})
        Exec(set, {g2, p, true});
    Exec(set, {g2, 40, true});   // repeated grant
    // The flag works the other way round from @Selected: false adds the person to the group and
    // true removes them.
    const QString member = QStringLiteral("exec dbo.spUpdateContactPermGroup @contactID = :c, @groupID = :g, @delete = :d");
    Exec(member, {u, g1, false});
    Exec(member, {u, g2, false});
    const QString get = QStringLiteral("exec dbo.spGetUserViewPermissions @UserId = :ContactID");
    EXPECT_EQ(Ids(Rows(get, {u})), (std::set<int>{11, 39, 40}));
    // A single revocation has to undo the grant that was made twice. With the first group left as
    // well, only the second group's 39 remains, although the first group held it too.
    Exec(set, {g2, 40, false});
    Exec(member, {u, g1, true});
    EXPECT_EQ(Ids(Rows(get, {u})), (std::set<int>{39}));
    // Unknown group or permission: an error, nothing written.
    EXPECT_THROW(Exec(set, {999, 39, true}), db::EDatabaseError);
    // Here the group exists and only the permission is unknown, so each of the two IDs is checked
    // by itself.
    EXPECT_THROW(Exec(set, {g1, 123456, true}), db::EDatabaseError);
    EXPECT_THROW(Exec(member, {u, 999, false}), db::EDatabaseError);
}

TEST_F(ShellProcTest, GroupPermissionListFiltersByMaskAndField)
{
    orvotest::ActAsAdministrator(Db());
    const int g = AddGroup(QStringLiteral("Sales"));
    Exec(QStringLiteral("exec dbo.spSetGroupViewPermissions @GroupId = :g, @ViewPermID = 39, @Selected = 1"), {g});
    const QString sql = QStringLiteral("exec dbo.spGetGroupViewPermissions @GroupID = :GroupID, @DescrMask = :DescrMask, "
                                       "@FieldToFilter = :FieldToFilter");
    const auto byDescr = Rows(sql, {g, QStringLiteral("Maintenance > Users / People%"), 0});
    // The list also holds permissions the group was not given; otherwise only 39 would appear.
    // Column 2 is the flag that tells them apart.
    EXPECT_EQ(Ids(byDescr), (std::set<int>{11, 38, 39, 40, 97, 98, 99}));
    for (const auto& r : byDescr)
        EXPECT_EQ(r[2].toInt(), r[0].toInt() == 39 ? 1 : 0);
    // The security ID field names one ID, however the window wrapped it.
    for (const char* mask : {"39%", "%39%", "39"})
        EXPECT_EQ(Ids(Rows(sql, {g, QString::fromLatin1(mask), 1})), (std::set<int>{39})) << mask;
    // A bare % must list the same number of permissions whichever field it is applied to.
    EXPECT_EQ(Ids(Rows(sql, {g, QStringLiteral("%"), 1})).size(), Ids(Rows(sql, {g, QStringLiteral("%"), 0})).size());
    // Two empty lists would pass the comparison above, so this demands that the list is really
    // filled.
    EXPECT_GT(Rows(sql, {g, QStringLiteral("%"), 0}).size(), 80u);
}

TEST_F(ShellProcTest, GroupListFiltersByTextPermissionAndPerson)
{
    orvotest::ActAsAdministrator(Db());
    const int sales = AddGroup(QStringLiteral("Sales")), billing = AddGroup(QStringLiteral("Billing"));
    // Sales gets the permission and Billing gets the person, so each filter below has exactly one
    // group to find.
    Exec(QStringLiteral("exec dbo.spSetGroupViewPermissions @GroupId = :g, @ViewPermID = 40, @Selected = 1"), {sales});
    const int u = AddPerson(QStringLiteral("Smith"), QStringLiteral("Jo"), QStringLiteral("jsmith"));
    Exec(QStringLiteral("exec dbo.spUpdateContactPermGroup @contactID = :c, @groupID = :g, @delete = 0"), {u, billing});
    const QString sql = QStringLiteral("exec dbo.spViewUserControlGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                       "@HasViewPermission = :HasViewPermission, @PersonFilter = :PersonFilter");
    // An empty field means no filter, which is why the first two cases also list the seeded group
    // 1. The permission may be given by description or by ID: both forms of 40 find Sales.
    // \"jsmi\" occurs only in the log-in name, so the person filter must look there too. The text
    // with a quote is compared as plain data and finds nothing.
    struct {
        const char *Column, *Text, *Perm, *Person;
        std::set<int> Expected;
    } cases[] = {
        {"", "%", "", "", {1, sales, billing}},
        {"", "", "", "", {1, sales, billing}},
        {"Description", "%bill%", "", "", {billing}},
        {"", "", "Maintenance > Users / People > Permissions", "", {sales}},
        {"", "", "40", "", {sales}},
        {"", "", "", "smith", {billing}},
        {"", "", "", "jsmi", {billing}},
        {"Description", "' or 1=1 --", "", "", {}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(Ids(Rows(sql, {QString::fromLatin1(t.Column), QString::fromLatin1(t.Text), QString::fromLatin1(t.Perm),
                                 QString::fromLatin1(t.Person)})),
                  t.Expected)
            << t.Column << " " << t.Text << " " << t.Perm << " " << t.Person;
    // A search column is a name, not a value, so an unknown one must raise an error and not become
    // part of the statement.
    EXPECT_THROW(Rows(sql, {QStringLiteral("1=1; drop table dbo.GroupContactControl"), QStringLiteral("%"), QString(), QString()}),
                 db::EDatabaseError);
    const auto members = Rows(QStringLiteral("exec dbo.spViewMemberContactsForViewPermGroup @GroupID = :GroupID, @PersonFilter = :PersonFilter"),
                              {billing, QString()});
    // ASSERT ends the test here on a wrong count; the next lines would otherwise index into an
    // empty vector.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0][0].toInt(), u);
    EXPECT_EQ(members[0][1].toString(), QStringLiteral("Smith, Jo"));
}

TEST_F(ShellProcTest, GroupingMembershipsGoThroughTheNamedTables)
{
    orvotest::ActAsAdministrator(Db());
    const int ann = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("ann"));
    const int bob = AddPerson(QStringLiteral("Bell"), QStringLiteral("Bob"), QStringLiteral("bob"));
    AddPerson(QStringLiteral("Contact"));   // a customer's contact, no user
    People().AddDepartment(7, QStringLiteral("Branch Sales"), 2);
    // Run twice on purpose: the second call must not add another membership.
    Exec(QStringLiteral("exec dbo.spUpdateGroupsForContact @Option = 4, @ContactID = :c, @GroupID = 6, @Selected = 1"), {ann});
    Exec(QStringLiteral("exec dbo.spUpdateGroupsForContact @Option = 4, @ContactID = :c, @GroupID = 6, @Selected = 1"), {ann});
    // Another procedure, same link table. With Ann's repeated call counted once and Bob's row
    // added, DeptContact must hold 2 rows.
    Exec(QStringLiteral("exec dbo.spUpdateUserGroups @UserGroupingID = 4, @UserID = :c, @GroupID = 7, @InGroup = 1"), {bob});
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.DeptContact")), 2);

    const auto groups = Rows(QStringLiteral("exec dbo.spViewGroupsForContact @Option = 4, @ContactID = :c"), {ann});
    // Four departments are the seeded 2, 3 and 6 plus the 7 added above. All are listed, and the
    // flag in column 2 is set only for 6, the one Ann belongs to.
    ASSERT_EQ(groups.size(), 4u);
    for (const auto& r : groups)
        EXPECT_EQ(r[2].toInt(), r[0].toInt() == 6 ? 1 : 0) << r[1].toString().toStdString();

    // All offices, or one office with the groups of no office.
    EXPECT_EQ(Ids(Rows(QStringLiteral("exec dbo.spViewUserGroupsAll @Option = :UserGroupingID, @OfficeID = :OfficeID"), {4, -1})),
              (std::set<int>{2, 3, 6, 7}));
    // Department 7 was added for office 2, so asking for office 1 drops it and keeps the three
    // that have no office.
    EXPECT_EQ(Ids(Rows(QStringLiteral("exec dbo.spViewUserGroupsAll @Option = :UserGroupingID, @OfficeID = :OfficeID"), {4, 1})),
              (std::set<int>{2, 3, 6}));

    const auto users = Rows(QStringLiteral("exec dbo.spViewUsersForGroup @Option = 4, @GroupID = 6"));
    ASSERT_EQ(users.size(), 2u);   // the two users, not the contact
    EXPECT_EQ(users[0][1].toString(), QStringLiteral("Bell, Bob"));
    // Bob belongs to 7 and not to 6, so he is listed with flag 0, and Ann follows with 1.
    EXPECT_EQ(users[0][2].toInt(), 0);
    EXPECT_EQ(users[1][2].toInt(), 1);

    // The person list's department filter.
    const QString contacts = QStringLiteral("exec dbo.spViewContacts @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                            "@DeptGroups = :DeptGroups, @ActiveDRMQOnly = :ActiveDRMQOnly");
    EXPECT_EQ(Ids(Rows(contacts, {QString(), QString(), QStringLiteral("6"), false}), 1), (std::set<int>{ann}));
    // The filter takes several department IDs separated by commas and accepts a member of any of
    // them: 6 brings Ann, 7 brings Bob.
    EXPECT_EQ(Ids(Rows(contacts, {QString(), QString(), QStringLiteral("6,7"), false}), 1), (std::set<int>{ann, bob}));
    EXPECT_EQ(Rows(contacts, {QString(), QString(), QString(), true}).size(), 2u);
    // The list must consist of IDs; other text raises an error and must not widen the filter.
    EXPECT_THROW(Rows(contacts, {QString(), QString(), QStringLiteral("6) or (1=1"), false}), db::EDatabaseError);

    Exec(QStringLiteral("exec dbo.spUpdateGroupsForContact @Option = 4, @ContactID = :c, @GroupID = 6, @Selected = 0"), {ann});
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.DeptContact where ContactID = :c"), {ann}), 0);
}

TEST_F(ShellProcTest, GroupingNamesFromRowsAreCheckedAgainstTheCatalogue)
{
    // Table and key names in this table end up in the statements the procedures build, so a row
    // can carry anything. Rows 20 to 22 each spoil one name: the table, the key, the link table.
    // Row 23 is valid but written with brackets, a schema prefix and a key in another case, which
    // must be accepted.
    Exec(QStringLiteral("insert into dbo.UserGrouping (UserGroupingID, Description, GroupTableName, PrimaryKeyName, LinkTableName, "
                        "LinkPrimaryKey) values (20, 'Bad table', 'Department; drop table dbo.CustContact', 'DeptID', 'DeptContact', 'DeptContactID'), "
                        "(21, 'Bad key', 'Department', 'DeptID\" from dbo.CustContact --', 'DeptContact', 'DeptContactID'), "
                        "(22, 'Bad link', 'Department', 'DeptID', 'sqlite_master', 'name'), "
                        "(23, 'Bracketed', '[dbo].[Department]', 'deptid', 'dbo.DeptContact', 'DeptContactID')"));
    for (int id : {20, 21, 22})
        EXPECT_THROW(Rows(QStringLiteral("exec dbo.spViewGroupsForContact @Option = :o, @ContactID = 1"), {id}), db::EDatabaseError) << id;
    // The table named in row 20's text must still exist, so the statement appended there was not
    // run.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.sqlite_master where name = 'CustContact'")), 1);
    // The three rows are the seeded departments 2, 3 and 6, as this test adds none.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewGroupsForContact @Option = 23, @ContactID = 1")).size(), 3u);
}

TEST_F(ShellProcTest, AGroupingThatDoesNotExistListsNothingAndRefusesWrites)
{
    orvotest::ActAsAdministrator(Db());
    // Reading through an unknown grouping is not an error: each of the three lists comes back
    // empty.
    for (const char* sql : {"exec dbo.spViewGroupsForContact @Option = 99, @ContactID = 1",
                            "exec dbo.spViewUsersForGroup @Option = 99, @GroupID = 6",
                            "exec dbo.spViewUserGroupsAll @Option = 99, @OfficeID = -1"}) {
        const auto rows = Rows(QString::fromLatin1(sql));
        EXPECT_TRUE(rows.empty()) << sql;
    }
    // The message is checked as well as the type, so the exception is caught by hand. ADD_FAILURE
    // reports the case in which nothing is thrown.
    try {
        Exec(QStringLiteral("exec dbo.spUpdateGroupsForContact @Option = 99, @ContactID = 1, @GroupID = 6, @Selected = 1"));
        ADD_FAILURE() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("User grouping 99 does not exist."));
    }
}

TEST_F(ShellProcTest, ContactListFiltersAndSearchColumns)
{
    const int ann = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("ann"), 1, 1, true);
    const int bob = AddPerson(QStringLiteral("Bell"), {}, QStringLiteral("bob"), {}, 2);
    const int cy = AddPerson({}, QStringLiteral("Cy"));
    // Two log entries for the same person, so the computer search below has an older one to pass
    // over.
    Exec(QStringLiteral("insert into dbo.OrvoComputerInfoLog (contactID, Manufacturer, Model, SerialNo, Logged) values "
                        "(:a, 'Old', 'M1', 'S1', '2024-01-01'), (:b, 'New', 'M2', 'S2', '2024-02-01')"),
         {ann, ann});
    const QString sql = QStringLiteral("exec dbo.spViewContacts @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                       "@ContactsFiltered = :ContactsFiltered, @OfficeID = :OfficeID, @DeptGroups = :DeptGroups, "
                                       "@FilterCanOwnCustomer = :FilterCanOwnCustomer, @CustID = :CustID, @ActiveDRMQOnly = :ActiveDRMQOnly");
    // Fixes the arguments these cases do not vary. The list must keep the order of the
    // placeholders in sql, because Rows binds by position.
    auto run = [&](QString column, QString text, QVariant office, bool canOwn, QVariant cust) {
        return Rows(sql, {column, text, QVariant(), office, QString(), canOwn, cust, false});
    };
    const auto all = run({}, {}, {}, false, {});
    ASSERT_EQ(all.size(), 3u);
    // ID second, text third; full names as the client builds them.
    std::map<int, QString> names;
    for (const auto& r : all)
        names[r[1].toInt()] = r[2].toString();
    // The comma appears only when both parts of the name exist; Bob has no first name and Cy no
    // last name.
    EXPECT_EQ(names[ann], QStringLiteral("Lee, Ann"));
    EXPECT_EQ(names[bob], QStringLiteral("Bell"));
    EXPECT_EQ(names[cy], QStringLiteral("Cy"));
    EXPECT_EQ(Ids(run({}, {}, 2, false, {}), 1), (std::set<int>{bob}));
    // Office -1 means every office, so only the flag for owning customers narrows the list, to
    // Ann.
    EXPECT_EQ(Ids(run({}, {}, -1, true, {}), 1), (std::set<int>{ann}));
    EXPECT_EQ(Ids(run({}, {}, {}, false, 1), 1), (std::set<int>{ann}));
    EXPECT_EQ(Ids(run(QStringLiteral("Login"), QStringLiteral("%b%"), {}, false, {}), 1), (std::set<int>{bob}));
    // The search reaches the name of the contact's customer: Ann belongs to customer 1, the seeded
    // House Company.
    EXPECT_EQ(Ids(run(QStringLiteral("acctName"), QStringLiteral("House%"), {}, false, {}), 1), (std::set<int>{ann}));
    const auto withPc = run(QStringLiteral("Manufacturer"), QStringLiteral("%"), {}, false, {});
    // Ann has two logged computers but must appear once, with the newer of the two: 2024-02-01
    // wins over 2024-01-01.
    ASSERT_EQ(withPc.size(), 1u);
    EXPECT_EQ(withPc[0][7].toString(), QStringLiteral("New"));
    // Only certain columns may be searched, and Password is not among them.
    EXPECT_THROW(run(QStringLiteral("Password"), QStringLiteral("%"), {}, false, {}), db::EDatabaseError);
}

TEST_F(ShellProcTest, CustomerGrantsListPerViewableUserAndGrantsAreIndependent)
{
    orvotest::ActAsAdministrator(Db());
    const int p = AddPerson(QStringLiteral("Prime"), {}, QStringLiteral("prime"));
    const int u = AddPerson(QStringLiteral("Alpha"), {}, QStringLiteral("alpha"));
    const int v = AddPerson(QStringLiteral("Beta"), {}, QStringLiteral("beta"));
    const int c1 = AddCustomer(QStringLiteral("Acme"), u), c2 = AddCustomer(QStringLiteral("Zeta"), u);
    const int c3 = AddCustomer(QStringLiteral("Bolt"), v);
    const QString user = QStringLiteral("exec dbo.spUpdateViewPerm_Contact @ContactIDFrom = :f, @ContactIDTo = :t, @CanView = :v");
    const QString cust = QStringLiteral("exec dbo.spUpdateViewPerm_Cust @ContactID = :c, @CustID = :u, @CanView = :v");
    Exec(user, {p, u, true});
    // The repeated grant must not add a row; the list below is expected to have 4.
    Exec(user, {p, u, true});
    // Zeta is granted before Acme, so the expected order, Acme first, cannot come from the order
    // of the grants.
    Exec(cust, {p, c2, true});
    Exec(cust, {p, c1, true});
    Exec(cust, {p, c3, true});
    const auto rows = Rows(QStringLiteral("exec dbo.spViewContactsPermForContact @contactID = :ContactID"), {p});
    ASSERT_EQ(rows.size(), 4u);
    // Alpha alone, Alpha's customers, then Beta's.
    const int expected[][2] = {{u, -1}, {u, c1}, {u, c2}, {v, c3}};
    for (int i = 0; i < 4; ++i) {
        // Column 0 is the user whose customers are shown and column 1 the single customer, with -1
        // for a grant that covers all of that user's customers.
        EXPECT_EQ(rows[i][0].toInt(), expected[i][0]) << i;
        EXPECT_EQ(rows[i][1].toInt(), expected[i][1]) << i;
    }
    EXPECT_EQ(rows[1][2].toString(), QStringLiteral("Acme"));
    EXPECT_EQ(rows[3][3].toString(), QStringLiteral("Beta"));
    // Revoking all of Alpha's customers leaves the chosen ones.
    Exec(user, {p, u, false});
    // The grants for all of a user's customers and for single customers are kept apart, so c1, c2
    // and c3 are all still there.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.ViewPermCust where ContactID = :p"), {p}), 3);
    Exec(cust, {p, c1, false});
    // Revoking what is already gone must pass without an error.
    Exec(cust, {p, c1, false});
    // Of the four rows, the one for all of Alpha's customers and the one for Acme are gone, which
    // leaves Zeta and Bolt.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewContactsPermForContact @contactID = :ContactID"), {p}).size(), 2u);
}

TEST_F(ShellProcTest, CustomerListShowsOnlyWhatTheUserMaySee)
{
    const int p = AddPerson(QStringLiteral("Prime"), {}, QStringLiteral("prime"));
    const int u = AddPerson(QStringLiteral("Alpha"), {}, QStringLiteral("alpha"));
    const int v = AddPerson(QStringLiteral("Beta"), {}, QStringLiteral("beta"));
    const int own = AddCustomer(QStringLiteral("Own"), p);
    const int a1 = AddCustomer(QStringLiteral("A1"), u), a2 = AddCustomer(QStringLiteral("A2"), u);
    const int b1 = AddCustomer(QStringLiteral("B1"), v), b2 = AddCustomer(QStringLiteral("B2"), v);
    AddCustomer(QStringLiteral("Orphan"), {});
    // The customer list applies the rule of the user the connection acts for.
    const QString list = QStringLiteral("exec dbo.spViewCustomers @permContactId = :ContactID, @SearchColumn = :SearchColumn, "
                                        "@SearchText = :SearchText");
    const QString actAs = QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c");
    // The administrator's contact ID is kept so that the test can switch back to it whenever
    // grants have to be written.
    const int admin = orvotest::ActAsAdministrator(Db());
    Exec(actAs, {p});
    // Without grants a user sees only the customers they own; neither the house customer nor the
    // one without an owner shows up.
    EXPECT_EQ(Ids(Rows(list, {p, QString(), QString()})), (std::set<int>{own}));
    Exec(actAs, {admin});
    Exec(QStringLiteral("exec dbo.spUpdateViewPerm_Contact @ContactIDFrom = :f, @ContactIDTo = :t, @CanView = 1"), {p, u});
    Exec(QStringLiteral("exec dbo.spUpdateViewPerm_Cust @ContactID = :c, @CustID = :u, @CanView = 1"), {p, b2});
    // The switch back is needed before reading, as the list would otherwise follow the
    // administrator's rights.
    Exec(actAs, {p});
    // Own comes from ownership, A1 and A2 from the grant for all of Alpha's customers, B2 from its
    // single grant. B1 stays hidden.
    EXPECT_EQ(Ids(Rows(list, {p, QString(), QString()})), (std::set<int>{own, a1, a2, b2}));
    // The search works within the visible customers: B% fits B1 and B2, but only B2 may be seen.
    EXPECT_EQ(Ids(Rows(list, {p, QStringLiteral("AcctName"), QStringLiteral("B%")})), (std::set<int>{b2}));
    EXPECT_TRUE(Scalar(QStringLiteral("select dbo.fnCanContactViewCust(:c, :u)"), {p, b2}).toBool());
    EXPECT_FALSE(Scalar(QStringLiteral("select dbo.fnCanContactViewCust(:c, :u)"), {p, b1}).toBool());
    // The administrators' group (view permission 0) sees every customer.
    Exec(actAs, {admin});
    Exec(QStringLiteral("exec dbo.spUpdateContactPermGroup @contactID = :c, @groupID = 1, @delete = 0"), {v});
    Exec(actAs, {v});
    // The full count includes the house customer and the one without an owner, so membership in
    // group 1 must lift the ownership rule entirely.
    EXPECT_EQ(Rows(list, {v, QString(), QString()}).size(),
              size_t(Count(QStringLiteral("select count(*) from dbo.Customer"))));
}

TEST_F(ShellProcTest, FirstAdministratorOnlyOnAnInstallationWithoutUsers)
{
    const QString sql = QStringLiteral("exec dbo.spCreateFirstAdministrator @Login = :Login");
    // These must run before the successful call: once a user exists every call fails, and the
    // names would no longer be what is tested. Refused are an empty or blank name, an inner space,
    // a quote and a leading hyphen.
    for (const char* bad : {"", "  ", "a b", "x'; drop table dbo.CustContact; --", "-lead"})
        EXPECT_THROW(Exec(sql, {QString::fromLatin1(bad)}), db::EDatabaseError) << bad;
    Exec(sql, {QStringLiteral("admin")});
    const int id = Scalar(QStringLiteral("select contactID from dbo.CustContact where login = 'admin'")).toInt();
    // If no row was found, the null scalar would have become 0, so this also proves that the
    // contact exists.
    EXPECT_GT(id, 0);
    // The procedure is given nothing but the log-in name, which therefore serves as the last name
    // too.
    EXPECT_EQ(Scalar(QStringLiteral("select LastName from dbo.CustContact where contactID = :c"), {id}).toString(), QStringLiteral("admin"));
    EXPECT_EQ(Ids(Rows(QStringLiteral("exec dbo.spGetUserViewPermissions @UserId = :c"), {id})), (std::set<int>{0}));
    EXPECT_THROW(Exec(sql, {QStringLiteral("second")}), db::EDatabaseError);
    // Neither the refused names nor the second attempt may leave a contact behind.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact")), 1);
}
