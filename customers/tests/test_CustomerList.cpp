// "View Customers" as list and picker, "Find Customer", the customer picker
// frame, and the shell's windows picking real customers through the list.
#include "core/domain/un_Exceptions.h"
#include "parties/officeform/un_OfficeFormSeams.h"
#include "customers_fixture.h"
#include "testing/ScopedFakeClasses.h"
#include "testing/ui/ComboTexts.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/MenuRowTest.h"
#include "core/lists/un_IDStringList.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/list/fm_FindCustomer.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/list/fr_CustID.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/users/fm_ViewUserPermissions.h"
#include "shell/users/un_ShellUserWindowsInit.h"
#include "tasks_comms/taskforms/un_TaskFormSeams.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace customerstest;

namespace {

// Reads the CustID of the rows in the data set's own order, so the tests compare order as well as
// content. A data set that is not open gives an empty list instead of an error.
std::vector<int> Ids(db::DataSet& ds)
{
    std::vector<int> r;
    if (!ds.Active())
        return r;
    // The walk moves the data set's own cursor to the end. A test that needs a particular row
    // afterwards has to call Locate before it reads or selects.
    for (ds.First(); !ds.Eof(); ds.Next())
        r.push_back(ds.FieldByName(QStringLiteral("CustID")).AsInteger());
    return r;
}

// The acting user's customers: Acme (company 1, office 1, master status
// ACTIVE) and Beta Trading (company 2, office 7, VETTED, e-mail at beta),
// and one of another person's that the user may not see.
class CustomerListTest : public CustomerTest {
protected:
    // The base fixture goes first because the statements below need its database. Tests rely on
    // these exact rows: customers 10 and 11 differ in company, office, status and address, so that
    // a filter on one of these can tell them apart.
    void SetUp() override
    {
        CustomerTest::SetUp();
        db::Connection::FindByName(QStringLiteral("DRMQ"))
            ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {UserID});
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled) values (2, 'Second Co', 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (7, 'North')"));
        // Customer 12 shares the name "Acme", company 1 and office 1 with customer 10 and differs
        // in its owner, 500 instead of 77. A search for "acme" that returned 12 would therefore
        // show that the limit on what the user sees had been lost.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID, Address1) values "
            "(10, 'Acme', 'AC100', 1, 1, 1, 77, '1 Main Road'), (11, 'Beta Trading', 'BT200', 2, 7, 2, 77, '9 Side Street'), "
            "(12, 'Acme Hidden', 'AH300', 1, 1, 1, 500, null)"));
        // The e-mail address is stored with the contact and not in the customer row, so the search
        // by e-mail has to reach customer 11 through contact 601.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName, EMailAddr, MainContact) values "
                                    "(601, 11, 'Main', 'info@beta.example', 1)"));
    }
    // The responder is dropped before the base fixture is torn down, the reverse of the order in
    // which they came up.
    void TearDown() override
    {
        Modal.reset();
        CustomerTest::TearDown();
    }
    // Drives a search through the window's own controls: the column by its caption, the text in
    // the box, then the refresh action that runs the query. It takes the shared base class, so the
    // list and the find dialog both use it.
    static void Search(TfmDBSearchable& List, const QString& Column, const QString& Text)
    {
        List.SetSearchColumn(Column);
        List.cboSearchText->setEditText(Text);
        List.actRefresh->Execute();
    }
    // Creates the responder on first use and returns the same one for the rest of the test, so
    // expectations queued at different points end up in one object. A test without dialogs never
    // creates it.
    uitest::ModalResponder& Responder()
    {
        if (!Modal)
            Modal = std::make_unique<uitest::ModalResponder>();
        return *Modal;
    }
    std::unique_ptr<uitest::ModalResponder> Modal;
};

