// "User Permissions": the tree of viewable users and customers of one primary
// user, edited in the tree and saved against the stored grants.
#include "shell_users_fixture.h"
#include "shell/users/fm_ViewUserPermissions.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ActingUser.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include "core/controls/un_ControlData.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/un_SecureAction.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"

#include <QComboBox>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Primary is the person whose permissions are edited, while Viewable, Third and Cust are what can
// be granted to him. Changes stay in the tree of Form until actSave runs, so tests compare Tree
// for the pending state and Grants for the stored one.
class ViewUserPermissionsTest : public ShellUsersDbTest {
protected:
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        Primary = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("alee"));
        Viewable = AddPerson(QStringLiteral("Moss"), QStringLiteral("Bob"), QStringLiteral("bmoss"));
        Third = AddPerson(QStringLiteral("Nel"), QStringLiteral("Cy"), QStringLiteral("cnel"));
        Cust = AddCustomer(QStringLiteral("ACME"), Viewable);
        orvotest::ActAsAdministrator(Db());
    }
    void TearDown() override
    {
        // The window goes before the base clean-up, so it does not outlive the database set-up it
        // reads from.
        Form.reset();
        ShellUsersDbTest::TearDown();
    }
    // The order of the arguments matters: ContactID holds the person who may look and
    // ViewContactID the one who is seen.
    void Grant(int Viewer, int Contact)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermContact (ContactID, ViewContactID) values (:p1, :p2)"), {Viewer, Contact});
    }
    // Counts the rows of Primary alone. The table name is joined into the statement because SQL
    // parameters can stand for values but not for table names.
    int Grants(const char* Table) { return Count(QStringLiteral("select count(*) from dbo.") + QLatin1String(Table) + QStringLiteral(" where ContactID = :p1"), {Primary}); }
    // Finds the person in the full list, selects his grid row and loads his tree. Record numbers
    // count from 1 and grid rows from 0, hence the minus one. A failed ASSERT leaves only this
    // helper, so the calling test would carry on without a loaded tree.
    void OpenFor(int ContactID)
    {
        Form.reset(TfmBasic::Create<TfmViewUserPermissions>());
        Form->cboSearchText->setEditText(QStringLiteral("%"));
        Form->actRefresh->Execute();
        db::DataSet* ds = Form->DataSource();
        ASSERT_TRUE(ds->Locate(QStringLiteral("ContactID"), QVariantList{ContactID}));
        Form->dbgView->selectRow(ds->RecNo() - 1);
        Form->LoadTree();
    }
    // Flattens the tree from top to bottom, with two spaces before a customer. A user with one
    // customer gives "Moss, Bob" and then "  ACME".
    QStringList Tree() const
    {
        QStringList nodes;
        for (QTreeWidgetItemIterator it(Form->tvUserCust); *it; ++it)
            nodes << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return nodes;
    }
    void PickPerson(uitest::ModalResponder& Modal, const QString& Login)
    {
        // The callback runs only when the picker opens, after this method has returned, so Login
        // is captured by value.
        Modal.ExpectDialog<TfmViewUsers>([Login](TfmViewUsers& d) {
            // The picker starts with only the people who may own customers, and someone added
            // without that right would not be found.
            d.SetShowOwnerCustomersOnly(false);
            d.cboSearchText->setEditText(Login);
            d.RefreshData();
            d.actSelect->Execute();
        });
    }
    int Primary = -1, Viewable = -1, Third = -1, Cust = -1;
    std::unique_ptr<TfmViewUserPermissions> Form;
};

