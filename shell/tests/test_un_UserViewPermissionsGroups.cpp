/*
 * Follows a user's rights from the database rows to the commands they enable. A reload reads the
 * permissions held by the user's groups into an in-memory set, HasViewPermission answers from that
 * set, and guarded actions in open windows are switched to match. Changed rows therefore take
 * effect with the next reload, whether by call, hot key or timer. The later tests edit the rows
 * themselves: a group is chosen by loading the group list, and its permissions or members are then
 * read and changed.
 */
#include "shell/users/dm_UserGroupPermissions.h"
#include "core/functions/un_functions.h"
#include "shell/base/fm_Basic.h"
#include "core/lists/un_ItemList.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_DbGridColumnSelector.h"
#include "core/types/un_Types.h"
#include "shell/users/un_UserViewPermissionsGroups.h"

#include "database/BackOfficeDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "testing/ui/UserPress.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Global.h"

#include <QKeyEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kUser = 7;

// A fresh database with permissions 100 and 200, group 1 ("Sales") holding
// 100 with user 7 as member, and group 2 ("Empty"); the permission set reads
// user 7's rights.
class PermissionSetTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        RegisterBackOfficeDatabase();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        OrvoDbTest::SetUp();
        // A clean slate: the seed of a fresh installation has groups of its own.
        Exec("delete from dbo.GroupViewPermission");
        // The linking rows go before the groups and permissions they refer to, so no step leaves a
        // link to a deleted row.
        Exec("delete from dbo.GroupContactControlContact");
        Exec("delete from dbo.GroupContactControl");
        Exec("delete from dbo.ViewPermission");
        Exec("insert into dbo.ViewPermission (ViewPermissionID, Description) values (100, 'Edit things'), "
             "(200, 'Delete things'), (524, 'Programmer')");
        // User 7 gets rights through membership alone: he is in group 1, which holds 100.
        // Permissions 200 and 524 exist but no group holds them.
        People().AddGroup(QStringLiteral("Sales"), 1, {kUser});
        People().AddGroup(QStringLiteral("Empty"), 2);
        Exec("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (1, 100)");
    }
    void TearDown() override
    {
        // The shared objects are released first, while the database they read from is still there,
        // and the next test does not inherit a loaded set.
        OrvoGlobals().FreeMembers();
        OrvoDbTest::TearDown();
    }
    void Exec(const char* sql) { Db().ExecSQL(QString::fromUtf8(sql)); }
    // The writes of the group window are refused to a session without the
    // window's right: an administrator of a group of his own acts.
    void ActAsAdministrator()
    {
        // A test may have added permission 0 already, so an existing row is accepted. Group 9 adds
        // a row to the grant table, which is why the counts below name GroupID = 1.
        Exec("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (0, 'Everything')");
        const int admin = People().AddPerson({.LastName = QStringLiteral("Administrator")});
        People().AddGroup(QStringLiteral("Owners"), 9, {admin});
        Exec("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (9, 0)");
        // Sets the acting person on the database session. The permission set takes its user from
        // CurrentUserIDProvider instead, so it still reads the rights of user 7.
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {admin});
    }
    int Count(const char* sql) { return Db().ExecSQLScalar(QString::fromUtf8(sql)).toInt(); }
    // The default group is the one user 7 belongs to, so a grant without a group becomes his right
    // at the next reload.
    void Grant(int perm, int group = 1)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (%1, %2)")
                         .arg(group)
                         .arg(perm));
    }
    // As a member of the fixture the replacement is in place before SetUp and stays until after
    // TearDown, so each reload in these tests asks for user 7.
    orvotest::ScopedHook<decltype(TdmUserGroupPermissions::CurrentUserIDProvider)> FUser{
        TdmUserGroupPermissions::CurrentUserIDProvider, [] { return kUser; }};
};

// A window with guarded commands: one owned directly, one owned by a
// component of the window, one unguarded.
class TfmGuarded : public TfmBasic {
public:
    TfmGuarded()
    {
        actEdit = new TSecureAction(QStringLiteral("Edit"), this);
        actEdit->SetSecurityID(100);
        // The extra object makes actDelete a grandchild of the window. A reload that looked at
        // direct children alone would leave this action in its old state.
        auto* holder = new QObject(this);
        actDelete = new TSecureAction(QStringLiteral("Delete"), holder);
        actDelete->SetSecurityID(200);
        actFree = new TSecureAction(QStringLiteral("Free"), this);
    }
    TSecureAction* actEdit;
    TSecureAction* actDelete;
    TSecureAction* actFree;
};