// Checks the list's starting state first, then runs searches on one window, so each case also has
// to replace the column, text and rows left by the case before.
TEST_F(CustomerListTest, TheListOffersNameOrNumberFirstAndSendsTheSearchWrappedInPercent)
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Customers"));
    EXPECT_EQ(orvotest::ComboTexts(*list->cboSearchColumns),
              (QStringList{"A/c Name OR A/c No", "A/c Name", "A/c No", "Address", "E-mail", "Owner Name"}));
    EXPECT_EQ(list->GetSearchColumn(), QStringLiteral("A/c Name OR A/c No"));
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 1);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 2);

    // Column is the caption the user picks and SentColumn the name that the query object receives.
    // Text and SentText show in the same way what was typed and what was sent.
    struct Case {
        const char* Column;
        const char* Text;
        const char* SentColumn;
        const char* SentText;
        std::vector<int> Listed;
    };
    // Plain text is wrapped, so "acme" goes out as "%acme%", but text that already holds a percent
    // sign is sent as typed: "Be%" stays "Be%" and matches from the start of the name. "BT2" finds
    // customer 11 by its number, which shows that the combined column looks at both fields.
    const std::vector<Case> cases = {
        {"A/c Name OR A/c No", "acme", "acctNameNo", "%acme%", {10}},
        {"A/c Name OR A/c No", "BT2", "acctNameNo", "%BT2%", {11}},
        {"A/c Name OR A/c No", "Be%", "acctNameNo", "Be%", {11}},
        {"A/c No", "AC1", "AcctNo", "%AC1%", {10}},
        {"Address", "Side", "Address", "%Side%", {11}},
        {"E-mail", "beta.example", "EmailAddr", "%beta.example%", {11}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::string(tc.Column) + " " + tc.Text);
        Search(*list, QString::fromLatin1(tc.Column), QString::fromLatin1(tc.Text));
        EXPECT_EQ(list->Customers().GetSearchColumn(), QString::fromLatin1(tc.SentColumn));
        EXPECT_EQ(list->Customers().GetSearchText(), QString::fromLatin1(tc.SentText));
        EXPECT_EQ(Ids(*list->DataSource()), tc.Listed);
    }
    // A lone percent sign matches any name, so the result shows just what the user may see: 10 and
    // 11, without 12.
    Search(*list, QStringLiteral("A/c Name"), QStringLiteral("%"));
    EXPECT_EQ(Ids(*list->DataSource()), (std::vector<int>{10, 11})) << "another person's customer stays out of view";
    // Ids left the cursor at the end, so the row is located before the Selected getters, which
    // read the current row.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("CustID"), QVariantList{11}));
    EXPECT_EQ(list->SelectedAcctNo(), QStringLiteral("BT200"));
    EXPECT_EQ(list->SelectedCustCategoryStatusID(), 2);
    EXPECT_EQ(list->SelectedCustOfficeID(), 7);
}

// The value -1 stands for no company filter and appears as "<all>". The test searches or refreshes
// after each accepted change, because the rows are checked against a fresh query.
TEST_F(CustomerListTest, TheCompanyPickerFiltersTheListAndRefusesACompanyItDoesNotHold)
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    EXPECT_EQ(orvotest::ComboTexts(*list->frSelectCompany->FComboBox), (QStringList{"<all>", "House Company", "Second Co"}));
    EXPECT_EQ(list->GetFilterCompanyID(), -1);
    // Company 2 holds customer 11 alone, so the "%" search that otherwise lists 10 and 11 must
    // shrink to one row.
    list->SetFilterCompanyID(2);
    Search(*list, QStringLiteral("A/c Name"), QStringLiteral("%"));
    EXPECT_EQ(list->Customers().GetFilterCompanyID(), 2);
    EXPECT_EQ(Ids(*list->DataSource()), (std::vector<int>{11}));
    list->SetFilterCompanyID(-1);
    EXPECT_EQ(list->frSelectCompany->FComboBox->currentText(), QStringLiteral("<all>"));
    list->actRefresh->Execute();
    EXPECT_EQ(Ids(*list->DataSource()), (std::vector<int>{10, 11}));

    // An id missing from the combo raises an error that names the id; it does not fall back to
    // "<all>".
    EXPECT_EQ(orvotest::ErrorOf([&] { list->SetFilterCompanyID(99); }), QStringLiteral("Item was not found: \"(id=99)\""));
    EXPECT_TRUE(list->GetAllowEditCompany());
    list->SetAllowEditCompany(false);
    EXPECT_TRUE(list->frSelectCompany->GetComboBoxReadOnly());
}

