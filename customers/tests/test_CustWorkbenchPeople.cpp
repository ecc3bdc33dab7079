// The workbench's People tab through its widgets on a fresh database: the
// flag icons, the two check boxes, the person form opened from Add, the
// person Edit and Add following the customer's rights, and the profile
// value delete with its question.
#include "customers_fixture.h"
#include "customers/personform/fm_CustContact.h"
#include "customers/workbench/people/fr_CustWorkbenchPeople.h"
#include "parties/persons/un_CustContacts.h"
#include "parties/profilevalues/un_ProfileData.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QPixmap>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace customerstest;

namespace workbenchpeopletest {

// The ids here and below are written out again in the SQL of SetUp and must match it.
constexpr int Acme = 40;
constexpr int Empty = 41;
constexpr int Ann = 60;   // main contact receiving a billing report
constexpr int Bob = 61;   // inactive

// The rights are a member, so they are in force before SetUp creates the frame, and the frame,
// declared after them, would also be destroyed before them. Tests that need other rights replace
// Held and build a frame of their own.
class CustWorkbenchPeopleTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        // The second customer gets no persons, which gives the tests an empty list to add to.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID) values "
                                    "(40, 'Acme', 'AC400', 1, 1, 1), (41, 'Nobody Ltd', 'NB410', 1, 1, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, login, Active, MainContact) "
                                    "values (60, 40, 'Ann', 'Lee', null, 1, 1), (61, 40, 'Bob', 'Ng', 'bng', 0, 0)"));
        // Puts Ann in a department so that the Department column has a value to show.
        People().AddDepartment(9, QStringLiteral("Accounts"), 1, {Ann});
        // The test's own report types in place of the seeded ones.
        Db().ExecSQL(QStringLiteral("delete from dbo.CustReportType"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustReportType (CustReportTypeID, Description) values (1, 'Invoice')"));
        // This row is what gives Ann the Email icon; her MainContact flag gives the other one.
        Db().ExecSQL(QStringLiteral("insert into dbo.BillingReportRecipient (ContactID, CustID, CustReportTypeID, ReportFormatID) values (60, 40, 1, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.ProfDataType (ProfDataTypeID, Name, BaseTypeID, ApplicableContact) "
                                    "values (5, 'Shoe size', null, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContactProfileData (ProfDataCustContactID, CustContactID, ProfDataTypeID, Value) "
                                    "values (700, 60, 5, '9')"));
        frame.reset(TfrBasic::Create<TfrCustWorkbenchPeople>());
    }
    void TearDown() override
    {
        // The frame is destroyed while its connection is still open; only then is the connection
        // closed, and the base teardown comes last.
        frame.reset();
        OrvoGlobals().DBOrvo().DatabaseConnection().Close();
        CustomerTest::TearDown();
    }
    // The dataset behind the persons grid. Field reads apply to its current row.
    db::DataSet& Persons() { return *frame->Contacts().ViewDataset(); }
    int Rows(const QString& Sql) { return Db().ExecSQLScalar(Sql).toInt(); }

    THeldRights Rights{{1, 2, 107, 108, 116, 118, 123}};
    std::unique_ptr<TfrCustWorkbenchPeople> frame;
};

TEST(PersonFlagIconNamesTest, TheSetFlagsIconsComeInTheirFixedOrder)
{
    const struct {
        const char* Name;
        // The order is that of the function's arguments, and the "all" case shows which icon each
        // position yields: the fifth flag gives Email, the seventh Spanner. An empty initialiser
        // leaves all seven false.
        bool Flags[7];
        QStringList Expected;
    } cases[] = {
        {"none", {}, {}},
        {"main and billing", {true, false, false, false, true, false, false}, {"Priority_High", "Email"}},
        {"all", {true, true, true, true, true, true, true}, {"Priority_High", "Money", "Customer", "User", "Email", "Ftp", "Spanner"}},
        {"technical and accounting", {false, true, false, false, false, false, true}, {"Money", "Spanner"}},
    };
    for (const auto& c : cases) {
        const bool* f = c.Flags;
        EXPECT_EQ(PersonFlagIconNames(f[0], f[1], f[2], f[3], f[4], f[5], f[6]), c.Expected) << c.Name;
    }
}

TEST_F(CustWorkbenchPeopleTest, ThePersonsRowsGiveTheirFlagIconsAndTheProfileFollowsTheCurrentPerson)
{
    frame->Load(Acme);
    ASSERT_EQ(Persons().RecordCount(), 1) << "active persons only by default";
    // The argument is a row number. Ann is the main contact and receives a billing report; her
    // login is null, so there is no User icon.
    EXPECT_EQ(frame->FlagIconNames(0), (QStringList{"Priority_High", "Email"}));
    frame->resize(900, 400);
    // Grabbing the grid makes it paint itself, which runs the icon drawing without a visible
    // window.
    EXPECT_FALSE(frame->dbgContacts->grab().isNull()) << "the icon column is drawn";
    EXPECT_EQ(frame->dbgContacts->ColumnTitle(frame->dbgContacts->ColumnOfField(QStringLiteral("ContactID"))), QString());
    EXPECT_EQ(frame->CurrentPersonID(), Ann);
    // The test never hands a person to the profile: loading the customer makes Ann current, and
    // the profile takes her id from there.
    EXPECT_EQ(frame->ContactProfile().GetCustContactID(), Ann);
    EXPECT_EQ(frame->ContactProfile().ViewDataset()->RecordCount(), 1);
    QStringList shown;
    // Hidden columns still count in ColumnCount, so only the visible ones are collected.
    for (int c = 0; c < frame->dbgContactProfile->ColumnCount(); ++c)
        if (frame->dbgContactProfile->ColumnVisible(c))
            shown << frame->dbgContactProfile->ColumnTitle(c);
    EXPECT_EQ(shown, (QStringList{"Name", "Value"})) << "the profile grid shows the value, not its keys";
}

