// "User Group View Permissions": permission ticks kept until Save, member
// changes written at once, and the current user's permissions reloaded.
#include "shell_users_fixture.h"
#include "shell/users/dm_UserGroupPermissions.h"
#include "shell/users/fm_UserGroupViewPermission.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include "testing/ScopedHook.h"
#include "testing/ErrorText.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/controls/un_RadioGroup.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "shell/users/un_ViewPermissions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Permissions 39 (the group-edit right), 100, 200; group 10 "Sales" holds 39
// and 100 with the current user as member; group 11 "Stock" holds 200.
class UserGroupWindowTest : public ShellUsersDbTest {
protected:
    // The order matters: the base fixture comes first, Me has to hold a contact ID before it is
    // passed as a member of Sales, and the groups exist before rights are linked to them. The
    // reload stands last so that the current user's rights are read from the finished rows.
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        RegisterViewPermissionDomainClasses();
        Me = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("alee"));
        Other = AddPerson(QStringLiteral("Moss"), QStringLiteral("Bob"), QStringLiteral("bmoss"));
        // Several tests compare the whole permission list with exact strings, so the table is
        // emptied first and holds just the three rows inserted below.
        Exec("delete from dbo.ViewPermission");
        Exec("insert into dbo.ViewPermission (ViewPermissionID, Description, TestDatabaseOnly) values "
             "(39, 'Users edit', 0), (100, 'Edit things', 0), (200, 'Delete things', 1)");
        // The group IDs are fixed here rather than left to the database, because the rights
        // inserted below and the queries in the tests name groups 10 and 11 directly.
        People().AddGroup(QStringLiteral("Sales"), 10, {Me});
        People().AddGroup(QStringLiteral("Stock"), 11);
        Exec("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (10, 39), (10, 100), (11, 200)");
        UGViewPerm().RefreshViewPermissions();
    }
    // Takes things down in the reverse order of their making: the window goes before the global
    // objects are freed, and both before the base fixture ends.
    void TearDown() override
    {
        Form.reset();
        OrvoGlobals().FreeMembers();
        ShellUsersDbTest::TearDown();
    }
    void Exec(const char* sql) { Db().ExecSQL(QString::fromUtf8(sql)); }

    // Must be called before the helpers below, which use Form without checking it. The fixture
    // keeps ownership, so the returned reference is valid until TearDown or another Open.
    TfmUserGroupViewPermission& Open()
    {
        Form.reset(TfmBasic::Create<TfmUserGroupViewPermission>());
        return *Form;
    }
    // Lists the groups and makes the named one current.
    void Refresh(const QString& Group = QStringLiteral("Sales"))
    {
        Form->actRefresh->Execute();
        SelectGroup(Group);
    }
    // Goes through the data set record by record until the description matches, then calls the
    // window's change handler itself, so that ticks and members belong to the named group on
    // return. An unknown name is recorded as a failure, but the test goes on with the last record
    // current.
    void SelectGroup(const QString& Group)
    {
        db::DataSet* ds = Form->DataSource();
        for (int row = 0; row < ds->RecordCount(); ++row) {
            // Record numbers count from 1 and grid rows from 0, so a group on the third line is
            // reached with SetRecNo(3) and selectRow(2).
            ds->SetRecNo(row + 1);
            if (ds->FieldByName(QStringLiteral("Description")).AsString() == Group) {
                Form->dbgView->selectRow(row);
                Form->CurrentGroupChanged();
                return;
            }
        }
        ADD_FAILURE() << "no group " << Group.toStdString();
    }
    QStringList Groups() const
    {
        QStringList names;
        db::DataSet* ds = Form->DataSource();
        // Walking the list moves the current record, which is also the window's current group. The
        // position is kept and put back so that a check does not change what the next step works
        // on.
        const int keep = ds->RecNo();
        for (ds->First(); !ds->Eof(); ds->Next())
            names << ds->FieldByName(QStringLiteral("Description")).AsString();
        ds->SetRecNo(keep);
        return names;
    }
    // "description:ticked" of every permission row, hidden ones marked with "-".
    QStringList Permissions() const
    {
        QStringList rows;
        // Visits hidden rows too, in the order of the tree. A row that is filtered out and
        // unticked comes out as "-Edit things:0", a visible ticked one as "Users edit:1".
        Form->eltViewPerm->ForEachRow([&rows](ui::GridRow* r) {
            rows << (r->Hidden() ? QStringLiteral("-") : QString()) + r->CellText(0) + (r->Checked() ? ":1" : ":0");
        });
        return rows;
    }
    // Searches hidden rows as well, by the description in the first column. Gives null when no row
    // matches, and the tests use the result unchecked, so a description filtered out by the mask
    // must not be asked for.
    ui::GridRow* PermissionRow(const QString& Text) const
    {
        ui::GridRow* found = nullptr;
        Form->eltViewPerm->ForEachRow([&](ui::GridRow* r) { if (r->CellText(0) == Text) found = r; });
        return found;
    }
    QStringList Members() const
    {
        QStringList names;
        Form->eltGroupMembers->ForEachRow([&names](ui::GridRow* r) { names << r->CellText(0); });
        return names;
    }
    // The window's own right (8), which the engine checks behind its writes:
    // the user gets it through a group of its own, and the session acts for him.
    void HoldTheWindowsRight()
    {
        // This adds a fourth permission, which a later load of the tree would list as well. Tests
        // that compare the full list of three do so before calling this helper or do not call it.
        Exec("insert into dbo.ViewPermission (ViewPermissionID, Description, TestDatabaseOnly) values (8, 'Group access rights', 0)");
        People().AddGroup(QStringLiteral("Security"), 12, {Me});
        Exec("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (12, 8)");
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {Me});
    }
    // Reads the table and not the tree, so a tick that is only set on screen counts 0 until Save
    // has written it.
    int Held(int Group, int Permission)
    {
        return Count(QStringLiteral("select count(*) from dbo.GroupViewPermission where GroupID = :p1 and ViewPermissionID = :p2"),
                     {Group, Permission});
    }

    int Me = -1, Other = -1;
    // The lambda reads Me when it is called, not when it is installed. The hook can therefore be
    // set while the fixture is constructed, although SetUp assigns the real ID later.
    orvotest::ScopedHook<decltype(TdmUserGroupPermissions::CurrentUserIDProvider)> FMe{
        TdmUserGroupPermissions::CurrentUserIDProvider, [this] { return Me; }};
    std::unique_ptr<TfmUserGroupViewPermission> Form;
};