// Filters are set on the window before it is shown, and the handler then works on that same window
// while ShowModal runs. The choice must remain readable after the dialog has closed.
TEST_F(CustomerListTest, APickerWithPresetFiltersListsOnlyTheirCustomersAndHandsBackTheChosenOne)
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    // Customers 10 and 11 have the same owner, so it is office 7 that leaves customer 11 alone in
    // the list.
    list->SetFilterOfficeID(7);
    list->SetFilterUserID(UserID);
    list->SetFilterUserColID(0);
    // The handler is queued before ShowModal because that call does not return until the dialog
    // has been answered.
    Responder().ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        Search(d, QStringLiteral("A/c Name"), QStringLiteral("%"));
        EXPECT_EQ(Ids(*d.DataSource()), (std::vector<int>{11}));
        d.actSelect->Execute();
    });
    ASSERT_EQ(list->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(list->GetSelectedID(), 11);
    EXPECT_EQ(list->GetSelectedText(), QStringLiteral("Beta Trading"));
    EXPECT_EQ(list->SelectedAcctNo(), QStringLiteral("BT200"));
    EXPECT_EQ(list->SelectedCustOfficeID(), 7);
}

// The group receives number and name, not the id. The search for "Beta" leaves one row, so
// selecting without a Locate is unambiguous.
TEST_F(CustomerListTest, ACustomerGroupTakesTheNumbersAndNamesOfThePickedCustomers)
{
    Responder().ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        Search(d, QStringLiteral("A/c Name"), QStringLiteral("Beta"));
        d.actSelect->Execute();
    });
    QList<TCustGroupSeams::TPickedAccount> picked;
    ASSERT_TRUE(TCustGroupSeams::PickCustomerAccounts(picked));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].AcctNo, QStringLiteral("BT200"));
    EXPECT_EQ(picked[0].AcctName, QStringLiteral("Beta Trading"));

    // Cancelling is reported by the false result, so a caller has to test it before using the
    // list.
    Responder().RejectDialog(QStringLiteral("View Customers"));
    EXPECT_FALSE(TCustGroupSeams::PickCustomerAccounts(picked));
}

// Name and company are looked up by id without a dialog; picking goes through the list window and
// returns the id, or -1 when the user cancels.
TEST_F(CustomerListTest, TaskFormsNamePickAndPlaceCustomersThroughTheCustomerLibrary)
{
    EXPECT_EQ(TTaskFormSeams::CustomerText(11), QStringLiteral("Beta Trading"));
    EXPECT_EQ(TTaskFormSeams::CustomerCompanyID(11), 2);
    Responder().ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        Search(d, QStringLiteral("A/c Name"), QStringLiteral("Beta"));
        d.actSelect->Execute();
    });
    EXPECT_EQ(TTaskFormSeams::PickCustomer(), 11);
    Responder().RejectDialog(QStringLiteral("View Customers"));
    EXPECT_EQ(TTaskFormSeams::PickCustomer(), -1);
}