TEST_F(CustWorkbenchPeopleTest, TheCheckBoxesReloadAndShowDepartmentShowsItsColumn)
{
    frame->Load(Acme);
    const int department = frame->dbgContacts->ColumnOfField(QStringLiteral("Department"));
    ASSERT_GE(department, 0);
    EXPECT_FALSE(frame->chkShowDepartments->isChecked());
    EXPECT_FALSE(frame->dbgContacts->ColumnVisible(department));
    EXPECT_FALSE(frame->Contacts().GetShowDepartments());

    frame->chkShowDepartments->setChecked(true);
    EXPECT_TRUE(frame->Contacts().GetShowDepartments());
    // The column is looked up again by field name, so the check does not rely on it keeping its
    // position across the reload.
    EXPECT_TRUE(frame->dbgContacts->ColumnVisible(frame->dbgContacts->ColumnOfField(QStringLiteral("Department"))));
    EXPECT_EQ(Persons().FieldByName(QStringLiteral("Department")).AsString(), QStringLiteral("Accounts"));

    frame->chkActiveOnly->setChecked(false);
    ASSERT_EQ(Persons().RecordCount(), 2) << "the inactive person too";
    // Row 1 is Bob, who has a login and neither the main contact flag nor a billing report, so
    // User stands alone.
    EXPECT_EQ(frame->FlagIconNames(1), QStringList{"User"}) << "a log-in name";
    frame->chkShowDepartments->setChecked(false);
    EXPECT_FALSE(frame->dbgContacts->ColumnVisible(frame->dbgContacts->ColumnOfField(QStringLiteral("Department"))));
}

TEST_F(CustWorkbenchPeopleTest, AddWithAnEmptyPersonsListOpensThePersonFormInInsertModeForTheCustomer)
{
    frame->Load(Empty);
    ASSERT_TRUE(Persons().IsEmpty());
    ASSERT_TRUE(frame->actInsertCustContact->isEnabled());
    // Edit needs a current person and there is none, while Add needs only the customer and the
    // rights.
    EXPECT_FALSE(frame->actEditCustContact->isEnabled());
    uitest::ModalResponder modal;
    // The answer has to be registered before the action runs, because a modal form does not return
    // until it is closed. The checks run inside the open form, and reject lets the call below come
    // back.
    modal.ExpectDialog<TfmCustContact>([](TfmCustContact& f) {
        EXPECT_EQ(f.DataModule()->GetDataMode(), TUpdateKind::ukInsert);
        EXPECT_EQ(f.GetCustID(), Empty);
        f.reject();
    });
    frame->RunItemAction(ICustWorkbenchItems::TItemMode::Insert);
}

TEST_F(CustWorkbenchPeopleTest, PersonEditAndAddNeedTheCustomersEditAndAddToo)
{
    const struct {
        const char* Name;
        // Edit and Add follow the person rights 107 and 108 only when customer rights stand beside
        // them; the pair 1 and 2 serves as well as 105 and 104. Either half alone leaves both
        // actions disabled, and 225 alone decides Move Customers.
        std::set<int> Held;
        bool Edit, Add, MoveCustomers;
    } cases[] = {
        {"customer edit and add", {1, 2, 107, 108}, true, true, false},
        {"the other customer rights", {105, 104, 107, 108}, true, true, false},
        {"person rights only", {107, 108, 225}, false, false, true},
        {"customer rights only", {1, 2}, false, false, false},
    };
    for (const auto& c : cases) {
        // The rights change before a new frame is made, so each case is judged on a frame that was
        // created under its own rights.
        Rights.Held = c.Held;
        std::unique_ptr<TfrCustWorkbenchPeople> f(TfrBasic::Create<TfrCustWorkbenchPeople>());
        f->Load(Acme);
        EXPECT_EQ(f->actEditCustContact->isEnabled(), c.Edit) << c.Name;
        EXPECT_EQ(f->actInsertCustContact->isEnabled(), c.Add) << c.Name;
        EXPECT_EQ(f->secaMoveCustContactCustomers->isVisible(), c.MoveCustomers) << c.Name << ": Move Customers only with its right";
    }
}

TEST_F(CustWorkbenchPeopleTest, DeletingAProfileValueAsksAndDeletesOnlyOnYes)
{
    frame->Load(Acme);
    ASSERT_TRUE(frame->actDeleteContactProfileDataItem->isEnabled());
    uitest::ModalResponder modal;
    // Each question uses up one registered answer, so the same text is registered again before the
    // second run.
    modal.ExpectMessage(QStringLiteral("Delete the selected data for the customer contact.\r\nAre you sure?"), ui::ModalResult::mrCancel);
    frame->actDeleteContactProfileDataItem->Execute();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from dbo.CustContactProfileData")), 1);

    modal.ExpectMessage(QStringLiteral("Delete the selected data for the customer contact.\r\nAre you sure?"), ui::ModalResult::mrYes);
    frame->actDeleteContactProfileDataItem->Execute();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from dbo.CustContactProfileData")), 0);
    EXPECT_TRUE(frame->ContactProfile().ViewDataset()->IsEmpty()) << "the tab reloaded";
    // With the last value gone there is no current item, and the action goes back to disabled.
    EXPECT_FALSE(frame->actDeleteContactProfileDataItem->isEnabled());
}

} // namespace workbenchpeopletest