TEST_F(UserGroupWindowTest, EmptySearchListsAllGroupsAndShowsTheCurrentGroupsTicks)
{
    TfmUserGroupViewPermission& f = Open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("User Group View Permissions"));
    EXPECT_FALSE(f.edMaskViewPerm->isEnabled()) << "mask controls follow the two check boxes";
    EXPECT_TRUE(f.eltViewPerm->isHidden()) << "no group is current yet";
    Refresh();
    EXPECT_EQ(f.DataModule()->GetSearchText(), QStringLiteral("%"));
    EXPECT_TRUE(Groups().contains(QStringLiteral("Sales")));
    EXPECT_TRUE(Groups().contains(QStringLiteral("Stock")));
    // Rows are ordered by description and not by ID: 200, 100, 39. Sales holds 39 and 100, so only
    // "Delete things" is unticked.
    EXPECT_EQ(Permissions(), (QStringList{"Delete things:0", "Edit things:1", "Users edit:1"}));
    ui::GridRow* del = PermissionRow(QStringLiteral("Delete things"));
    EXPECT_EQ(del->CellText(1), QStringLiteral("200"));
    // Permission 200 is the one inserted with TestDatabaseOnly = 1, which the third column shows
    // as "Yes".
    EXPECT_EQ(del->CellText(2), QStringLiteral("Yes"));
    EXPECT_EQ(Members(), (QStringList{"Lee, Ann"}));
    EXPECT_FALSE(f.eltViewPerm->isHidden());
}

// The list's own Add stays off (a group is added through the window's own
// command): opening the pop-up, with or without a current row, lights it not.
TEST_F(UserGroupWindowTest, TheListsAddStaysDisabledWhenThePopUpOpens)
{
    TfmUserGroupViewPermission& f = Open();
    // The unlisted pass has to run first: both passes share one window, and once Refresh has run
    // there is a current row.
    for (bool listed : {false, true}) {
        if (listed)
            Refresh();
        // Sending the signal runs what is connected to the opening of the menu without showing the
        // menu, which would wait for a user.
        Q_EMIT f.PopupMenu->aboutToShow();
        EXPECT_FALSE(f.actInsertRec->isEnabled()) << "listed " << listed;
        EXPECT_TRUE(f.actInsertGroup->isEnabled()) << "listed " << listed;
    }
}