TEST_F(ViewUserPermissionsTest, UserWithoutCustomersShowsAsALeafAndAddingAnotherGrantsOnlyHim)
{
    Grant(Primary, Viewable);
    OpenFor(Primary);
    EXPECT_EQ(Tree(), (QStringList{"Moss, Bob"}));
    EXPECT_FALSE(Form->actSave->isEnabled());

    uitest::ModalResponder modal;
    PickPerson(modal, QStringLiteral("cnel"));
    Form->actAddUser->Execute();
    EXPECT_EQ(Tree(), (QStringList{"Moss, Bob", "Nel, Cy"}));
    EXPECT_TRUE(Form->actSave->isEnabled());
    EXPECT_EQ(Grants("ViewPermContact"), 1) << "nothing is written before Save";

    Form->actSave->Execute();
    EXPECT_EQ(Grants("ViewPermContact"), 2);
    EXPECT_EQ(Grants("ViewPermCust"), 0);
    EXPECT_FALSE(Form->actSave->isEnabled());
}

TEST_F(ViewUserPermissionsTest, AddingAUserAlreadyInTheTreeAddsNothing)
{
    Grant(Primary, Viewable);
    OpenFor(Primary);
    uitest::ModalResponder modal;
    PickPerson(modal, QStringLiteral("bmoss"));
    Form->actAddUser->Execute();
    EXPECT_EQ(Tree(), (QStringList{"Moss, Bob"}));
    EXPECT_FALSE(Form->actSave->isEnabled());
}

TEST_F(ViewUserPermissionsTest, CustomersAreAddedOnceAndDeletingTheLastRemovesItsUser)
{
    Grant(Primary, Viewable);
    OpenFor(Primary);
    int pickedFor = -1;
    // Stands in for the customer picker and gives the same customer at every call. Returning true
    // reports that a choice was made.
    orvotest::ScopedHook pick(TfmViewUserPermissions::PickCustomers, [&](int User, TOrvoIDStringList& Chosen) {
        pickedFor = User;
        Chosen.Add(QStringLiteral("ACME"), Cust);
        return true;
    });
    // Customers are added under the current node, so a user node has to be made current first.
    Form->tvUserCust->setCurrentItem(Form->tvUserCust->topLevelItem(0));
    EXPECT_TRUE(Form->actAddCust->isEnabled());
    Form->actAddCust->Execute();
    // The second run offers ACME again, and the tree must still show it once.
    Form->actAddCust->Execute();
    EXPECT_EQ(pickedFor, Viewable);
    EXPECT_EQ(Tree(), (QStringList{"Moss, Bob", "  ACME"}));

    Form->actSave->Execute();
    EXPECT_EQ(Grants("ViewPermCust"), 1);

    // Loading again builds the tree from the stored grants, so the nodes are fetched anew from the
    // tree afterwards.
    Form->LoadTree();
    Form->tvUserCust->setCurrentItem(Form->tvUserCust->topLevelItem(0)->child(0));
    EXPECT_FALSE(Form->actAddCust->isEnabled()) << "customers go under user nodes only";
    Form->actDeleteUserCust->Execute();
    // ACME was the only customer below Moss, Bob, so deleting it takes the user node away as well.
    EXPECT_TRUE(Tree().isEmpty());
    EXPECT_TRUE(Form->actSave->isEnabled());
}

TEST_F(ViewUserPermissionsTest, ClearAllAndSaveRevokesEveryStoredGrant)
{
    Grant(Primary, Viewable);
    Grant(Primary, Third);
    OpenFor(Primary);
    // Both grants must be in the tree first, or the zero at the end would prove nothing about
    // clearing.
    ASSERT_EQ(Tree().size(), 2);
    Form->actClearAllUserCust->Execute();
    Form->actSave->Execute();
    EXPECT_EQ(Grants("ViewPermContact"), 0);
}

TEST_F(ViewUserPermissionsTest, RefreshOfThePersonListClearsTheChangeMark)
{
    OpenFor(Primary);
    Form->actClearAllUserCust->Execute();
    // Primary has no grants here, so the tree was empty from the start. Clearing sets the change
    // mark all the same, as the mark follows the action and not a difference in content.
    EXPECT_TRUE(Form->GetUserCustChanged());
    Form->actRefresh->Execute();
    EXPECT_FALSE(Form->GetUserCustChanged());
    EXPECT_FALSE(Form->actSave->isEnabled());
}

} // namespace