TEST_F(CustomerListTest, TheOfficeFormNamesAndPicksItsStockAccountThroughTheCustomerLibrary)
{
    QString name, number;
    TOfficeFormSeams::CustomerNameAndNo(11, name, number);
    EXPECT_EQ(name, QStringLiteral("Beta Trading"));
    EXPECT_EQ(number, QStringLiteral("BT200"));
    // An unknown id raises an exception, so a caller cannot take leftover or empty strings for a
    // real account.
    EXPECT_THROW(TOfficeFormSeams::CustomerNameAndNo(99, name, number), EDataSetIsEmpty);

    // The seam passes on the caller's title and office, and adds customer type 5 itself. That type
    // is one of the two for which CustTypeRight answers StockAccounts. The handler rejects, since
    // this test is about the preset and not the choice.
    Responder().ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Please select then main stock account for office North"));
        EXPECT_EQ(d.GetFilterOfficeID(), 7);
        EXPECT_EQ(d.GetFilterCustTypeID(), 5);
        d.reject();
    });
    int custID = -1;
    EXPECT_FALSE(TOfficeFormSeams::PickStockAccount(7, QStringLiteral("Please select then main stock account for office North"), custID));
    // After a cancelled pick the caller's variable still holds the -1 it started with.
    EXPECT_EQ(custID, -1);
}

// Picks once and then cancels on the same frame, so the second half starts from a filled selector
// and can show that cancelling does not clear it.
TEST_F(CustomerListTest, TheAccountSelectorPicksARealCustomerFromTheList)
{
    RegisterCustomersDomainClasses();
    std::unique_ptr<TfrSelectAccount> account(TfrBasic::Create<TfrSelectAccount>());
    Responder().ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        // The full number "AC100" fits one customer, so the select action needs no Locate before
        // it.
        Search(d, QStringLiteral("A/c Name OR A/c No"), QStringLiteral("AC100"));
        d.actSelect->Execute();
    });
    account->SelectClick();
    EXPECT_EQ(account->GetCustID(), 10);
    EXPECT_EQ(account->elBtnEditAccount->text(), QStringLiteral("Acme(AC100)"));

    Responder().RejectDialog(QStringLiteral("View Customers"));
    account->SelectClick();
    EXPECT_EQ(account->GetCustID(), 10) << "a cancelled pick keeps the choice";
}