// As a user works the window: nothing is searched yet, Refresh with the empty
// "<all>" search lists every group, and a permission mask typed in takes
// effect on the next Refresh; the "Security Id:" mask names one ID.
TEST_F(UserGroupWindowTest, AUserListsEveryGroupAtOnceAndMasksPermissionsByDescriptionOrID)
{
    // IDs 1, 10, 100 and 194 all begin with 1, so an ID mask treated like a description prefix
    // would show up as extra rows. With the three rows from SetUp this makes six.
    Exec("insert into dbo.ViewPermission (ViewPermissionID, Description, TestDatabaseOnly) values "
         "(1, 'Menu', 0), (10, 'Reports > Customer reports > Contract Renewals / Additions', 0), (194, 'Add things', 0)");
    TfmUserGroupViewPermission& f = Open();
    f.show();
    EXPECT_EQ(f.cboSearchText->currentText(), QString());
    ASSERT_TRUE(uitest::Press(f, QStringLiteral("Refresh"))) << "the empty search counts as %";
    EXPECT_TRUE(Groups().contains(QStringLiteral("Sales")));
    EXPECT_TRUE(Groups().contains(QStringLiteral("Stock")));
    const auto ids = [&f] {
        QStringList shown;
        f.eltViewPerm->ForEachRow([&shown](ui::GridRow* r) { shown << r->CellText(1); });
        // The IDs are sorted as text, so "39" comes after "200"; the expected lists below have to
        // be written in that order.
        shown.sort();
        return shown;
    };
    EXPECT_EQ(ids().size(), 6) << "every permission before a mask";
    // Each description is read whole in its column.
    f.eltViewPerm->ForEachRow([&f](ui::GridRow* r) {
        // The long description of permission 10 is what gives this check its weight; the others
        // are short.
        EXPECT_GE(f.eltViewPerm->columnWidth(0), f.eltViewPerm->fontMetrics().horizontalAdvance(r->CellText(0)))
            << r->CellText(0).toStdString();
    });

    // Ticking the box enables the mask edit. It has to happen before the typing below, because a
    // disabled edit ignores key presses.
    f.chkOnlyThesePermissions->click();
    // "Add" matches from the start of the text, so it finds "Add things" (194) but not the
    // description of 10, where "Additions" stands near the end. "%things" also matches inside the
    // text and finds 100, 194 and 200. An ID mask is compared whole, so "1" finds only 1, and an
    // empty mask finds all six.
    struct Case {
        const char* Field;
        const char* Mask;
        QStringList Shown;
    } cases[] = {
        {"Description:", "Add", {"194"}},
        {"Description:", "%things", {"100", "194", "200"}},
        {"Security Id:", "1", {"1"}},
        {"Security Id:", "10", {"10"}},
        {"Security Id:", "", {"1", "10", "100", "194", "200", "39"}},
    };
    for (const Case& c : cases) {
        f.cboViewPermFilterFields->setCurrentIndex(f.cboViewPermFilterFields->findText(QString::fromLatin1(c.Field)));
        // Typed keys are added to the text already there, so the previous mask is removed first.
        // For the empty mask nothing is typed and the edit stays blank.
        f.edMaskViewPerm->clear();
        QTest::keyClicks(f.edMaskViewPerm, QString::fromLatin1(c.Mask));
        ASSERT_TRUE(uitest::Press(f, QStringLiteral("Refresh")));
        EXPECT_EQ(ids(), c.Shown) << c.Field << " " << c.Mask;
    }
    f.close();
}

TEST_F(UserGroupWindowTest, PermissionMaskAndGroupFilter)
{
    TfmUserGroupViewPermission& f = Open();
    f.edMaskViewPerm->setText(QStringLiteral("Edit"));
    Refresh();
    EXPECT_EQ(Permissions().size(), 3) << "with Permissions unticked the mask sent is %";

    f.chkOnlyThesePermissions->click();
    EXPECT_TRUE(f.edMaskViewPerm->isEnabled());
    // Reloads the permissions of the current group with the new mask, without listing the groups
    // again.
    f.CurrentGroupChanged();
    EXPECT_EQ(Permissions(), (QStringList{"Edit things:1"})) << "Edit is sent as Edit%";
    f.edMaskViewPerm->setText(QStringLiteral("%things"));
    f.CurrentGroupChanged();
    // "Users edit" has no "things" in it and drops out, while both remaining rows keep the tick
    // state of Sales.
    EXPECT_EQ(Permissions(), (QStringList{"Delete things:0", "Edit things:1"}));

    // The group filter applies only when its box is ticked.
    f.edMaskViewPerm->setText(QStringLiteral("Delete things"));
    // Sales does not hold "Delete things", yet it is still listed here, since the mask so far
    // narrows only the permission tree.
    Refresh(QStringLiteral("Stock"));
    EXPECT_TRUE(Groups().contains(QStringLiteral("Sales")));
    f.chkOnlyGroupsWithPermission->click();
    // Stock is chosen because it holds permission 200. Sales is no longer listed after this
    // refresh, and selecting it would record a failure.
    Refresh(QStringLiteral("Stock"));
    EXPECT_EQ(Groups(), (QStringList{"Stock"}));
}

