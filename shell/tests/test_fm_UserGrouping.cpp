// The user grouping windows: the grouping list and editor, and the
// memberships of one person by grouping ("View User Groups").
#include "shell_users_fixture.h"
#include "shell/users/dm_UserGroupPermissions.h"
#include "shell/users/fm_UserGrouping.h"
#include "shell/users/fm_ViewUserGroups.h"
#include "testing/ActingUser.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include "core/controls/un_ControlData.h"
#include "core/session/un_Global.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Sets up two people for the grouping windows. Ann is the current user and belongs to no
// department, Bob belongs to department 2, "Technicians", so each membership tick has a known
// starting state. The helpers work on the window held in Groups and need OpenGroups first, then
// SelectPerson, then SelectDepartments.
class UserGroupingWindowsTest : public ShellUsersDbTest {
protected:
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Ann = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("alee"));
        Bob = AddPerson(QStringLiteral("Moss"), QStringLiteral("Bob"), QStringLiteral("bmoss"));
        People().AddToDepartment(2, Bob);
    }
    // The window is destroyed before the global objects and the database fixture that it was
    // opened on.
    void TearDown() override
    {
        Groups.reset();
        OrvoGlobals().FreeMembers();
        ShellUsersDbTest::TearDown();
    }
    // Counts link rows in the table, so 0 means no member, 1 a member, and a higher number would
    // reveal a duplicate.
    int Memberships(int Dept, int Contact)
    {
        return Count(QStringLiteral("select count(*) from dbo.DeptContact where DeptID = :p1 and ContactID = :p2"), {Dept, Contact});
    }
    void OpenGroups()
    {
        Groups.reset(TfmBasic::Create<TfmViewUserGroups>());
        Groups->cboSearchText->setEditText(QStringLiteral("%"));
        Groups->actRefresh->Execute();
    }
    // Record numbers start at 1 and grid rows at 0, hence the minus one. PersonChanged is called
    // directly so that the window has switched person on return. A failed ASSERT here leaves only
    // this helper, and the calling test continues.
    void SelectPerson(int ContactID)
    {
        db::DataSet* ds = Groups->DataSource();
        ASSERT_TRUE(ds->Locate(QStringLiteral("ContactID"), QVariantList{ContactID}));
        Groups->dbgView->selectRow(ds->RecNo() - 1);
        Groups->PersonChanged();
    }
    void SelectDepartments()
    {
        // The grouping is found by the ID stored in the item and not by its text, which can be
        // edited. If no item carries the ID, the selection stays as it was.
        for (int i = 0; i < Groups->tvGroups->topLevelItemCount(); ++i)
            if (Groups->tvGroups->topLevelItem(i)->data(0, OrvoIDRole).toInt() == OrvoDepartmentsUserGroupingID)
                Groups->tvGroups->setCurrentItem(Groups->tvGroups->topLevelItem(i));
    }
    // Gives null when no department has exactly this name. The tests look the item up anew for
    // each use and keep no pointer across a save or a change of person.
    QTreeWidgetItem* Dept(const QString& Name) const
    {
        const auto found = Groups->lvGroupChoice->findItems(Name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    int Ann = -1, Bob = -1;
    // Ann is read at each call, so the hook may be installed before SetUp has given her an ID.
    orvotest::ScopedHook<decltype(TdmUserGroupPermissions::CurrentUserIDProvider)> FMe{
        TdmUserGroupPermissions::CurrentUserIDProvider, [this] { return Ann; }};
    std::unique_ptr<TfmViewUserGroups> Groups;
};

TEST_F(UserGroupingWindowsTest, PersonsDepartmentsShowTheirMembershipTicks)
{
    OpenGroups();
    SelectPerson(Bob);
    ASSERT_GE(Groups->tvGroups->topLevelItemCount(), 1);
    SelectDepartments();
    ASSERT_EQ(Groups->lvGroupChoice->topLevelItemCount(), 3);
    EXPECT_EQ(Dept(QStringLiteral("Technicians"))->checkState(0), Qt::Checked);
    EXPECT_EQ(Dept(QStringLiteral("Debt Collection"))->checkState(0), Qt::Unchecked);
    // Filling the list sets Bob's tick for "Technicians", and that must not count as a change made
    // by the user.
    EXPECT_FALSE(Groups->actSave->isEnabled());
}

TEST_F(UserGroupingWindowsTest, SaveSendsOnlyChangedTicks)
{
    OpenGroups();
    SelectPerson(Bob);
    SelectDepartments();
    // Ticked and unticked again: Save is offered but nothing is sent.
    Dept(QStringLiteral("Debt Collection"))->setCheckState(0, Qt::Checked);
    Dept(QStringLiteral("Debt Collection"))->setCheckState(0, Qt::Unchecked);
    // Any change of a tick enables Save, even one that was taken back. Whether there is something
    // to write is decided only when saving, by comparison with the loaded state.
    EXPECT_TRUE(Groups->actSave->isEnabled());
    Groups->actSave->Execute();
    EXPECT_EQ(Memberships(3, Bob), 0);
    EXPECT_EQ(Memberships(2, Bob), 1);
    EXPECT_FALSE(Groups->actSave->isEnabled());

    // A single save now has to do both kinds of change: add department 3 and remove department 2.
    Dept(QStringLiteral("Debt Collection"))->setCheckState(0, Qt::Checked);
    Dept(QStringLiteral("Technicians"))->setCheckState(0, Qt::Unchecked);
    Groups->actSave->Execute();
    EXPECT_EQ(Memberships(3, Bob), 1);
    EXPECT_EQ(Memberships(2, Bob), 0);
}

TEST_F(UserGroupingWindowsTest, SwitchingPersonDropsTicksSilently)
{
    OpenGroups();
    SelectPerson(Bob);
    SelectDepartments();
    Dept(QStringLiteral("Debt Collection"))->setCheckState(0, Qt::Checked);
    // The departments are not selected again, so the list has to follow the person by itself. Ann
    // is in no department, and "Technicians" being unticked shows that Bob's ticks were replaced.
    SelectPerson(Ann);
    EXPECT_EQ(Dept(QStringLiteral("Technicians"))->checkState(0), Qt::Unchecked);
    SelectPerson(Bob);
    EXPECT_EQ(Dept(QStringLiteral("Debt Collection"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Memberships(3, Bob), 0);
}

TEST_F(UserGroupingWindowsTest, GroupingEditorLoadsAndSavesTheGroupingRow)
{
    // The administrators may do everything, saving groupings included.
    People().AddToGroup(1, Ann);
    // Ann joined the administrators after the fixture was set up, so her rights are read again
    // before the windows are opened.
    UGViewPerm().RefreshViewPermissions();
    std::unique_ptr<TfmViewUserGroupings> list(TfmBasic::Create<TfmViewUserGroupings>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("User Groupings"));
    // Nothing is listed yet, so there is no grouping to manage.
    EXPECT_FALSE(list->actManage->isEnabled());
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("UserGroupingID"), QVariantList{OrvoDepartmentsUserGroupingID}));

    std::unique_ptr<TfmUserGrouping> f(TfmBasic::Create<TfmUserGrouping>());
    // The mode and the ID are both set before ShowModal, so that the editor opens on the existing
    // row to change it.
    f->DataModule()->SetDataMode(TUpdateKind::ukModify);
    f->SetID(OrvoDepartmentsUserGroupingID);
    uitest::ModalResponder modal;
    // Registered before ShowModal, which blocks until the dialog closes; the checks and the save
    // run inside that call.
    modal.ExpectDialog<TfmUserGrouping>([](TfmUserGrouping& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("User Grouping"));
        EXPECT_EQ(d.edtDescription->text(), QStringLiteral("Departments"));
        EXPECT_EQ(d.edtGroupTableName->text(), QStringLiteral("Department"));
        EXPECT_EQ(d.edtPrimaryKeyName->text(), QStringLiteral("DeptID"));
        EXPECT_EQ(d.edtLinkTableName->text(), QStringLiteral("DeptContact"));
        EXPECT_EQ(d.edtLinkPrimaryKey->text(), QStringLiteral("DeptContactID"));
        EXPECT_TRUE(d.memHelp->toPlainText().startsWith(QStringLiteral("Group Table Name: The name of the table")));
        d.edtDescription->setText(QStringLiteral("Departments and teams"));
        d.actSave->Execute();
    });
    // Saving inside the dialog is what closes it with mrOk.
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrOk);
    // The 4 written in the query is the ID that OrvoDepartmentsUserGroupingID stands for, and the
    // two have to stay equal.
    EXPECT_EQ(Scalar(QStringLiteral("select Description from dbo.UserGrouping where UserGroupingID = 4")).toString(),
              QStringLiteral("Departments and teams"));
}

} // namespace

