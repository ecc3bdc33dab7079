// The person list's hidden "Last Rebooted" column and its Add for a customer;
// members dragged onto a group; the images of the user and grouping trees.
#include "shell_users_fixture.h"
#include "shell/users/dm_UserGroupPermissions.h"
#include "shell/users/fm_UserGroupViewPermission.h"
#include "shell/users/fm_ViewUserGroups.h"
#include "shell/users/fm_ViewUserPermissions.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ActingUser.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include "core/session/un_Global.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_Users.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "shell/users/un_ViewPermissions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A person edit window as the persons' own would behave: names and office in
// its boxes, the customer it was given written with the saved person.
class TfmTestPerson : public TfmBasicDBEdit, public virtual IOrvoUser {
public:
    TfmTestPerson()
    {
        edLast = new QLineEdit(this);
        edFirst = new QLineEdit(this);
        MainLayout()->addWidget(edLast);
        MainLayout()->addWidget(edFirst);
    }
    // Ties the window to the users' data interface and to IOrvoUser, the type of object it edits.
    TfmBasicDBEditDef GetDefinition() const override { return {DataInterfaceClassOf<TOrvoUsers>(), IOrvoUser::IID}; }
    // The base copies its own part first; CopyOrvoUser then goes through the setters below, which
    // put the names into the boxes. A source that is not an IOrvoUser ends in std::bad_cast,
    // because the cast is to a reference.
    void Copy_(const IOrvoPersistentObject& Src) override
    {
        TfmBasicDBEdit::Copy_(Src);
        CopyOrvoUser(dynamic_cast<const IOrvoUser&>(Src), *this);
    }
    // The base must save first: for a new person the update needs the row and the ID that this
    // creates. The login is made from the last name, so "Zulu" is stored with "zulu".
    void Save() override
    {
        TfmBasicDBEdit::Save();
        db::Connection* c = TdmBasic::SessionConnection();
        c->ExecSQL(QStringLiteral("update dbo.CustContact set CustID = :c, login = :l where contactID = :p"),
                   {CustID, edLast->text().toLower(), GetID()});
    }
    // Members without a box or field return an empty value and drop what they are given.
    QString GetEmailAddress() const override { return {}; }
    void SetEmailAddress(const QString&) override {}
    QString GetFirstName() const override { return edFirst->text(); }
    void SetFirstName(const QString& Value) override { edFirst->setText(Value); }
    QString GetFullName() const override { return {}; }
    QString GetLastName() const override { return edLast->text(); }
    void SetLastName(const QString& Value) override { edLast->setText(Value); }
    QString GetLoginName() const override { return {}; }
    void SetLoginName(const QString&) override {}
    QString GetNote() const override { return {}; }
    void SetNote(const QString&) override {}
    int GetOfficeID() const override { return FOfficeID; }
    void SetOfficeID(int Value) override { FOfficeID = Value; }
    rtl::TDateTime GetPassWordChangedDT() const override { return 0; }
    void SetPasswordChangedDT(rtl::TDateTime) override {}

    QLineEdit* edLast;
    QLineEdit* edFirst;
    int FOfficeID = 1;
    int CustID = -2;   // -2: never given
};