TEST_F(CustomerListTest, TheFindDialogSearchesTheFindQueryAndSelectsItsRow)
{
    // The minimum length is set before the dialog is created, so it is in place whenever the
    // dialog reads it. With 3, the text "ac" is too short and "acme" is long enough.
    Settings[QStringLiteral("MinSearchLen_Customer")] = QStringLiteral("3");
    // Customer 13 is inserted without an owner, so ownership cannot make it visible to user 77.
    // The ViewPermCust row below grants that, and the unowned customer gives the empty-owner
    // filter something to find.
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID) values (13, 'Acme Unowned', 'AU1', 1, 1)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermCust (ContactID, CustID) values (77, 13)"));
    std::unique_ptr<TfmFindCustomer> find(TfmBasic::Create<TfmFindCustomer>());
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Find Customer"));
    EXPECT_TRUE(find->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(find->chkFilterEmptyAccOwnerOnly->text(), QStringLiteral("Filter Empty A/c Owners Only?"));
    EXPECT_EQ(find->chkFilterActiveContractsOnly->text(), QStringLiteral("Active Contracts Only?"));
    EXPECT_EQ(find->GetSearchColumn(), QStringLiteral("A/c No"));
    EXPECT_EQ(find->cboSearchColumns->count(), 26);
    EXPECT_EQ(find->cboSearchColumns->itemText(0), QStringLiteral("A/c Name"));
    EXPECT_EQ(find->dbgView->GetDataSet(), find->FindDataSet());

    Search(*find, QStringLiteral("A/c Name"), QStringLiteral("ac"));
    EXPECT_FALSE(find->FindDataSet()->Active()) << "shorter than the minimum: nothing is asked";

    Search(*find, QStringLiteral("A/c Name"), QStringLiteral("acme"));
    EXPECT_EQ(find->Customers().GetSearchText(), QStringLiteral("%acme%"));
    // Customers 10 and 13 are found by ownership and by permission; 12 matches the text too but
    // stays out.
    EXPECT_EQ(Ids(*find->FindDataSet()), (std::vector<int>{10, 13}));
    EXPECT_EQ(find->cboSearchText->itemText(0), QStringLiteral("acme")) << "the text tops the history";
    // The index is asserted first, so that the check for a hidden column is not made on a column
    // that does not exist.
    const int hist = find->dbgView->ColumnOfField(QStringLiteral("HistRefNo"));
    ASSERT_GE(hist, 0);
    EXPECT_FALSE(find->dbgView->ColumnVisible(hist));
    EXPECT_EQ(find->dbgView->ColumnTitle(find->dbgView->ColumnOfField(QStringLiteral("AcctNo_External"))), QStringLiteral("A/c No (Ext)"));

    // Setting the filter is followed by a refresh, after which the query parameter carries it.
    // Customer 10 has owner 77 and drops out, leaving 13.
    find->SetFilterEmptyAccOwnerOnly(true);
    find->actRefresh->Execute();
    EXPECT_TRUE(find->Customers().Customers().qryFindCustomer->ParamByName(QStringLiteral("FilterEmptyAccOwnerOnly")).AsBoolean());
    EXPECT_EQ(Ids(*find->FindDataSet()), (std::vector<int>{13}));

    // The handler makes no search of its own: the single row left by the filtered search above is
    // the one selected.
    Responder().ExpectDialog<TfmFindCustomer>([](TfmFindCustomer& d) { d.actSelect->Execute(); });
    ASSERT_EQ(find->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_EQ(find->GetSelectedID(), 13);
    EXPECT_EQ(find->GetSelectedText(), QStringLiteral("Acme Unowned"));
    EXPECT_EQ(find->GetSelectedAcctNo(), QStringLiteral("AU1"));
}

// Adds a customer frame and a counter of its change events to the customers of the base fixture.
class CustIDFrameTest : public CustomerListTest {
protected:
    void SetUp() override
    {
        CustomerListTest::SetUp();
        Frame.reset(TfrBasic::Create<TfrCustID>());
        // The handler is attached after creation, so the counter starts from the empty frame. It
        // also checks that the event names the frame itself as sender, not one of its inner
        // controls.
        Frame->OnChangeCustID = [this](QObject* Sender) {
            EXPECT_EQ(Sender, Frame.get());
            ++Changes;
        };
    }
    // The frame goes first, while the responder and the database it was created with still exist.
    void TearDown() override
    {
        Frame.reset();
        CustomerListTest::TearDown();
    }
    // Joins number and name with a bar so that one comparison covers both boxes; a bare "|" means
    // that both are empty.
    QString Shown() const { return Frame->edtAcctNo->text() + QLatin1Char('|') + Frame->lebAcctName->Edit()->text(); }
    std::unique_ptr<TfrCustID> Frame;
    int Changes = 0;
};

TEST_F(CustIDFrameTest, SettingTheCustomerShowsItAndFiresOncePerChange)
{
    EXPECT_EQ(Frame->lblAcctNo->text(), QStringLiteral("Account No:"));
    EXPECT_EQ(Frame->lblAcctName->text(), QStringLiteral("Registered Business Name:"));
    EXPECT_TRUE(Frame->lblAcctNo->font().bold());
    EXPECT_TRUE(Frame->edtAcctNo->isReadOnly());
    EXPECT_EQ(Frame->GetCustID(), -1);

    struct Step {
        const char* Name;
        int CustID;
        const char* Shown;
        int Changes;
    };
    // The steps run on one frame and build on each other, and Changes is a running total. Setting
    // 10 twice leaves it at 1, moving to 11 makes it 2 and clearing makes it 3, so reordering the
    // steps would change the expected numbers.
    const Step steps[] = {
        {"clearing an empty frame changes nothing", -1, "|", 0},
        {"a customer shows its number and name", 10, "AC100|Acme", 1},
        {"the same customer again changes nothing", 10, "AC100|Acme", 1},
        {"another customer", 11, "BT200|Beta Trading", 2},
        {"clearing a filled frame empties both boxes", -1, "|", 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        Frame->SetCustID(s.CustID);
        EXPECT_EQ(Frame->GetCustID(), s.CustID);
        EXPECT_EQ(Shown(), QString::fromLatin1(s.Shown));
        EXPECT_EQ(Changes, s.Changes);
    }
}

// The frame is filled with customer 10 first, so a failed change has something to damage. After
// the error the id, both boxes and the event count must agree on the old customer; a frame that
// stored the id before looking it up would fail here.
TEST_F(CustIDFrameTest, AnUnknownCustomerRaisesAndKeepsTheFrameAsItWas)
{
    Frame->SetCustID(10);
    EXPECT_EQ(orvotest::ErrorOf([&] { Frame->SetCustID(999); }),
              QStringLiteral("Record(s) was not found with ID: 999 for object TdmCustomers."));
    EXPECT_EQ(Frame->GetCustID(), 10);
    EXPECT_EQ(Shown(), QStringLiteral("AC100|Acme"));
    EXPECT_EQ(Changes, 1);
}

// Uses one frame for three presses: a pick, a cancel, and a press with changing switched off. The
// counter stays at 1 after the cancel because the id did not change.
TEST_F(CustIDFrameTest, TheButtonPicksFromTheCustomerListUnlessChangingIsOff)
{
    Responder().ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        Search(d, QStringLiteral("A/c Name"), QStringLiteral("Beta"));
        d.actSelect->Execute();
    });
    Frame->lebAcctName->ButtonClick();
    EXPECT_EQ(Frame->GetCustID(), 11);
    EXPECT_EQ(Changes, 1);

    Responder().RejectDialog(QStringLiteral("View Customers"));
    Frame->lebAcctName->ButtonClick();
    EXPECT_EQ(Frame->GetCustID(), 11) << "Cancel keeps the customer";
    EXPECT_EQ(Changes, 1);

    Frame->SetCanChangeCustID(false);
    EXPECT_FALSE(Frame->GetCanChangeCustID());
    EXPECT_FALSE(Frame->lebAcctName->SpeedButton()->isEnabled());
    Frame->lebAcctName->ButtonClick();   // no list is shown
    EXPECT_TRUE(Responder().Done());
}