#include "shell/users/fm_ManageUserGrouping.h"

namespace {

TEST_F(UserGroupingWindowsTest, ManageSendsEveryListedPersonAndCancelUndoesTicks)
{
    std::unique_ptr<TfmManageUserGrouping> f(TfmBasic::Create<TfmManageUserGrouping>());
    // The grouping has to be known before Prepare, which uses it for the title and the list of
    // groups.
    f->SetUserGroupingID(OrvoDepartmentsUserGroupingID);
    f->Prepare();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Manage User Grouping - Departments"));
    db::DataSet* groups = f->dbgGroups->GetDataSet();
    // The groups are listed under the general name GroupID whatever the grouping; for departments,
    // 2 is the DeptID of "Technicians".
    ASSERT_TRUE(groups->Locate(QStringLiteral("GroupID"), QVariantList{2}));
    f->dbgGroups->selectRow(groups->RecNo() - 1);
    f->GroupChanged();
    // Searches again on every call, because Cancel reloads the list and an item kept from before
    // could be gone. The result is null when the name is not listed.
    const auto row = [&f](const QString& Name) { return f->lvUsers->findItems(Name, Qt::MatchExactly).value(0); };
    ASSERT_TRUE(row(QStringLiteral("Moss, Bob")));
    EXPECT_EQ(row(QStringLiteral("Moss, Bob"))->checkState(0), Qt::Checked);

    f->actInvertSelection->Execute();
    EXPECT_EQ(row(QStringLiteral("Moss, Bob"))->checkState(0), Qt::Unchecked);
    f->actCancel->Execute();
    EXPECT_EQ(row(QStringLiteral("Moss, Bob"))->checkState(0), Qt::Checked) << "Cancel reloads the list";

    // Ann is new to the department and Bob is already in it. All listed people are sent, so the
    // counts of 1 below show that Ann was added and that Bob did not get a second row.
    f->actSelectAll->Execute();
    f->Save();
    EXPECT_EQ(Memberships(2, Ann), 1);
    EXPECT_EQ(Memberships(2, Bob), 1);
}

} // namespace
