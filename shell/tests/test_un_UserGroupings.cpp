// User groups and user groupings: domain objects, fronts and memberships.
#include "shell_users_fixture.h"
#include "testing/ActingUser.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "shell/users/un_UserControlGroups.h"
#include "shell/users/un_UserGroupings.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

namespace {
class UserGroupsTest : public ShellUsersDbTest {};
} // namespace

TEST_F(UserGroupsTest, GroupKeepsEmptyTextsAndListsThroughTheFront)
{
    const auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUserControlGroup>();
    group->SetDescription(QStringLiteral("Sales"));
    group->SetEMailAddr(QString());
    group->Save();
    // Save gives the new object its ID, and the queries and the second load below depend on it.
    ASSERT_GT(group->GetID(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select EMailAddr from dbo.GroupContactControl where GroupID = :g"), {group->GetID()}).toString(),
              QString());
    // A NULL column would also read as an empty string in the check above. This one tells the two
    // apart: a null QString is stored as an empty text, not as NULL.
    EXPECT_FALSE(Scalar(QStringLiteral("select EMailAddr from dbo.GroupContactControl where GroupID = :g"), {group->GetID()}).isNull());

    const auto back = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUserControlGroup>();
    back->Load(group->GetID());
    EXPECT_EQ(back->GetDescription(), QStringLiteral("Sales"));

    TOrvoUserControlGroups groups;
    // The wildcard matches both the group that the database already has and the one just saved,
    // hence two entries.
    groups.SetSearchText(QStringLiteral("%"));
    TOrvoIDStringList list;
    groups.GetEntities(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetDescriptionValue(0), QStringLiteral("Administrators"));
    EXPECT_EQ(list.GetObjectID(1), group->GetID());
}

TEST_F(UserGroupsTest, GroupingLoadsAndListsItsGroupsForAllOffices)
{
    const auto grouping = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUserGrouping>();
    grouping->Load(OrvoDepartmentsUserGroupingID);
    EXPECT_EQ(grouping->GetDescription(), QStringLiteral("Departments"));
    EXPECT_EQ(grouping->GetGroupTable(), QStringLiteral("Department"));
    EXPECT_EQ(grouping->GetPrimaryKey(), QStringLiteral("DeptID"));
    EXPECT_EQ(grouping->GetLinkTable(), QStringLiteral("DeptContact"));
    EXPECT_EQ(grouping->GetLinkPrimaryKey(), QStringLiteral("DeptContactID"));

    // The new department belongs to office 2. With -1 as the office all four departments are
    // listed, with 1 the new one drops out and three remain.
    People().AddDepartment(9, QStringLiteral("Branch"), 2);
    TOrvoUserGroupings groupings;
    TOrvoItemList groups;
    groupings.GetUserGroups(OrvoDepartmentsUserGroupingID, groups, -1);
    ASSERT_EQ(groups.Count(), 4);
    EXPECT_EQ(groups.GetItem(0)->GetDescription(), QStringLiteral("Branch"));
    EXPECT_EQ(groups.GetItem(0)->GetID(), 9);
    EXPECT_FALSE(groupings.GetUserGroups()->Active());   // closed after reading
    // The same list is passed again. Three entries, not seven, show that the call replaces the
    // contents instead of appending to them.
    groupings.GetUserGroups(OrvoDepartmentsUserGroupingID, groups, 1);
    EXPECT_EQ(groups.Count(), 3);
    // Unlike GetUserGroups with a list, a refresh leaves the dataset open for reading, and it
    // covers all offices again.
    groupings.RefreshUserGroups(OrvoDepartmentsUserGroupingID);
    EXPECT_EQ(groupings.GetUserGroups()->RecordCount(), 4);
}

TEST_F(UserGroupsTest, UpdateGroupSendsEveryPersonOfTheList)
{
    orvotest::ActAsAdministrator(Db());
    const int ann = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("ann"));
    const int bob = AddPerson(QStringLiteral("Bell"), {}, QStringLiteral("bob"));
    // Bob starts as a member and Ann does not, while the list below asks for the opposite. One
    // call must therefore both add and remove.
    People().AddToDepartment(6, bob);
    TOrvoUserGroupings groupings;
    TOrvoItemList persons;
    TOrvoItem* a = persons.Add();
    a->SetID(ann);
    a->SetSelected(true);
    TOrvoItem* b = persons.Add();
    b->SetID(bob);
    b->SetSelected(false);
    groupings.UpdateGroup(OrvoDepartmentsUserGroupingID, persons, 6);
    // With two members the concatenated text would hold a comma and convert to 0, so this also
    // proves that Ann is the one member left.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(ContactID) from dbo.DeptContact where DeptID = 6")).toInt(), ann);
    // Unchanged persons are sent too: each call reaches the server.
    Db().ExecSQL(QStringLiteral("delete from dbo.UserGrouping where UserGroupingID = 4"));
    // The list already matches the stored members, so a front that skipped unchanged persons would
    // return quietly. Without the grouping row the server call fails, and the exception shows that
    // it was made.
    EXPECT_THROW(groupings.UpdateGroup(OrvoDepartmentsUserGroupingID, persons, 6), db::EDatabaseError);
}