// Starts each test with customer 5 and one person, Ann Lee, who belongs to it. The person list
// opens TfmTestPerson for adding, and the hooks put the real edit window class and customer setter
// back afterwards.
class PersonListTest : public ShellUsersDbTest {
protected:
    // The database comes first, then the customer, then the person who refers to it; the form is
    // created last.
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        People().AddCustomer({.AcctName = QStringLiteral("ACME"), .AcctNo = QStringLiteral("A5"), .CustID = 5});
        Ann = People().AddPerson(
            {.LastName = QStringLiteral("Lee"), .FirstName = QStringLiteral("Ann"), .Login = QStringLiteral("alee"), .CustID = 5, .OfficeID = 1});
        Form.reset(TfmBasic::Create<TfmViewUsers>());
        Form->SetShowOwnerCustomersOnly(false);
        // A lone % is the SQL wildcard for any text. The record counts in the tests rely on the
        // search leaving nobody out.
        Form->cboSearchText->setEditText(QStringLiteral("%"));
    }
    // The form works on the database of the base fixture, so it has to go before that is taken
    // down.
    void TearDown() override
    {
        Form.reset();
        ShellUsersDbTest::TearDown();
    }
    int CurrentContact() const { return Form->DataSource()->FieldByName(QStringLiteral("ContactID")).AsInteger(); }
    int Ann = -1;
    int CustIDCalls = 0;
    orvotest::ScopedHook<TFormDBEditClass> FPersonForm{TfmViewUsers::PersonEditFormClass, FormDBEditClassOf<TfmTestPerson>()};
    // The cast holds only because FPersonForm makes the list open a TfmTestPerson. The parameter
    // Form is the edit window and hides the member of the same name. The counter shows whether the
    // customer was handed over exactly once.
    orvotest::ScopedHook<decltype(TfmViewUsers::SetPersonCustID)> FSetCustID{
        TfmViewUsers::SetPersonCustID, [this](TfmBasicDBEdit& Form, int CustID) {
            static_cast<TfmTestPerson&>(Form).CustID = CustID;
            ++CustIDCalls;
        }};
    std::unique_ptr<TfmViewUsers> Form;
};

TEST_F(PersonListTest, LastRebootedIsListedHiddenAndKeepsWhatTheUserChose)
{
    Form->RefreshData();
    ui::DataGrid* grid = Form->dbgView;
    const int column = grid->ColumnOfField(QStringLiteral("LastRebooted"));
    // Without the column there is no index to use in the checks below, so the test stops here.
    ASSERT_GE(column, 0);
    EXPECT_EQ(grid->ColumnTitle(column), QStringLiteral("Last Rebooted"));
    EXPECT_FALSE(grid->ColumnVisible(column));
    EXPECT_TRUE(grid->ColumnVisible(grid->ColumnOfField(QStringLiteral("SerialNo"))));

    // A refresh must neither show the hidden column nor, further down, hide it again once the user
    // has shown it. The column is looked up anew each time, so the checks do not depend on its
    // index surviving a refresh.
    Form->RefreshData();
    EXPECT_FALSE(grid->ColumnVisible(grid->ColumnOfField(QStringLiteral("LastRebooted"))));
    grid->SetColumnVisible(grid->ColumnOfField(QStringLiteral("LastRebooted")), true);   // the column chooser
    Form->RefreshData();
    EXPECT_TRUE(grid->ColumnVisible(grid->ColumnOfField(QStringLiteral("LastRebooted"))));
}

TEST_F(PersonListTest, AddCreatesAPersonForTheCustomerAndMovesToIt)
{
    // A second person beside Ann, so the list has two rows before the add and three after it.
    People().AddPerson(
        {.LastName = QStringLiteral("Able"), .FirstName = QStringLiteral("Al"), .Login = QStringLiteral("aable"), .CustID = 5, .OfficeID = 1});
    // This is the customer that Add must pass on to the new person.
    Form->SetForCustID(5);
    Form->RefreshData();
    ASSERT_EQ(Form->DataSource()->RecordCount(), 2);

    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmTestPerson>([](TfmTestPerson& d) {
            // The customer is already set when the window opens, so it is handed over before the
            // dialog is shown.
            EXPECT_EQ(d.CustID, 5);
            d.edLast->setText(QStringLiteral("Zulu"));
            d.edFirst->setText(QStringLiteral("Zed"));
            d.FOfficeID = 1;
            d.actSave->Execute();
        });
        Form->actInsertRec->Execute();
    }
    EXPECT_EQ(CustIDCalls, 1);
    const int added = Scalar(QStringLiteral("select contactID from dbo.CustContact where LastName = 'Zulu'")).toInt();
    // A query that finds nothing converts to 0, which would otherwise pass for an ID.
    ASSERT_GT(added, 0);
    EXPECT_EQ(Scalar(QStringLiteral("select CustID from dbo.CustContact where contactID = :c"), {added}).toInt(), 5);
    EXPECT_EQ(Form->DataSource()->RecordCount(), 3) << "the list was refreshed";
    // The list has to stand on the new person after its refresh, not merely contain it.
    EXPECT_EQ(CurrentContact(), added);

    // Cancelled: nothing written, the list stays where it was.
    Form->DataSource()->First();
    // The list was moved to its first row, away from the person just added, so a jump back to that
    // person after the cancel would be noticed.
    const int before = CurrentContact();
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmTestPerson>([](TfmTestPerson& d) { d.actCancel->Execute(); });
        Form->actInsertRec->Execute();
    }
    // The three are Ann, Al and Zed; the cancelled window added no fourth.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact")), 3);
    EXPECT_EQ(CurrentContact(), before);
}

