// The person list "View Users / People" and its use as the person picker.
#include "shell_users_fixture.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ui/ModalResponder.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_Users.h"
#include "shell/users/dm_Users.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Ann may own customers and is in no department added here, while Bob is the reverse. Each filter
// can therefore be recognised by which of the two logins is left.
class ViewUsersTest : public ShellUsersDbTest {
protected:
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        Ann = People().AddPerson({.LastName = QStringLiteral("Lee"), .FirstName = QStringLiteral("Ann"), .Login = QStringLiteral("alee"),
                                  .CustID = 1, .OfficeID = 1, .AllowOwnedCustomers = true});
        Bob = AddPerson(QStringLiteral("Moss"), QStringLiteral("Bob"), QStringLiteral("bmoss"));
        // Department 2 is the one listed as "Technicians", and its number comes back as the text
        // "2" in the query parameter.
        People().AddToDepartment(2, Bob);
    }
    void TearDown() override
    {
        Form.reset();
        ShellUsersDbTest::TearDown();
    }
    // The reference is good until the next Open or TearDown, since Form owns the window.
    TfmViewUsers& Open()
    {
        Form.reset(TfmBasic::Create<TfmViewUsers>());
        return *Form;
    }
    // Gives access to the list's own query, so a test can read the parameter values that the last
    // refresh sent.
    db::Query& ListQuery() const { return *Form->Users().Dm().qryViewContacts; }
    // Logins of the listed rows.
    QStringList Search(const QString& Text)
    {
        Form->cboSearchText->setEditText(Text);
        // The filters take effect here. Changing a check box or the department alone leaves the
        // listed rows as they were.
        Form->RefreshData();
        QStringList logins;
        db::DataSet* ds = Form->DataSource();
        for (ds->First(); !ds->Eof(); ds->Next())
            logins << ds->FieldByName(QStringLiteral("Login")).AsString();
        // The loop ends behind the last row. Going back to the first gives the window a current
        // row again, which the picker test needs for Select.
        ds->First();
        return logins;
    }
    int Ann = -1, Bob = -1;
    std::unique_ptr<TfmViewUsers> Form;
};

TEST_F(ViewUsersTest, StartsWithTheOwnerFilterLoginColumnAndAnyDepartment)
{
    TfmViewUsers& f = Open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("View Users / People"));
    EXPECT_TRUE(f.chkShowOwnerCustomersOnly->isChecked());
    EXPECT_TRUE(f.Users().GetFilterCanOwnCustomer());
    EXPECT_EQ(f.GetSearchColumn(), QStringLiteral("Login"));
    EXPECT_EQ(f.GetDBSearchColumn(), QStringLiteral("Login"));
    EXPECT_EQ(f.GetForCustID(), -1);
    // Only "(Any)" is present until the box is dropped down for the first time, when the
    // departments are read.
    ASSERT_EQ(f.cboDept->count(), 1);
    EXPECT_EQ(f.cboDept->itemText(0), QStringLiteral("(Any)"));
    EXPECT_EQ(f.cboDept->currentIndex(), 0);
}

TEST_F(ViewUsersTest, OwnerFilterFollowsTheCheckBoxAtTheNextRefresh)
{
    TfmViewUsers& f = Open();
    EXPECT_EQ(Search(QStringLiteral("%")), (QStringList{"alee"}));
    // The click changes the filter at once, but Bob appears only with the search that follows.
    f.chkShowOwnerCustomersOnly->click();
    EXPECT_FALSE(f.Users().GetFilterCanOwnCustomer());
    EXPECT_EQ(Search(QStringLiteral("%")), (QStringList{"alee", "bmoss"}));
}

TEST_F(ViewUsersTest, DepartmentsAreReadOnTheFirstDropDownAndSentAsText)
{
    TfmViewUsers& f = Open();
    // Bob is the only person put into a department and may not own customers, so the owner filter
    // would hide him from the department search.
    f.SetShowOwnerCustomersOnly(false);
    Search(QStringLiteral("%"));
    EXPECT_EQ(ListQuery().ParamByName(QStringLiteral("DeptGroups")).AsString(), QString()) << "(Any) sends empty text";
    EXPECT_TRUE(ListQuery().ParamByName(QStringLiteral("CustID")).IsNull()) << "ForCustID -1 sends null";

    f.cboDept->showPopup();
    f.cboDept->hidePopup();
    // "(Any)" and three departments make four entries. Reading them must leave the choice on
    // "(Any)".
    ASSERT_EQ(f.cboDept->count(), 4);
    EXPECT_EQ(f.cboDept->itemText(0), QStringLiteral("(Any)"));
    EXPECT_EQ(f.cboDept->currentIndex(), 0);
    const int tech = f.cboDept->findText(QStringLiteral("Technicians"));
    // findText gives -1 when the text is missing, and that index would clear the choice, so the
    // test stops first.
    ASSERT_GE(tech, 0);
    f.cboDept->setCurrentIndex(tech);
    f.cboDept->showPopup();   // later drop-downs keep list and choice
    f.cboDept->hidePopup();
    EXPECT_EQ(f.cboDept->count(), 4);
    EXPECT_EQ(f.cboDept->currentIndex(), tech);

    EXPECT_EQ(Search(QStringLiteral("%")), (QStringList{"bmoss"}));
    EXPECT_EQ(ListQuery().ParamByName(QStringLiteral("DeptGroups")).AsString(), QStringLiteral("2"));
}

TEST_F(ViewUsersTest, ForCustomerAndActiveUsersGoWithEveryRefresh)
{
    TfmViewUsers& f = Open();
    f.SetForCustID(1);
    f.SetActiveVoskQelContactsOnly(true);
    Search(QStringLiteral("%"));
    EXPECT_EQ(ListQuery().ParamByName(QStringLiteral("CustID")).AsInteger(), 1);
    // The setter and the query parameter have different names for the same switch, and this check
    // ties them together.
    EXPECT_TRUE(ListQuery().ParamByName(QStringLiteral("ActiveDRMQOnly")).AsBoolean());
}

TEST_F(ViewUsersTest, PickerReturnsContactIDFullNameAndLogin)
{
    TfmViewUsers& f = Open();
    f.SetShowOwnerCustomersOnly(false);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewUsers>([this](TfmViewUsers& d) {
        // Search works on Form, which is the same window as d. "bm" leaves Bob alone in the list,
        // so the current row is his.
        Search(QStringLiteral("bm"));
        d.actSelect->Execute();
    });
    ASSERT_EQ(f.ShowModal(), ui::ModalResult::mrOk);
    // The choice is read from the window after ShowModal has returned, so it has to survive the
    // closing.
    EXPECT_EQ(f.GetSelectedID(), Bob);
    EXPECT_EQ(f.GetSelectedText(), QStringLiteral("Moss, Bob"));
    EXPECT_EQ(f.GetSelectedLogin(), QStringLiteral("bmoss"));
}

} // namespace