TEST_F(UserGroupWindowTest, InvalidFilterFieldLeavesTheTreeEmpty)
{
    TfmUserGroupViewPermission& f = Open();
    Refresh();
    // Index -1 leaves the combo box without a field. The error comes although the mask box is
    // unticked, so the field is checked even when the mask is not used.
    f.cboViewPermFilterFields->setCurrentIndex(-1);
    try {
        f.CurrentGroupChanged();
        FAIL() << "expected an error";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid View Perm filter field"));
    }
    // Refresh had filled the tree with three rows, so zero shows that the old rows were removed
    // before the error was raised and do not remain as if they were current.
    EXPECT_EQ(f.eltViewPerm->RowCount(), 0);
}

TEST_F(UserGroupWindowTest, TicksStayInTheTreeUntilSaveWhichSendsHiddenRowsAndReloadsOwnRights)
{
    // A command guarded by permission 200, which the user's group lacks.
    auto* guarded = new TSecureAction(QStringLiteral("Delete"), nullptr);
    guarded->SetSecurityID(200);
    std::unique_ptr<TfmBasic> window(TfmBasic::Create<TfmBasic>());
    // The window becomes the parent and so the owner of the action, which is deleted together with
    // it.
    guarded->setParent(window.get());
    window->CheckViewPerm();
    EXPECT_FALSE(guarded->isEnabled());

    TfmUserGroupViewPermission& f = Open();
    Refresh();
    PermissionRow(QStringLiteral("Delete things"))->SetChecked(true);
    PermissionRow(QStringLiteral("Edit things"))->SetChecked(false);
    EXPECT_EQ(Held(10, 200), 0) << "nothing is written before Save";

    // Item 1 shows ticked rows only. "Edit things" was unticked just before, so it becomes hidden
    // while it still carries a change that Save must send.
    f.rgPermCheckedFilter->SetItemIndex(1);
    // Qt sends idClicked for a click but not when the selection is set from code, so the signal is
    // emitted by hand to make the filter run.
    emit f.rgPermCheckedFilter->ButtonGroup()->idClicked(1);
    EXPECT_EQ(Permissions(), (QStringList{"Delete things:1", "-Edit things:0", "Users edit:1"}));
    // The right is needed by the time Save writes. Granting it this late keeps permission 8 out of
    // the list compared above.
    HoldTheWindowsRight();
    f.actSave->Execute();
    EXPECT_EQ(Held(10, 200), 1);
    EXPECT_EQ(Held(10, 100), 0) << "the hidden unticked row is sent as unticked";
    EXPECT_EQ(Held(10, 39), 1);
    // The test does not call CheckViewPerm again: saving itself has to reload the rights of the
    // current user, a member of group 10, and update windows that are already open.
    EXPECT_TRUE(guarded->isEnabled()) << "a right given to one's own group takes effect at once";
}

TEST_F(UserGroupWindowTest, SwitchingGroupsDropsUnsavedTicks)
{
    Open();
    Refresh();
    PermissionRow(QStringLiteral("Delete things"))->SetChecked(true);
    // Going to Stock and back makes the window read Sales from the database again, which is where
    // the unsaved tick is lost.
    SelectGroup(QStringLiteral("Stock"));
    SelectGroup(QStringLiteral("Sales"));
    EXPECT_EQ(Permissions(), (QStringList{"Delete things:0", "Edit things:1", "Users edit:1"}));
    EXPECT_EQ(Held(10, 200), 0);
}