TEST_F(PermissionSetTest, AnswersBelowOneAlwaysAndHeldIDsAfterReload)
{
    TOrvoUserViewPermissionsGroups& perms = UGViewPerm();
    // Empty until the first reload, yet IDs below 1 pass.
    EXPECT_TRUE(perms.HasViewPermission(0));
    EXPECT_TRUE(perms.HasViewPermission(-1));
    EXPECT_FALSE(perms.HasViewPermission(100));

    perms.RefreshViewPermissions();
    EXPECT_TRUE(perms.HasViewPermission(100));
    EXPECT_FALSE(perms.HasViewPermission(200));
    EXPECT_FALSE(fn::UserIsOrvoProgrammer());
    EXPECT_EQ(perms.Dm().ViewPermissions().value(100), QStringLiteral("Edit things"));

    // The ID 0 grants everything.
    Exec("insert into dbo.ViewPermission (ViewPermissionID, Description) values (0, 'Everything')");
    Grant(0);
    perms.RefreshViewPermissions();
    // 99999 has no row in the permission table, so holding 0 must answer before any search for the
    // ID.
    for (int id : {100, 200, 524, 99999})
        EXPECT_TRUE(perms.HasViewPermission(id)) << id;
    EXPECT_TRUE(fn::UserIsOrvoProgrammer());
    // Calling an empty function on the next line would throw, so the test stops here if the hook
    // was not set.
    ASSERT_TRUE(bool(TDbGridColumnSelector::UserIsOrvoProgrammer)) << "the column chooser asks the permission set";
    EXPECT_TRUE(TDbGridColumnSelector::UserIsOrvoProgrammer());
    Exec("delete from dbo.GroupViewPermission where ViewPermissionID = 0");
    perms.RefreshViewPermissions();
    // The chooser's answer follows the reload, so it asks the set each time and does not keep an
    // earlier result.
    EXPECT_FALSE(TDbGridColumnSelector::UserIsOrvoProgrammer());
}