// Groups 10 "Sales" (with Ann) and 11 "Stock".
class MemberDropTest : public ShellUsersDbTest {
protected:
    // Ann has to exist before the Sales group can list her as a member. The form is refreshed only
    // when both groups are stored, and then Sales is made the current group so that its members
    // are loaded.
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        RegisterViewPermissionDomainClasses();
        orvotest::ActAsAdministrator(Db());
        Ann = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("alee"));
        People().AddGroup(QStringLiteral("Sales"), 10, {Ann});
        People().AddGroup(QStringLiteral("Stock"), 11);
        Form.reset(TfmBasic::Create<TfmUserGroupViewPermission>());
        Form->actRefresh->Execute();
        Form->dbgView->selectRow(RowOf(QStringLiteral("Sales")));
        Form->CurrentGroupChanged();
    }
    // The form goes first, then the global objects, and the database they may still use last.
    void TearDown() override
    {
        Form.reset();
        OrvoGlobals().FreeMembers();
        ShellUsersDbTest::TearDown();
    }
    // Finds the grid row of a group by its description, or -1 if there is none. Records count from
    // 1 and grid rows from 0, so record 2 is row 1.
    int RowOf(const QString& Group) const
    {
        db::DataSet* ds = Form->DataSource();
        const int keep = ds->RecNo();
        int row = -1;
        for (ds->First(); !ds->Eof(); ds->Next())
            if (ds->FieldByName(QStringLiteral("Description")).AsString() == Group)
                row = ds->RecNo() - 1;
        // The walk uses the form's own data set, so the record is put back; otherwise asking for a
        // row would change the current group.
        ds->SetRecNo(keep);
        return row;
    }
    // The rows of the member tree carry the contact ID as their tag. The row is both focused and
    // selected, as it would be after a click.
    void SelectMember()
    {
        ui::GridRow* row = Form->eltGroupMembers->FindChildByTag(nullptr, Ann);
        ASSERT_TRUE(row);
        Form->eltGroupMembers->SetItemFocused(row);
        row->Cell(0).SetSelected(true);
    }
    int InStock() { return Count(QStringLiteral("select count(*) from dbo.GroupContactControlContact where GroupID = 11")); }
    QString CurrentGroup() const { return Form->DataSource()->FieldByName(QStringLiteral("Description")).AsString(); }
    int Ann = -1;
    // The provider reads Ann when it is called, through this. A copy taken here would stay -1,
    // since SetUp assigns the real ID only later.
    orvotest::ScopedHook<decltype(TdmUserGroupPermissions::CurrentUserIDProvider)> FMe{
        TdmUserGroupPermissions::CurrentUserIDProvider, [this] { return Ann; }};
    std::unique_ptr<TfmUserGroupViewPermission> Form;
};

TEST_F(MemberDropTest, ADroppedMemberJoinsTheGroupUnderTheMouseOnceConfirmed)
{
    // No comes first: it must leave Stock empty, so the single member counted after Yes can only
    // come from the second round.
    for (const ui::ModalResult answer : {ui::ModalResult::mrNo, ui::ModalResult::mrYes}) {
        // The drop makes Stock the current group, so each round has to go back to Sales and select
        // Ann there again.
        Form->dbgView->selectRow(RowOf(QStringLiteral("Sales")));
        Form->CurrentGroupChanged();
        SelectMember();
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("Assign the dragged persons to the Stock group?"), answer);
        Form->DropMemberOnGroup(RowOf(QStringLiteral("Stock")));
        // The group under the mouse becomes current with either answer; only the stored membership
        // depends on Yes.
        EXPECT_EQ(CurrentGroup(), QStringLiteral("Stock"));
        EXPECT_EQ(InStock(), answer == ui::ModalResult::mrYes ? 1 : 0);
    }
    // After the Yes round the tree shows the members of Stock, with the dropped person selected.
    ui::GridRow* member = Form->eltGroupMembers->Selected();
    ASSERT_TRUE(member);
    EXPECT_EQ(member->Tag(), Ann);
}