// The user-permission window opened from the main menu adds a viewable
// user's customer through "View Customers" with the user filter preset.
class CustomerPickerMenuTest : public orvotest::MenuRowTest {
protected:
    // Runs once for the suite, before the first test object exists, so the registrations are in
    // place when the windows are created.
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterCustomersDomainClasses();
        RegisterShellUserWindows();
    }
    // The logged-in user stands in; not left to what an earlier suite mapped.
    orvotest::ScopedFakeClasses FUserClass{{{OrvoClassOf<customerstest::TTestUser>(), IID_IOrvoUser}}};
};

// Follows the whole path a user takes: menu action, permission window, user in the tree, then the
// customer picker, whose choice must come back as a child of that user's tree item.
TEST_F(CustomerPickerMenuTest, UserPermissionsFromTheMainMenuAddACustomerPickedInViewCustomersWithItsFilterPreset)
{
    orvotest::PeopleFixture people = People();
    const int primary = people.AddPerson({.LastName = "Lee", .FirstName = "Ann", .Login = "alee"});
    const int viewable = people.AddPerson({.LastName = "Moss", .FirstName = "Bob", .Login = "bmoss"});
    const int other = people.AddPerson({.LastName = "Nel", .FirstName = "Cy", .Login = "cnel"});
    people.AddCustomer({.AcctName = "Alpha Stores", .AcctNo = "AS1", .OwnerID = viewable});
    const int beta = people.AddCustomer({.AcctName = "Beta Works", .AcctNo = "BW2", .OwnerID = viewable});
    people.AddCustomer({.AcctName = "Cape Other", .AcctNo = "CO3", .OwnerID = other});
    // The primary user may view both others, so "Cape Other" would be within reach as well. That
    // it is missing from the picker later must come from the preset user filter. The name :p1
    // occurs twice but takes one value, hence three values for four places.
    Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermContact (ContactID, ViewContactID) values (:p1, :p2), (:p1, :p3)"),
                 {primary, viewable, other});
    // The primary user is the one logged in: every connection acts for him.
    auto user = OrvoGlobals().DBOrvo().DataModule().getCurrentUser();
    // The user object outlives this test, so its id has to be put back. The destructor does this
    // even when an ASSERT leaves the test early, and the old id is captured before SetID replaces
    // it.
    struct RestoreUser {
        decltype(user) User;
        int ID;
        ~RestoreUser() { User->SetID(ID); }
    } restore{user, user->GetID()};
    user->SetID(primary);
    // Changing the user object does not by itself tell the database who is acting, so the session
    // is given the new id as well.
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {primary});

    auto* main = new TfmMain;
    TSecureAction* row = main->SecureAction(QStringLiteral("actMaintViewUserPermissions"));
    ASSERT_NE(row, nullptr);
    row->Execute();
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    auto* permissions = qobject_cast<TfmViewUserPermissions*>(main->MdiArea->subWindowList().first()->widget());
    ASSERT_NE(permissions, nullptr);
    permissions->cboSearchText->setEditText(QStringLiteral("%"));
    permissions->actRefresh->Execute();
    ASSERT_TRUE(permissions->DataSource()->Locate(QStringLiteral("ContactID"), QVariantList{primary}));
    // RecNo counts from 1 and grid rows from 0, so record 1 is row 0. The row is selected before
    // LoadTree so that the tree is built for the primary user.
    permissions->dbgView->selectRow(permissions->DataSource()->RecNo() - 1);
    permissions->LoadTree();
    QTreeWidgetItem* moss = nullptr;
    // Top-level items are matched by their "Last, First" text; if none fits, moss stays null and
    // the assertion stops the test.
    for (int i = 0; i < permissions->tvUserCust->topLevelItemCount(); ++i)
        if (permissions->tvUserCust->topLevelItem(i)->text(0) == QStringLiteral("Moss, Bob"))
            moss = permissions->tvUserCust->topLevelItem(i);
    ASSERT_NE(moss, nullptr);
    // The current tree item decides whose customers the picker is preset to, so it is set before
    // the add action runs.
    permissions->tvUserCust->setCurrentItem(moss);

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewCustomers>([&](TfmViewCustomers& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("View Customers"));
        EXPECT_EQ(d.GetFilterUserID(), viewable);
        EXPECT_EQ(d.GetFilterUserColID(), 0);
        d.cboSearchText->setEditText(QStringLiteral("%"));
        d.actRefresh->Execute();
        EXPECT_EQ(Ids(*d.DataSource()).size(), 2u) << "only the viewable user's own customers";
        // Two rows are listed, so the wanted one is located before selecting. A failed ASSERT here
        // leaves just the handler, not the test.
        ASSERT_TRUE(d.DataSource()->Locate(QStringLiteral("CustID"), QVariantList{beta}));
        d.actSelect->Execute();
    });
    permissions->actAddCust->Execute();
    // The user owns two customers, yet the tree item has one child: the one picked.
    ASSERT_EQ(moss->childCount(), 1);
    EXPECT_EQ(moss->child(0)->text(0), QStringLiteral("Beta Works"));

    // The test owns the main window and deletes it last, because permissions and moss live inside
    // it and are gone afterwards.
    main->FCloseWithoutWarning = true;
    delete main;
}

} // namespace