TEST_F(PermissionSetTest, ReloadReachesOpenWindowsAtOnceAndHotKeyReloads)
{
    auto* form = TfmBasic::Create<TfmGuarded>();
    // Nothing loaded yet: guarded commands are refused, the unguarded one is not.
    EXPECT_FALSE(form->actEdit->isEnabled());
    EXPECT_FALSE(form->actDelete->isEnabled());
    EXPECT_TRUE(form->actFree->isEnabled());

    UGViewPerm().RefreshViewPermissions();
    EXPECT_TRUE(form->actEdit->isEnabled());
    EXPECT_FALSE(form->actDelete->isEnabled());

    // Rights changed in the database: Ctrl+Alt+R (with or without Shift) reads them again.
    Grant(200);
    Exec("delete from dbo.GroupViewPermission where ViewPermissionID = 100");
    // The window is shown so that it can receive the key presses.
    form->show();
    uitest::TypeKey(*form, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(form->actEdit->isEnabled());
    EXPECT_TRUE(form->actDelete->isEnabled());

    Grant(100);
    uitest::TypeKey(*form, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(form->actEdit->isEnabled());

    // A window's own disabling survives a reload that allows the command.
    form->actEdit->SetEnabled(false);
    UGViewPerm().RefreshViewPermissions();
    EXPECT_FALSE(form->actEdit->isEnabled());
    delete form;
}

TEST_F(PermissionSetTest, TimerReloadsAndAppliesToEveryActionThenRunsAgain)
{
    TdmUserGroupPermissions& dm = UGViewPerm().Dm();
    // The interval is in milliseconds: 900000 is 15 minutes.
    EXPECT_EQ(dm.timerRefreshViewPermissions->interval(), 900000);
    EXPECT_TRUE(dm.timerRefreshViewPermissions->isActive());

    // An action that belongs to no window: only the timer's global pass reaches it.
    TSecureAction loose(QStringLiteral("Loose"), nullptr);
    loose.SetSecurityID(100);
    // Refused by hand first, so that being enabled afterwards can come only from the pass over the
    // actions.
    loose.SetAllowEnabled(false);
    // The handler is called directly, which spares the test the wait for the real interval.
    dm.timerRefreshViewPermissionsTimer();
    EXPECT_TRUE(loose.isEnabled());
    EXPECT_TRUE(dm.timerRefreshViewPermissions->isActive());

    // A failing reload still leaves the timer running.
    Exec("drop table dbo.GroupViewPermission");
    // The error still reaches the caller, yet the timer must be running again by then, or one
    // failed read would end the automatic reloads for the rest of the session.
    EXPECT_THROW(dm.timerRefreshViewPermissionsTimer(), db::EDatabaseError);
    EXPECT_TRUE(dm.timerRefreshViewPermissions->isActive());
}

TEST_F(PermissionSetTest, FailedReloadKeepsThePreviousSet)
{
    TOrvoUserViewPermissionsGroups& perms = UGViewPerm();
    perms.RefreshViewPermissions();
    Exec("drop table dbo.GroupViewPermission");
    EXPECT_THROW(perms.RefreshViewPermissions(), db::EDatabaseError);
    // The old set is replaced only after a successful read, so a lost connection does not take
    // away rights already loaded.
    EXPECT_TRUE(perms.HasViewPermission(100));
}

TEST_F(PermissionSetTest, ForceUpdateMarkerStartsTheUpdateInsteadOfFailing)
{
    TOrvoUserViewPermissionsGroups& perms = UGViewPerm();
    int updates = 0;
    // Treats any error text as the marker, so the failed read below counts as a request to update.
    // The second hook counts the call in place of a real update. In the test before, without the
    // marker, the same failure is thrown to the caller.
    orvotest::ScopedHook marker(TdmUserGroupPermissions::IsForceUpdateMessage, [](const QString&) { return true; });
    orvotest::ScopedHook update(TdmUserGroupPermissions::ForceUpdate, [&] { ++updates; });
    Exec("drop table dbo.GroupViewPermission");
    EXPECT_NO_THROW(perms.RefreshViewPermissions());
    EXPECT_EQ(updates, 1);
}

TEST_F(PermissionSetTest, SecureActionListAsksThePermissionSet)
{
    InitializePermissionSet();
    UGViewPerm().RefreshViewPermissions();
    TSecureActionList* list = TSecureAction::GetSecureActionList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->HasPermission(100));
    EXPECT_FALSE(list->HasPermission(200));
    EXPECT_TRUE(list->HasPermission(0));
}

TEST_F(PermissionSetTest, DescriptionOfAPermission)
{
    TOrvoUserViewPermissionsGroups perms;
    // The text is found without a reload and for a permission user 7 does not hold. An unknown ID
    // gives an empty text, not an error.
    EXPECT_EQ(perms.GetViewPermDescription(200), QStringLiteral("Delete things"));
    EXPECT_EQ(perms.GetViewPermDescription(12345), QString());
}

TEST_F(PermissionSetTest, GroupPermissionListAndAllOrNothingSave)
{
    TOrvoUserViewPermissionsGroups groups;
    // The item class matters because the list itself creates the entries, both when it is filled
    // and in the Add call below.
    TOrvoItemList list(TOrvoItemClass::Of<TOrvoViewPermItem>());
    // No group list loaded: empty list, and saving does nothing.
    groups.GetCurGroupViewPermissions(list, QStringLiteral("%"), 0);
    EXPECT_EQ(list.Count(), 0);
    groups.SaveCurGroupViewPermissions(list);

    groups.SetSearchText(QStringLiteral("Sales"));
    // Loading puts the dataset on the group found, and the calls with "Cur" in their names work on
    // that group.
    groups.LoadViewDataSet();
    EXPECT_EQ(groups.CurrentGroupID(), 1);
    groups.GetCurGroupViewPermissions(list, QStringLiteral("%"), 0);
    // The list offers all three permissions of the database, and the selected flag marks those the
    // group holds, here 100.
    ASSERT_EQ(list.Count(), 3);
    int selected = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetItem(i)->GetSelected()) {
            ++selected;
            EXPECT_EQ(list.GetItem(i)->GetID(), 100);
        }
    EXPECT_EQ(selected, 1);

    ActAsAdministrator();
    // 200 ticked, 100 unticked, then an item whose write fails: nothing changes.
    for (int i = 0; i < list.Count(); ++i)
        list.GetItem(i)->SetSelected(list.GetItem(i)->GetID() == 200);
    // There is no permission 777. The item comes last, behind the two valid changes, so a save
    // without a rollback would leave those behind.
    TOrvoItem* bad = list.Add();
    bad->SetID(777);
    bad->SetSelected(true);
    EXPECT_ANY_THROW(groups.SaveCurGroupViewPermissions(list));
    EXPECT_EQ(Count("select count(*) from dbo.GroupViewPermission where GroupID = 1 and ViewPermissionID = 100"), 1);
    EXPECT_EQ(Count("select count(*) from dbo.GroupViewPermission where GroupID = 1 and ViewPermissionID = 200"), 0);

    // Takes off the bad item. The ticks outlive the failed save, so the same list can be saved
    // again and now swaps 100 for 200.
    list.Delete(list.Count() - 1);
    groups.SaveCurGroupViewPermissions(list);
    EXPECT_EQ(Count("select count(*) from dbo.GroupViewPermission where GroupID = 1 and ViewPermissionID = 100"), 0);
    EXPECT_EQ(Count("select count(*) from dbo.GroupViewPermission where GroupID = 1 and ViewPermissionID = 200"), 1);

    // Filtering by the security ID: the mask names one ID, not the IDs it starts.
    groups.GetGroupViewPermissions(list, 1, 1, QStringLiteral("524%"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->GetDescription(), QStringLiteral("Programmer"));
    groups.GetGroupViewPermissions(list, 1, 1, QStringLiteral("52%"));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(PermissionSetTest, GroupMembersAddAndRemove)
{
    ActAsAdministrator();
    People().AddPerson({.LastName = QStringLiteral("Lee"), .FirstName = QStringLiteral("Ann"), .ContactID = 7});
    People().AddPerson({.LastName = QStringLiteral("Ray"), .FirstName = QStringLiteral("Bob"), .ContactID = 8});
    TOrvoUserViewPermissionsGroups groups;
    TOrvoItemList members;
    groups.GetCurGroupMembers(members, QString());
    EXPECT_EQ(members.Count(), 0);   // group list not open

    groups.SetSearchText(QStringLiteral("Sales"));
    groups.LoadViewDataSet();
    // Group 1 already has member 7 from the set-up, so adding 8 gives two. The members are read
    // anew by each call, without loading the group list again.
    groups.AddContactToGroup(8, 1);
    groups.GetCurGroupMembers(members, QString());
    ASSERT_EQ(members.Count(), 2);
    EXPECT_EQ(members.IndexOf(8) >= 0, true);

    groups.RemoveContactFromGroup(7, 1);
    groups.GetCurGroupMembers(members, QString());
    ASSERT_EQ(members.Count(), 1);
    EXPECT_EQ(members.GetItem(0)->GetID(), 8);
}

TEST_F(PermissionSetTest, GroupListFiltersByPermission)
{
    TOrvoUserViewPermissionsGroups groups;
    groups.SetSearchText(QStringLiteral("%"));
    groups.LoadViewDataSet();
    EXPECT_EQ(groups.ViewDataset()->RecordCount(), 2);
    // The filter is matched against permission descriptions: "Edit" finds "Edit things", held by
    // group 1 alone. It takes effect with the next LoadViewDataSet, on top of the search text.
    groups.SetHasViewPermissionFilter(QStringLiteral("Edit"));
    groups.LoadViewDataSet();
    EXPECT_EQ(groups.ViewDataset()->RecordCount(), 1);
    EXPECT_EQ(groups.CurrentGroupID(), 1);
}

TEST_F(PermissionSetTest, GroupDomainObjectRenames)
{
    TOrvoUserViewPermissionsGroup group;
    group.Load(2);
    EXPECT_EQ(group.GetDescription(), QStringLiteral("Empty"));
    group.SetDescription(QStringLiteral("Support"));
    group.Save();
    // Reading by GroupID = 2 shows that Save updated the loaded row and did not add a new group.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.GroupContactControl where GroupID = 2")).toString(),
              QStringLiteral("Support"));
}

} // namespace