TEST_F(UserGroupWindowTest, MembersAreAddedOnceAndRemovedAtOnce)
{
    HoldTheWindowsRight();
    TfmUserGroupViewPermission& f = Open();
    Refresh();
    // Counts group 10 only. The current user is also in group 12 through the helper above, and
    // that membership must not be included.
    const auto members = [this] {
        return Count(QStringLiteral("select count(*) from dbo.GroupContactControlContact where GroupID = 10"));
    };
    f.AddContactToCurrentGroup(Me, QStringLiteral("Lee, Ann"));
    EXPECT_EQ(members(), 1) << "an existing member is only selected";
    EXPECT_EQ(Members(), (QStringList{"Lee, Ann"}));
    EXPECT_EQ(f.eltGroupMembers->Selected()->Tag(), Me);

    uitest::ModalResponder modal;
    // The answer is prepared before the command runs, because the command opens a modal dialog and
    // does not return until that is closed.
    modal.ExpectDialog<TfmViewUsers>([this](TfmViewUsers& d) {
        d.SetShowOwnerCustomersOnly(false);
        // "bm" begins "bmoss" but neither "Moss" nor "Bob", so the person is found by the third
        // name given in SetUp.
        d.cboSearchText->setEditText(QStringLiteral("bm"));
        d.RefreshData();
        d.actSelect->Execute();
    });
    f.secAddMember->Execute();
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(Members(), (QStringList{"Lee, Ann", "Moss, Bob"}));
    // The new member becomes the selected row. The removal below depends on this: it picks no row
    // of its own and so takes Bob out, leaving Ann.
    EXPECT_EQ(f.eltGroupMembers->Selected()->Tag(), Other);

    f.secaRemoveMember->Execute();
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(Members(), (QStringList{"Lee, Ann"}));
}

TEST_F(UserGroupWindowTest, GroupsAreCreatedAndRenamedThroughTheInputDialog)
{
    TfmUserGroupViewPermission& f = Open();
    Refresh();
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Group Permission"));
        EXPECT_EQ(d.labelText(), QStringLiteral("Description"));
        // A new group starts with an empty text, whereas the rename further down must offer the
        // current description.
        EXPECT_EQ(d.textValue(), QString());
        d.setTextValue(QStringLiteral("Billing"));
        uitest::Press(d, "OK");
    });
    f.actInsertGroup->Execute();
    EXPECT_TRUE(Groups().contains(QStringLiteral("Billing")));

    // Makes Sales current explicitly, since the rename works on the current group and a group has
    // just been added.
    SelectGroup(QStringLiteral("Sales"));
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        EXPECT_EQ(d.textValue(), QStringLiteral("Sales"));
        d.setTextValue(QStringLiteral("Sales team"));
        uitest::Press(d, "OK");
    });
    ASSERT_TRUE(f.actEditRec->isEnabled());
    f.actEditRec->Execute();
    // Looking the text up by ID 10 shows that the existing row was changed and not a second group
    // created.
    EXPECT_EQ(Scalar(QStringLiteral("select Description from dbo.GroupContactControl where GroupID = 10")).toString(),
              QStringLiteral("Sales team"));
}

TEST_F(UserGroupWindowTest, NavigateToAccessRightShowsTheGroupsHoldingIt)
{
    TfmUserGroupViewPermission& f = Open();
    // No Refresh is needed before this call. It turns 200 into its description, puts that in the
    // mask, ticks both filter boxes and lists the groups. Only Stock holds 200, so one group and
    // one ticked permission remain.
    f.NavigateToAccessRight(200);
    EXPECT_EQ(f.edMaskViewPerm->text(), QStringLiteral("Delete things"));
    EXPECT_TRUE(f.chkOnlyThesePermissions->isChecked());
    EXPECT_TRUE(f.chkOnlyGroupsWithPermission->isChecked());
    EXPECT_EQ(Groups(), (QStringList{"Stock"}));
    EXPECT_EQ(Permissions(), (QStringList{"Delete things:1"}));
}

TEST_F(UserGroupWindowTest, WithoutTheWindowsRightTheEngineRefusesTheSaveAndWritesNothing)
{
    // Names the acting user as the helper does, but gives him no right 8. Holding permission 39
    // through Sales is not enough for this save.
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {Me});
    TfmUserGroupViewPermission& f = Open();
    Refresh();
    PermissionRow(QStringLiteral("Delete things"))->SetChecked(true);
    EXPECT_EQ(orvotest::ErrorOf([&] { f.actSave->Execute(); }), QStringLiteral("You do not have permission to change the rights of user groups."));
    // The error text alone would not show that nothing was stored, so the table is read as well.
    EXPECT_EQ(Held(10, 200), 0);
}

} // namespace