TEST_F(MemberDropTest, NothingHappensWithoutASelectedMemberOrFromAnotherSource)
{
    // Without a selected member there is nothing to assign, so not even the current group may
    // change.
    Form->eltGroupMembers->DeselectAll();
    Form->DropMemberOnGroup(RowOf(QStringLiteral("Stock")));   // no question asked
    EXPECT_EQ(CurrentGroup(), QStringLiteral("Sales"));

    // A drop that did not start in the member tree is refused by the grid.
    SelectMember();
    // The data has the member format and a real contact ID, and a member is selected. What is
    // missing is a drag begun in the tree: an event built by hand has no source.
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-orvo-group-member"), QByteArray::number(Ann));
    // visualRect gives viewport coordinates, which is why the event is sent to the viewport and
    // not to the grid.
    const QRect cell = Form->dbgView->visualRect(Form->dbgView->model()->index(RowOf(QStringLiteral("Stock")), 0));
    QDropEvent drop(QPointF(cell.center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form->dbgView->viewport(), &drop);
    EXPECT_EQ(InStock(), 0);
    EXPECT_EQ(CurrentGroup(), QStringLiteral("Sales"));
}

TEST_F(PersonListTest, UserAndCustomerNodesAndGroupingNodesCarryTheirImages)
{
    // Bob is a second person, who may view customer 5, while Ann is entered as its owner. With Bob
    // as the current person the tree has one user node with the customer below it.
    const int viewer = AddPerson(QStringLiteral("Moss"), QStringLiteral("Bob"), QStringLiteral("bmoss"));
    Db().ExecSQL(QStringLiteral("update dbo.Customer set UOwnerID = :o where CustID = 5"), {Ann});
    Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermCust (ContactID, CustID) values (:v, 5)"), {viewer});

    std::unique_ptr<TfmViewUserPermissions> permissions(TfmBasic::Create<TfmViewUserPermissions>());
    permissions->cboSearchText->setEditText(QStringLiteral("%"));
    permissions->actRefresh->Execute();
    db::DataSet* ds = permissions->DataSource();
    ASSERT_TRUE(ds->Locate(QStringLiteral("ContactID"), QVariantList{viewer}));
    // The data set is already on Bob; the grid needs the same place counted from 0.
    permissions->dbgView->selectRow(ds->RecNo() - 1);
    permissions->LoadTree();
    ASSERT_EQ(permissions->tvUserCust->topLevelItemCount(), 1);
    QTreeWidgetItem* user = permissions->tvUserCust->topLevelItem(0);
    ASSERT_EQ(user->childCount(), 1);
    EXPECT_FALSE(user->icon(0).isNull());
    EXPECT_FALSE(user->child(0)->icon(0).isNull());
    // Copies of one icon share a cache key, so different keys show that the two nodes do not carry
    // the same icon.
    EXPECT_NE(user->icon(0).cacheKey(), user->child(0)->icon(0).cacheKey());

    std::unique_ptr<TfmViewUserGroups> groups(TfmBasic::Create<TfmViewUserGroups>());
    groups->cboSearchText->setEditText(QStringLiteral("%"));
    groups->actRefresh->Execute();
    // Called directly so that the tree is loaded for the current person before it is examined.
    groups->PersonChanged();
    // At least one node is required, or the loop below would pass without checking anything.
    ASSERT_GE(groups->tvGroups->topLevelItemCount(), 1);
    for (int i = 0; i < groups->tvGroups->topLevelItemCount(); ++i)
        EXPECT_FALSE(groups->tvGroups->topLevelItem(i)->icon(0).isNull()) << i;
}

} // namespace
