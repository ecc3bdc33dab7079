// The customer edit form through its real widgets: the insert from the
// customer list with its after-steps, the form's checks in order, the
// permission rules, the business-partner agreement dates, Undo and an
// after-step that fails.
#include "customers_fixture.h"
#include "pabx_fixture.h"
#include "testing/ui/ModalResponder.h"
#include "billing/addaccounts/fm_AdditionalAccNos.h"
#include "billing/banking/fr_BankingDetails.h"
#include "billing/charges/fm_CustCharge.h"
#include "billing/dealerbilling/fr_DealerCustomisedBilling.h"
#include "billing/un_BillingInit.h"
#include "core/domain/un_NullDateTime.h"
#include "core/registry/un_Registry.h"
#include "customers/form/fm_Customer.h"
#include "customers/frames/fr_CustTraffic.h"
#include "customers/frames/fr_SiteInformation.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/pabx/fm_CustPABXTechnicians.h"
#include "parties/industries/fm_Industries.h"
#include "parties/pabx/fm_PABXModels.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/devbench/fm_TestWindow.h"
#include "shell/dialogs/fm_ExHint.h"
#include "shell/frames/fr_SelectSVAstatus.h"

#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <QDateEdit>
#include <QLabel>
#include <QGroupBox>
#include <QLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <tuple>
#include <set>

using namespace customerstest;

namespace {

// Opens the real form over a small set of lookup rows and one stored customer, number 40.
// Permissions come from the Held set through two hooks, and modal windows are answered by Modal.
// Both exist before SetUp runs, so a test only has to change Held before it makes a form.
class CustomerFormTest : public CustomerTest {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the one in the base class, so the base has to be called by
        // name or its own suite setup would be skipped.
        CustomerTest::SetUpTestSuite();
        RegisterBillingDomainClasses();
        // The first window made installs the permission set; it goes first so
        // that each test's permission hooks stand over it.
        InitializePermissionSet();
    }
    void SetUp() override
    {
        CustomerTest::SetUp();
        // The registry and the company and office lists outlive a single test. They are freed so
        // that nothing loaded from an earlier test's database is served over this one. Tests that
        // add a company after this point free the registry again.
        TOrvoRegistry::FreeInstance();
        TOrvoCompanyOfficeMatrix::FreeGlobalLists();
        // Id 1 in these lookup tables is what FillRequired and the stored customer refer to.
        Db().ExecSQL(QStringLiteral("insert into dbo.ChargeInterestType (ID, Description) values (1, 'None')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.AccountType (accountTypeID, description) values (1, 'Cash'), (2, 'Debit order')"));
        // "Current (cheque)" (1) is the seeded bank account type.
        Db().ExecSQL(QStringLiteral("insert into dbo.Country (countryID, description) values (1, 'Home'), (2, 'Abroad')"));
        // The company's country decides the VAT number rule, and country 1 is the one that demands
        // ten digits starting with 4.
        Db().ExecSQL(QStringLiteral("update dbo.company set countryID = 1 where companyID = 1"));
        Db().ExecSQL(QStringLiteral("insert into dbo.PbxOption (id, description) values (1, 'Voicemail')"));
        // Sam is the owner of the stored customer, and belongs to customer 1 rather than to
        // customer 40.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, login) values "
                                    "(77, 1, 'Sam', 'Staff', 'sstaff')"));
        // This row carries enough to pass the form's checks, so tests can change one thing and
        // save without filling in the rest.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID, ChargeInterestID, "
            "BankAccountType, DebitOrderDayOfMonth) values (40, 'Stored Ltd', 'ST400', 1, 1, 1, 77, 1, 1, 1)"));
    }
    void TearDown() override
    {
        Modal.reset();
        TOrvoRegistry::FreeInstance();
        CustomerTest::TearDown();
    }

    // The mode is set before the id, and DoDataModeAction then prepares or loads the form
    // accordingly. The id is ignored for an insert. The form comes back hidden, so tests that
    // depend on real visibility call show themselves, and the others ask isVisibleTo.
    std::unique_ptr<TfmCustomer> NewForm(TUpdateKind Mode, int ID = -1)
    {
        std::unique_ptr<TfmCustomer> f(TfmBasic::Create<TfmCustomer>());
        f->DataModule()->SetDataMode(Mode);
        if (Mode != TUpdateKind::ukInsert)
            f->SetID(ID);
        f->DoDataModeAction();
        return f;
    }
    // What a new customer needs to pass the form's checks.
    static void FillRequired(TfmCustomer& f, const QString& Name = QStringLiteral("Acme New"))
    {
        f.edtAccountName->setText(Name);
        f.SetMasterStatusID(OpenStatus);
        // Setting the index in code does not send the signal a user's choice sends, so
        // CompanyChangedByUser is called by hand to run what follows from choosing a company.
        f.cboCompany->setCurrentIndex(f.cboCompany->findData(1));
        f.CompanyChangedByUser();
        f.SetOfficeID(1);
        f.SetChargeInterestID(1);
        f.SetBankAccountType(1);
    }
    // Returns the message of the exception, or an empty string when the action went through, so
    // comparing with an empty QString means "no error".
    static QString ErrorOf(const std::function<void()>& Action)
    {
        try {
            Action();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    int Count(const QString& Sql) { return Db().ExecSQLScalar(Sql).toInt(); }
    // A new customer's form showing one unticked charge that may be edited.
    std::unique_ptr<TfmCustomer> NewFormWithOneCharge()
    {
        // The rows must exist before the form is made. Preselected 0 gives a charge that starts
        // unticked, and AllowEdit 1 lets its amount be changed from the default of 100.
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, CompanyID) values (10, 'Voice', 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Stock (StockID, Description, OnceOffCharge) values (500, 'Line rental', 0)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.ServiceDefaultCharge (ServiceID, StockID, MasterStatusID, DefaultCharge, "
                                    "Preselected, AllowEdit) values (10, 500, null, 100, 0, 1)"));
        auto f = NewForm(TUpdateKind::ukInsert);
        FillRequired(*f);
        // An unticked charge stays out of the list while this box is ticked.
        f->chkHideUncheckedCharges->setChecked(false);
        return f;
    }

    // Both hooks look into this set whenever they are asked, so changing it affects later checks
    // at once. An action that already exists keeps its state until permissions are applied to it
    // again.
    std::set<int> Held{2, 74, 104, 105, 205, 251, 268, 393, 446, 447, 449, 457, 485, 495};
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FHas{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return Held.count(id) > 0; }};
    // Stands in for applying permissions to an action: security id -1 means no right is needed,
    // any other id must be in Held. The result tells the caller whether the object was a secure
    // action at all.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
    // Held by pointer so that TearDown can end it ahead of the rest of the fixture.
    std::unique_ptr<uitest::ModalResponder> Modal = std::make_unique<uitest::ModalResponder>();
};

} // namespace

TEST_F(CustomerFormTest, AddFromTheCustomerListSavesTheCustomerItsTaskSiteInformationAndDealerBilling)
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    // Registered first, because the insert action blocks in the modal form. Everything in this
    // function happens while the form is open, and the save runs from inside it.
    Modal->ExpectDialog<TfmCustomer>([](TfmCustomer& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Customer"));
        EXPECT_EQ(f.GetID(), -1);
        FillRequired(f);
        TElXTreeItem_OriginalChecked* options = f.frSiteInformation->FElxiPbxOptions;
        ASSERT_EQ(options->ChildCount(), 1);
        ui::GridTreeControl* tree = f.frSiteInformation->ElXTreeSiteInfo;
        // The tick goes through the model with the check state role, the same route an item view
        // uses when a user ticks a box.
        tree->model()->setData(tree->IndexOf(options->Child(0), 0), int(Qt::Checked), Qt::CheckStateRole);
        f.frDealerBilling->SetFooterImageName(QStringLiteral("dealer.png"));
        f.frDealerBilling->SetShowPoweredByLabel(true);
        f.actSave->Execute();
    });
    list->actInsertRec->Execute();

    // The id is given out by the insert, so the new customer is found by its name.
    const int custID = Db().ExecSQLScalar(QStringLiteral("select CustID from dbo.Customer where AcctName = 'Acme New'")).toInt();
    ASSERT_GT(custID, 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.FakeTask where CustomerID = %1").arg(custID)), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustPbxOption where custID = %1 and pbxOptionId = 1").arg(custID)), 1);
    // Joins three columns into one text so that a single comparison covers them. Logo name and
    // label were set in the form; the last value was not touched and is stored as 0.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select FooterLogoName || '/' || ShowPoweredByLable || '/' || LowerFooterLogo "
                                                "from dbo.BusinessPartnerBillingCustomise where CustID = %1")
                                     .arg(custID))
                  .toString(),
              QStringLiteral("dealer.png/1/0"));
}

// ---- the form's checks, in order

namespace {

// One way to spoil a form that is otherwise valid. Break may change the form, the settings or the
// held rights, and the remaining fields say what the user must then see.
struct TCheckCase {
    const char* Name;
    std::function<void(TfmCustomer&, QMap<QString, QString>&, std::set<int>&)> Break;
    QString Error;
    // A pointer to member, because the page belongs to a form that does not exist yet when the
    // table is built.
    QWidget* TfmCustomer::*Page;                    // null: the page stays
    std::function<QWidget*(TfmCustomer&)> Focus;    // null: no control named
};

QWidget* TfmCustomer::*const NoPage = nullptr;

} // namespace

TEST_F(CustomerFormTest, EachCheckStopsTheSaveWithItsTextOnItsPageAndControl)
{
    using F = TfmCustomer;
    // The form holds the banking frame as a plain widget, so it is cast to reach the account
    // number box.
    const auto bankAcc = [](F& f) -> QWidget* { return static_cast<TfrBankingDetails*>(f.pnlBanking)->edtBankAccNo; };
    const std::vector<TCheckCase> cases{
        {"empty name", [](F& f, auto&, auto&) { f.edtAccountName->setText(QStringLiteral("   ")); }, "Account Name cannot be empty.",
         NoPage, [](F& f) { return f.edtAccountName; }},
        {"checked status without payment type", [](F& f, auto&, auto&) { f.SetMasterStatusID(CheckedStatus); },
         "Payment Type on the Billing tab must be selected.", &F::tsBilling, [](F& f) { return f.cboPaymentType; }},
        {"bank account number not numeric", [](F& f, auto&, auto&) { f.SetBankAccountNo(QStringLiteral(" 12a45")); },
         "Bank account number with value \" 12a45\" is not numeric.", &F::tsBilling, bankAcc},
        {"bank account number without branch", [](F& f, auto&, auto&) { f.SetBankAccountNo(QStringLiteral("12345")); },
         "Branch No. cannot be empty.", NoPage, nullptr},
        {"branch not numeric",
         [](F& f, auto&, auto&) {
             // The branch matters only once there is an account number, since a form with neither
             // passes. The number is therefore set first to get as far as the check on the
             // branch's digits.
             f.SetBankAccountNo(QStringLiteral("12345"));
             f.SetBankBranchNo(QStringLiteral("12x"));
         },
         "Branch No. with value \"12x\" is not numeric.", NoPage, nullptr},
        {"no bank account type", [](F& f, auto&, auto&) { f.SetBankAccountType(-1); },
         "A bank account type must be specified\r\nPlease Use \"Current (cheque)\" if not used or unknown.", &F::tsBilling, bankAcc},
        {"no charge interest", [](F& f, auto&, auto&) { f.SetChargeInterestID(-1); }, "Charge Interest Type must be selected.",
         &F::tsBilling, [](F& f) { return f.cboChargeInterest; }},
        {"no master status", [](F& f, auto&, auto&) { f.SetMasterStatusID(-1); }, "Master status must be selected.", &F::tsGeneral,
         [](F& f) { return f.cboMasterStatus; }},
        {"checked status without office",
         [](F& f, auto&, auto&) {
             // A checked status asks for a payment type before it asks for an office, so account
             // type 1 is filled in to let the later check speak.
             f.SetMasterStatusID(CheckedStatus);
             f.SetAccountTypeID(1);
             f.SetOfficeID(-1);
         },
         "Please specify an office.", &F::tsGeneral, [](F& f) { return f.cboOffice; }},
        {"no owner", [](F& f, auto&, auto&) { f.SetUOwnerID(-1); }, "Owner must be selected.", &F::tsGeneral, nullptr},
        {"checked status without CSM",
         [](F& f, auto&, auto&) {
             // The office is still the one from FillRequired, so with the payment type given the
             // next thing missing is the CSM.
             f.SetMasterStatusID(CheckedStatus);
             f.SetAccountTypeID(1);
         },
         "CSM must be selected.", &F::tsGeneral, [](F& f) { return f.cboCSM; }},
        {"checked status without operations",
         [](F& f, auto&, auto&) {
             f.SetMasterStatusID(CheckedStatus);
             f.SetAccountTypeID(1);
             // The service user fills the CSM, which leaves Operations as the first gap. These
             // cases climb one check at a time, so a change in the order of the checks shows up
             // here.
             f.SetUServiceID(UserID);
         },
         "Operations must be selected.", &F::tsGeneral, [](F& f) { return f.cboOperations; }},
        {"master telephone number that does not split", [](F& f, auto&, auto&) { f.SetMasterTelNo(QStringLiteral("27 11 5551234")); },
         "Invalid Master Tel number", NoPage, nullptr},
        {"master telephone number on the exclusion list",
         [](F& f, auto& settings, auto&) {
             // The number splits properly, unlike the one in the case before, and without its
             // punctuation reads 27115551234, which begins with the listed 2711.
             settings.insert(QStringLiteral("MasterTelNoExclusionList"), QStringLiteral("2711, 2712"));
             f.SetMasterTelNo(QStringLiteral("+27 (11) 5551234"));
         },
         "Master Tel no may not begin with any of: 2711, 2712", NoPage, nullptr},
        {"discount above the 2 % limit",
         [](F& f, auto&, auto& held) {
             // Right 268 is still held and caps the discount at 2.00, so 2.60 is refused. Holding
             // 269 as well would lift that cap.
             held.erase(269);
             f.edtDiscount->setText(QStringLiteral("2.60"));
         },
         "Debit order discount must be between 0 and 2.00", NoPage, nullptr},
        {"discount without either permission",
         [](F& f, auto&, auto& held) {
             // With both rights gone the cap drops to 0.00, and even half a percent is too much.
             held.erase(268);
             held.erase(269);
             f.edtDiscount->setText(QStringLiteral("0.50"));
         },
         "Debit order discount must be between 0 and 0.00", NoPage, nullptr},
        {"VAT number not starting with 4", [](F& f, auto&, auto&) { f.SetVATRegNo(QStringLiteral("5123456789")); },
         "VAT Registration no. must be 10 digits and start with a \"4\"", NoPage, nullptr},
        // Ten digits starting with 4 inside a longer text used to pass.
        {"VAT number holding ten digits among others", [](F& f, auto&, auto&) { f.edtVATRegNo->setMaxLength(50); f.SetVATRegNo(QStringLiteral("x4123456789x")); },
         "VAT Registration no. must be 10 digits and start with a \"4\"", NoPage, nullptr},
        {"no debit order date", [](F& f, auto&, auto&) { f.cboDebitOrderDate->setCurrentIndex(-1); },
         "Debit Order Date must be selected.", NoPage, nullptr},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cases erase rights and add a setting, and both outlive the form, so every round starts
        // by putting them back.
        Held.insert(269);
        Held.insert(268);
        Settings.remove(QStringLiteral("MasterTelNoExclusionList"));
        auto f = NewForm(TUpdateKind::ukInsert);
        f->show();
        FillRequired(*f);
        // No case names the Profile page, so starting there makes a page switch visible and also
        // shows when a check leaves the page alone.
        f->pcMain->setCurrentWidget(f->tsProfile);
        c.Break(*f, Settings, Held);
        EXPECT_EQ(ErrorOf([&] { f->ValidateForm(); }), c.Error);
        // The member pointer is applied to this round's form; a null one means that the Profile
        // page must still be current.
        EXPECT_EQ(f->pcMain->currentWidget(), c.Page ? (*f).*c.Page : f->tsProfile);
        if (c.Focus)
            EXPECT_EQ(f->focusWidget(), c.Focus(*f));
        // The two customers are those present before the form opened, so nothing was stored along
        // the way.
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer")), 2);
    }
}

TEST_F(CustomerFormTest, TheChecksPassForAValidCustomerAndTenDigitsStartingWithFourPassForCountryOne)
{
    auto f = NewForm(TUpdateKind::ukInsert);
    FillRequired(*f);
    // Ten digits with a leading 4, the shape that country 1 demands.
    f->SetVATRegNo(QStringLiteral("4123456789"));
    EXPECT_EQ(ErrorOf([&] { f->ValidateForm(); }), QString());
    // Another country takes any VAT number.
    Db().ExecSQL(QStringLiteral("update dbo.company set countryID = 2 where companyID = 1"));
    // The form took its company while the country was still 1. Setting the company again makes it
    // pick up the changed country, after which "ABC" passes.
    f->SetCompanyID(1);
    f->SetVATRegNo(QStringLiteral("ABC"));
    EXPECT_EQ(ErrorOf([&] { f->ValidateForm(); }), QString());
}

// ---- permissions

TEST_F(CustomerFormTest, OnlyInsertingPotentialCustomersFixesThePotentialStatusAndAllowsSave)
{
    // The setting names the status that counts as potential, here RestrictedStatus, so the test
    // can tell it apart from an ordinary default.
    Settings.insert(QStringLiteral("CustCatIDPotential"), QString::number(RestrictedStatus));
    // Replaces the whole set with right 104 alone, before the form exists. The form then chooses
    // the status itself and locks the box, and saving stays allowed because the new customer is
    // potential.
    Held = {104};
    auto f = NewForm(TUpdateKind::ukInsert);
    EXPECT_EQ(f->GetMasterStatusID(), RestrictedStatus);
    EXPECT_FALSE(f->cboMasterStatus->isEnabled());
    EXPECT_TRUE(f->IsSaveAllowed());
    EXPECT_TRUE(f->actSave->GetAllowEnabled());
}

TEST_F(CustomerFormTest, OnlyEditingPotentialCustomersRefusesSaveOfAStoredCustomerThatIsNotPotential)
{
    Settings.insert(QStringLiteral("CustCatIDPotential"), QString::number(RestrictedStatus));
    Held = {105};
    auto f = NewForm(TUpdateKind::ukModify, 40);
    // Customer 40 has the open status, which is not the one configured as potential. With right
    // 105 alone that is enough to refuse the save, both in IsSaveAllowed and on the action.
    EXPECT_EQ(f->GetMasterStatusID(), OpenStatus);
    EXPECT_FALSE(f->cboMasterStatus->isEnabled());
    EXPECT_FALSE(f->IsSaveAllowed());
    EXPECT_FALSE(f->actSave->GetAllowEnabled());
}

TEST_F(CustomerFormTest, CompanyAndOfficeOfAStoredCustomerNeedPermission251)
{
    struct Case {
        bool Stored;
        bool Has251;
        bool Editable;
    };
    // A new customer may be given a company and an office without right 251. Once stored, the same
    // two boxes are locked unless the right is held.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.Stored << " 251 " << c.Has251);
        Held = {2};
        if (c.Has251)
            Held.insert(251);
        auto f = c.Stored ? NewForm(TUpdateKind::ukModify, 40) : NewForm(TUpdateKind::ukInsert);
        EXPECT_EQ(f->cboCompany->isEnabled(), c.Editable);
        EXPECT_EQ(f->cboOffice->isEnabled(), c.Editable);
    }
}

TEST_F(CustomerFormTest, StockAndBusinessPartnerAccountTypesAreTickableOnlyWithTheirPermissions)
{
    // Finds the type by the id kept in the item's user data, since its position is not fixed. A
    // box counts as tickable only if it is both checkable and enabled. A missing type is reported
    // with ADD_FAILURE, because the fatal ASSERT macros cannot be used in a function that returns
    // a value.
    const auto tickable = [](TfmCustomer& f, int typeID) {
        for (int i = 0; i < f.tvAccountTypes->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = f.tvAccountTypes->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toInt() == typeID)
                return bool(item->flags() & Qt::ItemIsUserCheckable) && bool(item->flags() & Qt::ItemIsEnabled);
        }
        ADD_FAILURE() << "no account type " << typeID;
        return false;
    };
    struct Case {
        std::set<int> Held;
        bool Stock;
        bool Partner;
    };
    // Right 205 opens types 2 and 5 together, 457 opens type 6, and type 10 needs neither.
    for (const Case& c : {Case{{2}, false, false}, Case{{2, 205}, true, false}, Case{{2, 457}, false, true}}) {
        Held = c.Held;
        auto f = NewForm(TUpdateKind::ukModify, 40);
        ASSERT_GT(f->tvAccountTypes->topLevelItemCount(), 0);
        EXPECT_EQ(tickable(*f, 2), c.Stock);
        EXPECT_EQ(tickable(*f, 5), c.Stock);
        EXPECT_EQ(tickable(*f, 6), c.Partner);
        EXPECT_TRUE(tickable(*f, 10));
    }
}

TEST_F(CustomerFormTest, TickingHardwareSupplierTicksStockAccountToo)
{
    auto f = NewForm(TUpdateKind::ukModify, 40);
    for (int i = 0; i < f->tvAccountTypes->topLevelItemCount(); ++i)
        if (f->tvAccountTypes->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 2)
            f->tvAccountTypes->topLevelItem(i)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(f->IsHardwareSupplier());
    bool stockTicked = false;
    // Reads the form's type list, which is what gets saved, rather than the tree; type 5 is the
    // stock account.
    for (const TOrvoItem* t : f->GetCustTypes())
        if (t->GetID() == 5)
            stockTicked = t->GetSelected();
    EXPECT_TRUE(stockTicked);
}

// ---- business-partner agreement

TEST_F(CustomerFormTest, CutOffDateIsSignedDatePlusTermLess120DaysAndTheCounterIsColouredByTheDaysLeft)
{
    struct Case {
        int DaysAfterCutOff;
        QString Counter;
        bool Visible;
        QColor Colour;
    };
    auto f = NewForm(TUpdateKind::ukModify, 40);
    f->SetHasBpAgreement(true);
    f->SetBpTermInMonths(12);
    // Twelve months from 31 January 2024 is 31 January 2025, and 120 days before that is 3 October
    // 2024.
    f->SetBpSignedDate(rtl::EncodeDate(2024, 1, 31));
    EXPECT_EQ(f->dtpBpCutOff->date(), QDate(2024, 10, 3));
    // The days run from the cut-off date to the renewal date: 50 shows in red, 100 in dark green,
    // and at 200 the counter is hidden and has the normal text colour again.
    for (const Case& c : {Case{50, "50 days", true, Qt::red}, Case{100, "100 days", true, Qt::darkGreen},
                          Case{200, "200 days", false, f->palette().color(QPalette::WindowText)}}) {
        SCOPED_TRACE(c.DaysAfterCutOff);
        f->dtpBpRenewal->setDate(QDate(2024, 10, 3).addDays(c.DaysAfterCutOff));
        EXPECT_EQ(f->lblBpDaysCounter->text(), c.Counter);
        // The form itself is never shown here, so isVisible would be false for every control;
        // isVisibleTo asks whether the label would appear along with the form.
        EXPECT_EQ(f->lblBpDaysCounter->isVisibleTo(f.get()), c.Visible);
        EXPECT_EQ(f->lblBpDaysCounter->palette().color(QPalette::WindowText), c.Colour);
    }
    // A term of 36 months does not stay as given but reads back as 24.
    f->SetBpTermInMonths(36);
    EXPECT_EQ(f->GetBpTermInMonths(), 24);
}

// ---- bindings with their edges

TEST_F(CustomerFormTest, PropertyEdgesReadBackAsTheRecordExpects)
{
    auto f = NewForm(TUpdateKind::ukInsert);
    // Type 0 means none chosen: the box has no current entry, yet the getter still gives 0 and not
    // the index -1.
    f->SetPropTypeId(0);
    EXPECT_EQ(f->cboPropType->currentIndex(), -1);
    EXPECT_EQ(f->GetPropTypeId(), 0);
    // Any negative count of years is not kept as it is: -5 comes back as -1.
    f->SetYearsAtProp(-5);
    EXPECT_EQ(f->GetYearsAtProp(), -1);
    f->SetSubIndustryId(-1);
    EXPECT_TRUE(f->edtIndustry->text().isEmpty());
    EXPECT_EQ(ErrorOf([&] { f->IsPotentialCustomer(); }), QStringLiteral("not implemented"));
    EXPECT_TRUE(f->cboGeoCode->currentText().isEmpty());
    // Without a geocode there is no place to open, so the map action is disabled.
    EXPECT_FALSE(f->actGoogleMaps->GetEnabled());
}

TEST_F(CustomerFormTest, TheMapLinkOpensThePercentEncodedPlaceOfTheGeocode)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerGeocoding (CustID, Latitude, Longitude) values (40, -26.1, 28.05)"));
    std::vector<QString> opened;
    // The hook takes the address instead of a browser, and returning true reports it as opened.
    orvotest::ScopedHook<decltype(TShellOpen::OpenURLHook)> open{TShellOpen::OpenURLHook, [&opened](const QString& url) {
        opened.push_back(url);
        return true;
    }};
    auto f = NewForm(TUpdateKind::ukModify, 40);
    EXPECT_EQ(f->cboGeoCode->currentText(), QStringLiteral("Lat: -26.100000 Lon:  28.050000"));
    f->actGoogleMaps->Execute();
    ASSERT_EQ(opened.size(), 1u);
    // The list shows six decimals, but the link carries the stored double at full precision, so
    // 28.05 appears as 28.050000000000001. Rounding the link to the list's format would break this
    // comparison.
    EXPECT_EQ(opened[0], QStringLiteral("https://www.google.com/maps/place/-26.100000000000001,28.050000000000001"));
}

// ---- Undo and the after-steps

TEST_F(CustomerFormTest, UndoReloadsTheStoredCustomer)
{
    auto f = NewForm(TUpdateKind::ukModify, 40);
    f->edtAccountName->setText(QStringLiteral("Typed over"));
    // The reference was never stored, so after Undo it has to be empty, while the name returns to
    // its stored text.
    f->edtReference->setText(QStringLiteral("REF"));
    f->actUndo->Execute();
    EXPECT_EQ(f->GetAcctName(), QStringLiteral("Stored Ltd"));
    EXPECT_EQ(f->GetReference(), QString());
}

TEST_F(CustomerFormTest, AFailingAfterStepLeavesTheCustomerSavedAndNamesTheStep)
{
    auto f = NewForm(TUpdateKind::ukModify, 40);
    f->edtAccountName->setText(QStringLiteral("Stored Renamed"));
    // Only the table of the last step is missing, so the customer's own update succeeds and the
    // failure comes after it.
    Db().ExecSQL(QStringLiteral("drop table dbo.BusinessPartnerBillingCustomise"));
    const QString error = ErrorOf([&] { f->actSaveExecute(); });
    // Just the beginning is compared, because the rest is the database's own message.
    EXPECT_TRUE(error.startsWith(QStringLiteral("The customer was saved, but saving its dealer customised billing failed:\r\n")))
        << error.toStdString();
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select AcctName from dbo.Customer where CustID = 40")).toString(),
              QStringLiteral("Stored Renamed"));
}

TEST_F(CustomerFormTest, ThePermissionWindowAndTheListOpenTheForm)
{
    // The list opens the form through this hook, which must be filled before either window can use
    // it.
    EXPECT_TRUE(bool(TfmViewCustomers::CustomerEditFormClass));
    Modal->ExpectDialog<TfmCustomer>([](TfmCustomer& f) {
        EXPECT_EQ(f.GetID(), 40);
        EXPECT_EQ(f.GetAcctName(), QStringLiteral("Stored Ltd"));
        f.reject();
    });
    ShowCustomerEditForm(40);
}

// ---- billing collections through their dialogs

TEST_F(CustomerFormTest, AddingAnAdditionalAccountNumberOfTheSameServiceAndNumberInAnotherCaseUpdatesThatRow)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (901, 'In', 1)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values "
                                "(10, 'Fixed Voice', 901, 1, 1)"));
    // Stored in lower case, while the dialog below enters "AB-100" for the same service. The two
    // count as one number, and the row takes over the new spelling along with the user name.
    Db().ExecSQL(QStringLiteral("insert into dbo.Import_Cust (ID, CustID, ServiceID, AcctNo, UserName, Password) values "
                                "(5, 40, 10, 'ab-100', 'old', null)"));
    auto f = NewForm(TUpdateKind::ukModify, 40);
    ASSERT_EQ(f->lvAdditionalAccNos->topLevelItemCount(), 1);
    Modal->ExpectDialog<TfmAdditionalAccNos>([](TfmAdditionalAccNos& d) {
        d.SetServiceID(10);
        d.edtAcctNo->setText(QStringLiteral("AB-100"));
        d.edtUserName->setText(QStringLiteral("new user"));
        d.edtPassword->setText(QStringLiteral("s3cret"));
        uitest::Press(d, "OK");
    });
    f->actInsertAdditionalAccNos->Execute();
    ASSERT_EQ(f->lvAdditionalAccNos->topLevelItemCount(), 1);
    QTreeWidgetItem* row = f->lvAdditionalAccNos->topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("AB-100"));
    EXPECT_EQ(row->text(2), QStringLiteral("new user"));
    // The mask is eight asterisks although the password has six characters, so it does not follow
    // the password's length.
    EXPECT_EQ(row->text(3), QStringLiteral("********"));
}

TEST_F(CustomerFormTest, EditingAnAccountNumberOntoAnotherRowsServiceAndNumberLeavesOneRow)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (901, 'In', 1)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values "
                                "(10, 'Fixed Voice', 901, 1, 1)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Import_Cust (ID, CustID, ServiceID, AcctNo, UserName) values "
                                "(5, 40, 10, 'A-1', 'first'), (6, 40, 10, 'B-2', 'second')"));
    auto f = NewForm(TUpdateKind::ukModify, 40);
    // Rows that gave way to another stay in the tree but are hidden, so topLevelItemCount alone
    // would count too many.
    const auto shown = [&] {
        QStringList rows;
        for (int i = 0; i < f->lvAdditionalAccNos->topLevelItemCount(); ++i)
            if (!f->lvAdditionalAccNos->topLevelItem(i)->isHidden())
                rows << f->lvAdditionalAccNos->topLevelItem(i)->text(1) + QLatin1Char(':') + f->lvAdditionalAccNos->topLevelItem(i)->text(2);
        return rows;
    };
    const auto answer = [&](const QString& No, const QString& User) {
        // The texts are captured by value, because the dialog opens only after this helper has
        // returned.
        Modal->ExpectDialog<TfmAdditionalAccNos>([No, User](TfmAdditionalAccNos& d) {
            d.SetServiceID(10);
            d.edtAcctNo->setText(No);
            d.edtUserName->setText(User);
            uitest::Press(d, "OK");
        });
    };
    const auto press = [&](Qt::Key Key) { QTest::keyClick(f->lvAdditionalAccNos, Key); };
    ASSERT_EQ(shown(), (QStringList{"A-1:first", "B-2:second"}));

    // A stored row edited onto another stored row gives way to it (Enter edits).
    f->lvAdditionalAccNos->setCurrentItem(f->lvAdditionalAccNos->topLevelItem(0));
    // "b-2" meets the stored 'B-2' despite the case. Row 6 stays and takes the new text, and row 5
    // leaves the list, as the ids at the end confirm.
    answer(QStringLiteral("b-2"), QStringLiteral("merged"));
    press(Qt::Key_Return);
    EXPECT_EQ(shown(), (QStringList{"b-2:merged"}));

    // A row added since loading gives way to the row edited onto it (Insert adds, double-click edits).
    answer(QStringLiteral("C-3"), QStringLiteral("new"));
    press(Qt::Key_Insert);
    // The row is searched for by its number, since hidden rows make its index uncertain.
    QTreeWidgetItem* stored = nullptr;
    for (int i = 0; i < f->lvAdditionalAccNos->topLevelItemCount(); ++i)
        if (f->lvAdditionalAccNos->topLevelItem(i)->text(1) == QStringLiteral("b-2"))
            stored = f->lvAdditionalAccNos->topLevelItem(i);
    ASSERT_NE(stored, nullptr);
    // Now the stored row 6 moves onto the C-3 just added. The added row gives way, so the stored
    // row keeps its id.
    answer(QStringLiteral("C-3"), QStringLiteral("kept"));
    f->lvAdditionalAccNos->setCurrentItem(stored);
    emit f->lvAdditionalAccNos->itemDoubleClicked(stored, 0);
    EXPECT_EQ(shown(), (QStringList{"C-3:kept"}));

    // Delete removes the current row; the save deletes the stored rows that left the list.
    f->lvAdditionalAccNos->setCurrentItem(f->lvAdditionalAccNos->topLevelItem(0)->isHidden() ? f->lvAdditionalAccNos->topLevelItem(1)
                                                                                             : f->lvAdditionalAccNos->topLevelItem(0));
    // D-4 becomes the current row when it is inserted, so the Delete below removes it again and
    // C-3 remains.
    answer(QStringLiteral("D-4"), QStringLiteral("last"));
    press(Qt::Key_Insert);
    EXPECT_EQ(shown().size(), 2);
    press(Qt::Key_Delete);
    EXPECT_EQ(shown().size(), 1);
    f->actSaveExecute();
    // The query joins all rows of the customer into one text, so it proves three things at once:
    // row 5 was deleted, row 6 kept its id with the new texts, and D-4 was never stored.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select group_concat(ID || ':' || AcctNo || ':' || UserName) from dbo.Import_Cust "
                                                "where CustID = 40"))
                  .toString(),
              QStringLiteral("6:C-3:kept"));
}

TEST_F(CustomerFormTest, EnterOnAChargeEditsIt)
{
    auto f = NewFormWithOneCharge();
    ASSERT_EQ(f->tvCharges->topLevelItemCount(), 1);
    // Top-level items group the charges, and the charge itself is the first child.
    QTreeWidgetItem* charge = f->tvCharges->topLevelItem(0)->child(0);
    f->tvCharges->setCurrentItem(charge);
    Modal->ExpectDialog<TfmCustCharge>([](TfmCustCharge& d) {
        d.edtCharge->setText(QStringLiteral("70.00"));
        uitest::Press(d, "OK");
    });
    // Key_Enter is the key on the number pad; the main Return key is a separate code in Qt.
    QTest::keyClick(f->tvCharges, Qt::Key_Enter);
    EXPECT_EQ(charge->text(2), QStringLiteral("70.00"));
}

TEST_F(CustomerFormTest, AMalformedDebitOrderDiscountIsRefusedAsUnreadable)
{
    auto f = NewForm(TUpdateKind::ukModify, 40);
    // Two decimal points cannot be read as a number, so the save fails before any range check on
    // the discount and brings up the Billing page.
    f->edtDiscount->setText(QStringLiteral("2.5.0"));
    EXPECT_EQ(ErrorOf([&] { f->actSaveExecute(); }), QStringLiteral("'2.5.0' is not a valid floating point value"));
    EXPECT_EQ(f->pcMain->currentWidget(), f->tsBilling) << "the discount's page is shown";
    // An empty box is not an unreadable one: it gives 0 without an error.
    f->edtDiscount->clear();
    EXPECT_EQ(f->GetDebitOrderSettlementDiscount().Raw(), 0) << "an empty box is no discount";
}

TEST_F(CustomerFormTest, TheGeocodeListOffersCopyAndCopyAll)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerGeocoding (CustID, Latitude, Longitude) values (40, -26.1, 28.05)"));
    auto f = NewForm(TUpdateKind::ukModify, 40);
    // Under this policy Qt builds the context menu from the widget's own actions, so the list in
    // the next check is the menu, in its order.
    EXPECT_EQ(f->cboGeoCode->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(f->cboGeoCode->actions(), (QList<QAction*>{f->actCopyGeo, f->actCopyAllGeo}));
    EXPECT_TRUE(f->actCopyAllGeo->isEnabled());
    f->actCopyAllGeo->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Lat: -26.100000 Lon:  28.050000"));
}

TEST_F(CustomerFormTest, TheSavedOwnerAndCsmAreUnlockedFromTheirPopups)
{
    // These rights allow unlocking but do not unlock: both controls still open disabled for the
    // stored customer.
    Held.insert({187, 293});
    auto f = NewForm(TUpdateKind::ukModify, 40);
    EXPECT_TRUE(f->btnOwner->actions().contains(f->actUnlockSavedOwner));
    EXPECT_TRUE(f->cboCSM->actions().contains(f->secaUnlockSavedCustomerService));
    EXPECT_FALSE(f->btnOwner->isEnabled());
    EXPECT_FALSE(f->cboCSM->isEnabled());
    // The action is a toggle, so triggering it once ticks it and frees the button, and triggering
    // it again further down locks the button once more.
    f->actUnlockSavedOwner->trigger();
    f->secaUnlockSavedCustomerService->trigger();
    EXPECT_TRUE(f->actUnlockSavedOwner->isChecked());
    EXPECT_TRUE(f->btnOwner->isEnabled());
    EXPECT_TRUE(f->cboCSM->isEnabled());
    f->actUnlockSavedOwner->trigger();
    EXPECT_FALSE(f->btnOwner->isEnabled()) << "unticked, the saved owner is locked again";
}

TEST_F(CustomerFormTest, DoubleClickingAPbxModelOpensItsForm)
{
    // Maker, model and the customer's link to the model are all needed before the list has a row
    // to double-click.
    Db().ExecSQL(QStringLiteral("insert into dbo.PABXManufacturer (ID, Description) values (3, 'Maker')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.PABXModel (ID, Description, PABXID) values (8, 'Switch 8', 3)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustPABXModel (CustID, PABXModelID) values (40, 8)"));
    auto f = NewForm(TUpdateKind::ukModify, 40);
    ASSERT_EQ(f->lvPbxModels->topLevelItemCount(), 1);
    Modal->ExpectDialog<TfmPABXModel>([](TfmPABXModel& d) {
        EXPECT_EQ(d.GetID(), 8);
        EXPECT_EQ(d.edtModel->text(), QStringLiteral("Switch 8"));
        d.edtModel->setText(QStringLiteral("Switch 8X"));
        d.actSave->Execute();
    });
    // The signal is sent directly, which spares the test from working out where the row lies in a
    // form that is not shown.
    emit f->lvPbxModels->itemDoubleClicked(f->lvPbxModels->topLevelItem(0), 1);
    // The new name appears in the same open form, so the list is refreshed after the model's form
    // has saved.
    EXPECT_EQ(f->lvPbxModels->topLevelItem(0)->text(1), QStringLiteral("Switch 8X"));
}

TEST_F(CustomerFormTest, EditingAChargeTakesTheDialogsAmountAndTicksIt)
{
    auto f = NewFormWithOneCharge();
    ASSERT_EQ(f->tvCharges->topLevelItemCount(), 1);
    QTreeWidgetItem* charge = f->tvCharges->topLevelItem(0)->child(0);
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->checkState(0), Qt::Unchecked);
    Modal->ExpectDialog<TfmCustCharge>([](TfmCustCharge& d) {
        d.edtCharge->setText(QStringLiteral("85.50"));
        uitest::Press(d, "OK");
    });
    // The charge started unticked at the default of 100. Accepting the dialog is taken as choosing
    // the charge, so the amount and the tick change together.
    f->EditCharge(charge);
    EXPECT_EQ(charge->text(2), QStringLiteral("85.50"));
    EXPECT_EQ(charge->checkState(0), Qt::Checked);
}

TEST_F(CustomerFormTest, TickingDirectSalesWithoutPersonsWarnsThatAPersonIsNeeded)
{
    auto f = NewForm(TUpdateKind::ukInsert);
    // Builds the type list by hand so that the warning's text depends on these two types only.
    // Type 10 alone has the engagement date flag and is the one ticked.
    TOrvoCustTypeList types;
    for (const auto& [id, name, flag] : {std::tuple{6, "Business partner", false}, std::tuple{10, "Direct sales", true}}) {
        auto* t = static_cast<TOrvoCustTypeItem*>(types.Add());
        t->SetID(id);
        t->SetDescription(QString::fromLatin1(name));
        t->SetEngagementDateApplicable(flag);
    }
    f->SetCustTypes(types);
    // The tick itself raises the message, so the answer must be waiting before the loop below
    // runs.
    Modal->ExpectMessage(QStringLiteral("Warning: After the account is saved,\r\nyou MUST add a \"Person\" for it to work correctly. "
                                        "This apply to these account types: \r\n - Direct sales\r\n\r\n"),
                         ui::ModalResult::mrOk);
    for (int i = 0; i < f->tvAccountTypes->topLevelItemCount(); ++i)
        if (f->tvAccountTypes->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 10)
            f->tvAccountTypes->topLevelItem(i)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(f->IsDirectSales());
}

// ---- companies

TEST_F(CustomerFormTest, ADisabledCompanyIsListedWithAStarOnlyForItsOwnCustomer)
{
    // Both extra companies are disabled, but only number 2 belongs to customer 40, so 3 stays out
    // of the list. The star is part of the shown text only, and the company id is read back
    // unchanged.
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled) values (2, 'Old Co', 0), (3, 'Gone Co', 0)"));
    Db().ExecSQL(QStringLiteral("update dbo.Customer set CompanyID = 2 where CustID = 40"));
    auto f = NewForm(TUpdateKind::ukModify, 40);
    QStringList names;
    for (int i = 0; i < f->cboCompany->count(); ++i)
        names << f->cboCompany->itemText(i);
    EXPECT_EQ(names, (QStringList{"House Company", "Old Co*"}));
    EXPECT_EQ(f->GetCompanyID(), 2);
}

TEST_F(CustomerFormTest, TheFormKeepsACopyOfTheChosenCompanyAndAnEmptyOneUntilACompanyIsSet)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled, countryID) values (2, 'Abroad Co', 1, 2)"));
    // The company was added after SetUp, so the registry is dropped again to have it loaded with
    // the new row.
    TOrvoRegistry::FreeInstance();
    auto fresh = NewForm(TUpdateKind::ukInsert);
    ASSERT_TRUE(fresh->GetCustCompany());
    // Before a company is set the getter gives an object with id -1 rather than a null pointer, so
    // callers may ask it for its id.
    EXPECT_EQ(fresh->GetCustCompany()->GetID(), -1);

    auto f = NewForm(TUpdateKind::ukModify, 40);
    IOrvoCompanyPtr stored = f->GetCustCompany();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetID(), 1);
    EXPECT_EQ(stored->GetCompanyName(), "House Company");
    EXPECT_EQ(stored->GetCountryID(), 1);
    // The box follows the country's VAT rule: ten characters for country 1, and fifty once the
    // company lies in country 2.
    EXPECT_EQ(f->edtVATRegNo->maxLength(), 10);

    // Held right 251 lets the user move the stored customer to another company.
    f->cboCompany->setCurrentIndex(f->cboCompany->findData(2));
    f->CompanyChangedByUser();
    EXPECT_EQ(f->GetCustCompany()->GetID(), 2);
    EXPECT_EQ(f->GetCustCompany()->GetCompanyName(), "Abroad Co");
    EXPECT_EQ(f->GetCustCompany()->GetCountryID(), 2);
    EXPECT_EQ(f->edtVATRegNo->maxLength(), 50);
    // The pointer was taken before the change. Choosing a company replaces the form's object and
    // does not overwrite it, so earlier holders keep what they had.
    EXPECT_EQ(stored->GetID(), 1) << "the copy taken before stays the first company";
}

TEST_F(CustomerFormTest, TheBillingPagesBankingDetailsNameTheAccountNumberBankAcNo)
{
    auto f = NewForm(TUpdateKind::ukModify, 40);
    auto* banking = static_cast<TfrBankingDetails*>(f->pnlBanking);
    EXPECT_EQ(banking->lblBankAccNo->text(), "Bank A/c No:");
    // The buddy is the control that gets the focus from the label's shortcut, so it has to be the
    // account number box itself.
    EXPECT_EQ(banking->lblBankAccNo->buddy(), banking->edtBankAccNo);
}

TEST_F(CustomerFormTest, ChoosingCompany81ForANewCustomerMakesItConsumerType1)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CPAConsumerType (id, Description) values (1, 'Consumer'), (2, 'Business')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled) values (81, 'Retail Co', 1)"));
    TOrvoRegistry::FreeInstance();
    struct Case {
        bool Stored;
        int Company;
        int ConsumerType;
    };
    // Only a new customer with company 81 is changed to type 1. Company 1, or a stored customer
    // moved to 81, keeps the type 2 set below.
    for (const Case c : {Case{false, 81, 1}, Case{false, 1, 2}, Case{true, 81, 2}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.Stored << " company " << c.Company);
        auto f = c.Stored ? NewForm(TUpdateKind::ukModify, 40) : NewForm(TUpdateKind::ukInsert);
        // Starts from type 2, so that a switch to 1 can be told from a value that was there
        // already.
        f->SetCPAConsumerTypeID(2);
        f->cboCompany->setCurrentIndex(f->cboCompany->findData(c.Company));
        f->CompanyChangedByUser();
        EXPECT_EQ(f->GetCPAConsumerTypeID(), c.ConsumerType);
    }
}

TEST_F(CustomerFormTest, AMasterStatusMissingFromTheListIsAnError)
{
    auto f = NewForm(TUpdateKind::ukInsert);
    // Fails loudly instead of leaving the box without a choice, and the message names the id to
    // look for.
    EXPECT_EQ(ErrorOf([&] { f->SetMasterStatusID(99); }), QStringLiteral("Master status 99 is not in the list of master statuses."));
}

// ---- the CUG page of a later subsystem

namespace {

class TFakeCug : public QWidget, public ICustCugFrame {
public:
    explicit TFakeCug(QWidget* Parent) : QWidget(Parent) {}
    QWidget* Widget() override { return this; }
    void SetDatabaseConnection(db::Connection* Connection) override { HasConnection = Connection != nullptr; }
    void LoadData(int CustID) override
    {
        // Remembers the customer, so the test can check that the form passed its own id.
        LoadedFor = CustID;
        Loaded = true;
    }
    bool GetCugLoaded() const override { return Loaded; }
    void ClearAllItems() override { Loaded = false; }
    bool GetModified() const override { return Modified; }
    bool IsAllowedToSave() const override { return true; }
    void Validate() override
    {
        // An empty text means the step succeeds, so clearing the field is enough to move on to the
        // next failure.
        if (!ValidateError.isEmpty())
            throw EOrvoException(ValidateError);
    }
    void SaveCUG() override
    {
        if (!SaveError.isEmpty())
            throw EOrvoException(SaveError);
        Saved = true;
    }

    bool HasConnection = false;
    int LoadedFor = 0;
    bool Loaded = false;
    bool Modified = false;
    bool Saved = false;
    QString ValidateError;
    QString SaveError;
};

} // namespace

TEST_F(CustomerFormTest, TheCugPageShowsItsPlaceholderUntilAFrameRegistersThenLoadsItOnceAndItsErrorsKeepTheCugTab)
{
    // The CUG tab is visible only with this right.
    Held.insert(438);
    {
        auto f = NewForm(TUpdateKind::ukModify, 40);
        f->pcMain->setCurrentWidget(f->tsCUG);
        EXPECT_EQ(f->lblCUG->text(), QStringLiteral("CUG will only be available once the customer data is saved."));
        // Without a registered frame class the tab still opens; it keeps its text and no frame is
        // made, even for a stored customer.
        EXPECT_EQ(f->FfrCustCUG, nullptr);
    }
    TFakeCug* cug = nullptr;
    // The frame is created as a child of the widget handed in, so Qt deletes it with its parent.
    // The captured pointer is only for looking at it.
    orvotest::ScopedHook<decltype(TCustomerFormSeams::CugFrameClass)> hook{TCustomerFormSeams::CugFrameClass, [&cug](QWidget* parent) {
        cug = new TFakeCug(parent);
        return cug;
    }};
    auto f = NewForm(TUpdateKind::ukModify, 40);
    EXPECT_TRUE(f->pcMain->isTabVisible(f->pcMain->indexOf(f->tsCUG)));
    // Turning to the tab is what creates the frame, hands it the connection and loads it, and the
    // placeholder text is then cleared.
    f->pcMain->setCurrentWidget(f->tsCUG);
    ASSERT_NE(cug, nullptr);
    EXPECT_TRUE(cug->HasConnection);
    EXPECT_EQ(cug->LoadedFor, 40);
    EXPECT_TRUE(f->lblCUG->text().isEmpty());

    cug->Modified = true;
    cug->ValidateError = QStringLiteral("Group without lines");
    // Leaves the CUG tab first, so that finding it current after the error proves the form went
    // back to it.
    f->pcMain->setCurrentWidget(f->tsGeneral);
    EXPECT_EQ(ErrorOf([&] { f->ValidateForm(); }), QStringLiteral("Group without lines"));
    EXPECT_EQ(f->pcMain->currentWidget(), f->tsCUG);

    cug->ValidateError.clear();
    // Validation passes this time and the failure comes from the save, which must lead to the same
    // tab.
    cug->SaveError = QStringLiteral("CUG save failed");
    f->pcMain->setCurrentWidget(f->tsGeneral);
    EXPECT_EQ(ErrorOf([&] { f->actSaveExecute(); }), QStringLiteral("CUG save failed"));
    EXPECT_EQ(f->pcMain->currentWidget(), f->tsCUG);
}

TEST_F(CustomerFormTest, TrafficFlagsAreSavedWithTheCustomerOnlyWhileTheTrafficTabIsShown)
{
    Held.insert({417, 418});
    for (const bool onTrafficTab : {false, true}) {
        SCOPED_TRACE(onTrafficTab);
        // The form works on the same customer in both rounds, so the row of one must not be
        // counted in the other.
        Db().ExecSQL(QStringLiteral("delete from dbo.CustTrafficFlags"));
        auto f = NewForm(TUpdateKind::ukModify, 40);
        f->show();
        // The traffic frame comes into being when its tab is shown, so the tab is visited in both
        // rounds, even in the one that later leaves it.
        f->pcMain->setCurrentWidget(f->tsTraffic);
        ASSERT_NE(f->FfrCustTraffic, nullptr);
        ui::GridTreeControl* grid = f->FfrCustTraffic->elxtChecksBoxes;
        const QModelIndex box = grid->IndexOf(grid->TopRow(0), TfrCustTraffic::GridColumn(TfrCustTraffic::TCheckBoxCol::Mobile));
        grid->model()->setData(box, int(Qt::Checked), Qt::CheckStateRole);
        // Confirms that there is something to save in both rounds; the current tab is then the
        // only difference between them.
        ASSERT_TRUE(f->FfrCustTraffic->GetModified());
        if (!onTrafficTab)
            f->pcMain->setCurrentWidget(f->tsGeneral);
        // Leaving the tab does not make the save fail: the customer is stored without error and
        // the ticked flags are not written.
        EXPECT_EQ(ErrorOf([&] { f->actSaveExecute(); }), QString());
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustTrafficFlags where custID = 40")), onTrafficTab ? 1 : 0);
    }
}

// ---- the rest of the form's commands

TEST_F(CustomerFormTest, ManageTechniciansOpensTheirDialogForThisCustomerFixedAndShowsTheSavedTechnicians)
{
    // Customer 10 has customer type 3 and one contact, which gives the dialog one technician to
    // offer, Ann Tau with id 501.
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, UOwnerID) values "
                                "(10, 'Switch Supply', 'SS1', 1, 1, 77)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (10, 3)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName, FirstName) values (501, 10, 'Tau', 'Ann')"));
    auto f = NewForm(TUpdateKind::ukModify, 40);
    EXPECT_EQ(f->lvPbxTechs->topLevelItemCount(), 0);
    Modal->ExpectDialog<TfmCustPABXTechnicians>([](TfmCustPABXTechnicians& d) {
        EXPECT_EQ(d.GetCustID(), 40);
        // Opened from a customer's form, the dialog must not be switched to another customer.
        EXPECT_FALSE(d.GetCanChangeCustID());
        TickDetail(*d.frMasterDetail, 0, true);
        d.actSave->Execute();
    });
    // The button is found by its object name, so renaming it in the form breaks this lookup.
    auto* manage = f->findChild<QPushButton*>(QStringLiteral("btnManagePbxTechs"));
    ASSERT_NE(manage, nullptr);
    manage->click();
    ASSERT_EQ(f->lvPbxTechs->topLevelItemCount(), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustPABXTechnician where CustID = 40 and TechID = 501")), 1);
}

TEST_F(CustomerFormTest, TheIndustryPickerOpensOnTheCurrentSubIndustryAndItsChoiceIsShown)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Industry (ID, Description) values (1, 'Mining'), (2, 'Retail')"));
    // Each industry has one sub-industry, so picking 22 must also change the industry, from Mining
    // to Retail.
    Db().ExecSQL(QStringLiteral("insert into dbo.SubIndustry (ID, Description, IndustryID) values (11, 'Gold', 1), (22, 'Grocers', 2)"));
    auto f = NewForm(TUpdateKind::ukModify, 40);
    f->SetSubIndustryId(11);
    EXPECT_EQ(f->edtSubIndustry->text(), QStringLiteral("Gold"));
    auto* button = f->findChild<QToolButton*>(QStringLiteral("btnEditIndustry"));
    ASSERT_NE(button, nullptr);

    Modal->ExpectDialog<TfmIndustries>([](TfmIndustries& d) {
        // The picker is handed the present choice, so it opens on Gold and not on the first entry.
        EXPECT_EQ(d.SelectedSubIndustryID(), 11);
        d.secaCancel->Execute();
    });
    button->click();
    EXPECT_EQ(f->GetSubIndustryId(), 11) << "a cancelled pick keeps the sub-industry";

    Modal->ExpectDialog<TfmIndustries>([](TfmIndustries& d) {
        // Only the sub-industry is chosen; the form works out the industry text from it.
        d.SelectSubIndystryByID(22);
        d.secaSelect->Execute();
    });
    button->click();
    EXPECT_EQ(f->GetSubIndustryId(), 22);
    EXPECT_EQ(f->edtIndustry->text(), QStringLiteral("Retail"));
    EXPECT_EQ(f->edtSubIndustry->text(), QStringLiteral("Grocers"));
    EXPECT_EQ(f->edtSubIndustry->toolTip(), QStringLiteral("Grocers"));
}

TEST_F(CustomerFormTest, TheHintOfBusinessVolumeAndTheInformationImageExplainsTheBVProfile)
{
    auto f = NewForm(TUpdateKind::ukInsert);
    f->show();
    // The casts give the three different controls one common type, without which the braced list
    // has no single element type.
    for (QWidget* w : {static_cast<QWidget*>(f->cboBusiness), static_cast<QWidget*>(f->cboVolume), static_cast<QWidget*>(f->imgBVInfo)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // Sends the tooltip event itself, which avoids waiting for the mouse to rest on the
        // control.
        QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &hint);
        QPointer<TfmExHint> shown = f->findChild<TfmExHint*>();
        ASSERT_TRUE(shown);
        const QString text = shown->RichEdit->toPlainText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("EXPLANATION OF BV PROFILE"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("from AA down to FF"))) << text.toStdString();
        // The hint is a child of the form, so it is deleted here; otherwise the next round could
        // find this one and pass without a new hint.
        delete shown.data();
    }
}

TEST_F(CustomerFormTest, AddingAccountsItPaysForPicksCustomersOfItsCompanyAndRemovingEndsThemAtSave)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID) "
                                "values (41, 'Paid Branch', 'PB410', 1, 1, 1, 77)"));
    auto f = NewForm(TUpdateKind::ukModify, 40);
    ASSERT_EQ(f->lvPaysFor->actions(), (QList<QAction*>{f->actAddRelationship, f->actRemoveRelationship}));
    Modal->ExpectDialog<TfmViewCustomers>([](TfmViewCustomers& d) {
        // The picker opens on the company of the paying customer and does not let the user change
        // it, so accounts of another company cannot be chosen here.
        EXPECT_EQ(d.GetFilterCompanyID(), 1);
        EXPECT_FALSE(d.GetAllowEditCompany());
        d.SetSearchColumn(QStringLiteral("A/c Name"));
        d.cboSearchText->setEditText(QStringLiteral("Paid"));
        d.actRefresh->Execute();
        d.actSelect->Execute();
    });
    f->actAddRelationship->Execute();
    ASSERT_EQ(f->lvPaysFor->topLevelItemCount(), 1);
    EXPECT_EQ(f->lvPaysFor->topLevelItem(0)->text(0), QStringLiteral("PB410"));
    EXPECT_EQ(f->lvPaysFor->topLevelItem(0)->text(1), QStringLiteral("Paid Branch"));
    const TOrvoCustAccountRelationship* added = f->GetAccountRelationships().GetRelationship(0);
    // The slave is the account being paid for and the master is the one that pays, which is the
    // customer on the form.
    EXPECT_EQ(added->GetSlaveCustID(), 41);
    EXPECT_EQ(added->GetMasterCustID(), 40);
    EXPECT_EQ(added->GetSlaveCustCompanyID(), 1);
    EXPECT_EQ(added->GetContactID(), UserID);
    // The relationship is new and marked as changed, though nothing is stored until the save
    // below.
    EXPECT_TRUE(added->GetHasChanged());

    EXPECT_EQ(ErrorOf([&] { f->actSaveExecute(); }), QString());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustAccountRelationship where SlaveCustID = 41 and MasterCustID = 40")), 1);

    // A new form reads the relationship from the database, so the removal starts from a stored
    // one.
    auto g = NewForm(TUpdateKind::ukModify, 40);
    ASSERT_EQ(g->lvPaysFor->topLevelItemCount(), 1);
    g->lvPaysFor->setCurrentItem(g->lvPaysFor->topLevelItem(0));
    g->actRemoveRelationship->Execute();
    EXPECT_EQ(g->lvPaysFor->topLevelItemCount(), 0);
    EXPECT_EQ(ErrorOf([&] { g->actSaveExecute(); }), QString());
    // Ending a relationship does not delete its row: the row stays for the slave customer with its
    // master set to null.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustAccountRelationship where SlaveCustID = 41 and MasterCustID is null")), 1);
    auto h = NewForm(TUpdateKind::ukModify, 40);
    EXPECT_EQ(h->lvPaysFor->topLevelItemCount(), 0);
}

TEST_F(CustomerFormTest, TheSvaStatusPickerShowsTheStoredStatusAndAChangeMadeWithPermission333IsSaved)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.SVAStatus (id, Description) values (1, 'Pending'), (2, 'Verified')"));
    Db().ExecSQL(QStringLiteral("update dbo.Customer set SVAStatusID = 2 where CustID = 40"));
    struct Case {
        std::set<int> Extra;
        bool PageShown;
        bool ReadOnly;
    };
    // With neither right the page is hidden, 332 shows it with a read-only box, and 333 on top of
    // that makes the box editable. The stored status can be read from the form in all three cases.
    for (const Case& c : {Case{{}, false, true}, Case{{332}, true, true}, Case{{332, 333}, true, false}}) {
        SCOPED_TRACE(testing::Message() << "permissions " << c.Extra.size());
        Held.erase(332);
        Held.erase(333);
        Held.insert(c.Extra.begin(), c.Extra.end());
        auto f = NewForm(TUpdateKind::ukModify, 40);
        EXPECT_EQ(f->frSVAStatus->lblCaption->text(), QStringLiteral("SVA Status:"));
        EXPECT_EQ(f->pcMain->isTabVisible(f->pcMain->indexOf(f->tsSVA)), c.PageShown);
        EXPECT_EQ(f->frSVAStatus->GetComboBoxReadOnly(), c.ReadOnly);
        EXPECT_EQ(f->GetSVAStatusID(), 2);
        EXPECT_EQ(f->GetSVAStatus(), QStringLiteral("Verified"));
    }
    // The rights of the last case, 332 and 333, are still held, so this form lets the status be
    // changed.
    auto f = NewForm(TUpdateKind::ukModify, 40);
    QComboBox* box = f->frSVAStatus->FComboBox;
    box->setCurrentIndex(box->findText(QStringLiteral("Pending")));
    EXPECT_EQ(f->GetSVAStatusID(), 1);
    EXPECT_EQ(ErrorOf([&] { f->actSaveExecute(); }), QString());
    // Count returns any single number, and here it reads the status id itself, not a number of
    // rows.
    EXPECT_EQ(Count(QStringLiteral("select SVAStatusID from dbo.Customer where CustID = 40")), 1);
    // "<all>" stands for no status.
    auto g = NewForm(TUpdateKind::ukModify, 40);
    g->SetSVAStatusID(0);
    EXPECT_EQ(g->GetSVAStatusID(), 0);
    EXPECT_EQ(g->GetSVAStatus(), QString());
}

TEST_F(CustomerFormTest, TheSalesGroupEndsFivePixelsBelowItsLowestShownControlWithTheAgreementThreeBelowIt)
{
    auto f = NewForm(TUpdateKind::ukModify, 40);
    f->show();
    f->SetHasBpAgreement(true);
    // QRect counts its bottom as the last pixel inside, so one is added to get the edge. A control
    // at y 100 with height 20 has bottom 119 and ends at 120.
    const auto bottomOf = [](QWidget* w) { return w->geometry().bottom() + 1; };
    struct Case {
        bool Engagement;
        std::function<QWidget*(TfmCustomer&)> Lowest;
    };
    for (const Case& c : {Case{false, [](TfmCustomer& x) -> QWidget* { return x.cboSalesAdmin; }},
                          Case{true, [](TfmCustomer& x) -> QWidget* { return x.dtpEngagementDate; }}}) {
        SCOPED_TRACE(c.Engagement);
        auto date = std::make_shared<TNullDateTime>();
        // The first argument says whether the date is null, hence the negation: without an
        // engagement date the sales admin box is the lowest shown control.
        date->SetDateTime(!c.Engagement, rtl::EncodeDate(2024, 5, 1));
        f->SetEngagementDate(date);
        f->UpdateDependentControls();
        // Laying out an inner widget can post a new request for its parent, so the queue is
        // emptied several times before anything is measured.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* lowest = c.Lowest(*f);
        EXPECT_EQ(lowest->isVisibleTo(f.get()), true);
        // The lowest control's edge is counted from the top of the group, so with an edge at 120
        // the group must be 125 high.
        EXPECT_EQ(f->gbxSales->height(), bottomOf(lowest) + 5);
        ASSERT_TRUE(f->gbxBpAgreement->isVisibleTo(f.get()));
        EXPECT_EQ(f->gbxBpAgreement->y(), bottomOf(f->gbxSales) + 3);
    }
}

TEST_F(CustomerFormTest, FillWithDataIsOfferedOnlyToDevelopmentTools)
{
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development);
        // The hook is in place before the form is made, because the action is checked straight
        // after creation.
        orvotest::ScopedHook<decltype(TfmCustomer::DevelopmentToolsAllowed)> tools{TfmCustomer::DevelopmentToolsAllowed,
                                                                                   [development] { return development; }};
        auto f = NewForm(TUpdateKind::ukInsert);
        EXPECT_EQ(f->actFillWithData->GetVisible(), development);
    }
}

TEST_F(CustomerFormTest, TheTestBenchOpensTheFormAndTimesItsLoadStepByStep)
{
    // The bench calls the customer form only through these hooks, so each must be filled before
    // any is called.
    ASSERT_TRUE(bool(TfmTestWindow::Hooks.ShowCustomerEdit));
    ASSERT_TRUE(bool(TfmTestWindow::Hooks.TimedCustomerFormLoad));
    ASSERT_TRUE(bool(TfmTestWindow::Hooks.LoadCustomer));
    EXPECT_EQ(ErrorOf([] { TfmTestWindow::Hooks.LoadCustomer(40); }), QString());

    Modal->ExpectDialog<TfmCustomer>([](TfmCustomer& f) {
        EXPECT_EQ(f.GetID(), 40);
        f.reject();
    });
    TfmTestWindow::Hooks.ShowCustomerEdit(40);

    QStringList steps;
    TfmTestWindow::Hooks.TimedCustomerFormLoad(40, [&steps](const QString& step) { steps << step; });
    // The order is part of the check, since the steps are reported while the load runs.
    EXPECT_EQ(steps, (QStringList{"Show", "Load", "CopyOrvoCustomer", "SiteInformation", "GeoCode", "BpAgreement", "EngagementDate",
                                  "InitUsers"}));
    QPointer<TfmCustomer> shown;
    // The timed load hands back no form, so the one it left open is looked for among the top-level
    // windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TfmCustomer*>(w); form && form->isVisible())
            shown = form;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetAcctName(), QStringLiteral("Stored Ltd"));
    shown->close();
    // A deferred delete waits for the event loop, which does not run here, so it is delivered by
    // hand. The guarded pointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "the bench's form frees itself when closed";
}

TEST_F(CustomerFormTest, AnEngagementDateSetOnTheFormReadsBackSetAndAClearedOneReadsNull)
{
    auto f = NewForm(TUpdateKind::ukModify, 40);
    auto date = std::make_shared<TNullDateTime>();
    // False means the date is not null, so this one is set.
    date->SetDateTime(false, rtl::EncodeDate(2024, 5, 1));
    f->SetEngagementDate(date);
    INullDateTimePtr back = f->GetEngagementDate();
    ASSERT_FALSE(back->GetIsNull()) << "a set date used to read back as null and was lost at save";
    EXPECT_EQ(back->GetDateTime().Value, rtl::EncodeDate(2024, 5, 1).Value);
    // Clearing the box makes the date null whatever day the picker still shows.
    f->chkEngagementDate->setChecked(false);
    EXPECT_TRUE(f->GetEngagementDate()->GetIsNull());
}

TEST_F(CustomerFormTest, SalesIndicatorColoursAreReadAsTheStoredClassLibraryValue)
{
    Db().ExecSQL(QStringLiteral("delete from dbo.SalesIndicator"));
    // The lowest byte of the number is red and the highest is blue: 255 is 0x0000FF and gives red,
    // 16711680 is 0xFF0000 and gives blue. Reading it in the usual RGB order would swap the two.
    Db().ExecSQL(QStringLiteral("insert into dbo.SalesIndicator (id, Description, Colour, seq) values (5, 'Hot', 255, 0), "
                                "(9, 'Cold', 16711680, 1)"));
    auto f = NewForm(TUpdateKind::ukInsert);
    ASSERT_EQ(f->cboSalesIndicator->count(), 2);
    EXPECT_EQ(f->cboSalesIndicator->itemData(0, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(f->cboSalesIndicator->itemData(1, Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
}

TEST_F(CustomerFormTest, TheActionsNoControlUsesExistWithTheirCaptionsAndFollowAPermissionRefresh)
{
    // Nothing on the form leads to these actions, so they are found by object name. A security id
    // of -1 marks those that need no right.
    struct Case {
        const char* Name;
        QString Caption;
        int SecurityID;
    };
    const Case cases[] = {
        {"actAccountType", QStringLiteral("Account Type: "), -1},
        {"actAccountOwner", QStringLiteral("Account Owner: "), 187},
        {"actServicePerson", QStringLiteral("Service Person: "), -1},
        {"actAccountTech", QStringLiteral("Account Tech: "), -1},
        {"actSetAsMaster", QStringLiteral("Set as Master"), -1},
        {"actSavePartnerLogo", QStringLiteral("Save"), -1},
        {"actLoadPartnerLogo", QStringLiteral("Load"), -1},
        {"actClearPartnerLogo", QStringLiteral("Clear"), -1},
        {"secaPartnerLogo", QStringLiteral("secaPartnerLogo"), 229},
        {"secaAdjustDimensions", QStringLiteral("Adjust Dimensions(mm)?"), 253},
        {"secaShowIsServiceOfLabel", QStringLiteral("Show \"Is Service Of\" label."), 253},
        {"secaSetupComparativeBilling", QStringLiteral("secaSetupComparativeBilling"), 301},
        {"secaEditSouthAfricanBusinessPartner", QStringLiteral("secaEditSouthAfricanBusinessPartner"), 419},
        {"secaEditNamibianBusinessPartner", QStringLiteral("secaEditNamibianBusinessPartner"), 420},
    };
    Held = {2};
    auto f = NewForm(TUpdateKind::ukModify, 40);
    // Gives an empty optional when the action is missing, which differs from both true and false,
    // so the comparison fails instead of crashing.
    const auto allowed = [&f](const char* Name) {
        auto* a = f->findChild<TSecureAction*>(QLatin1String(Name));
        return a ? std::optional<bool>(a->GetAllowEnabled()) : std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* a = f->findChild<TSecureAction*>(QLatin1String(c.Name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), c.Caption);
        EXPECT_EQ(a->GetSecurityID(), c.SecurityID);
        EXPECT_EQ(allowed(c.Name), c.SecurityID == -1);
    }
    // Granting the rights and refreshing every window's permissions allows them all.
    Held = {2, 187, 229, 253, 301, 419, 420};
    // Changing Held alone leaves existing actions as they were; this call applies the permissions
    // again to the windows that are open.
    TfmBasic::CheckViewPermAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(allowed(c.Name), true);
    }
    // Rights can be taken away as well as given. Id 253 is shared by two actions, so both stay
    // allowed, and the other secured ones are refused again.
    Held = {2, 253};
    TfmBasic::CheckViewPermAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(allowed(c.Name), c.SecurityID == -1 || c.SecurityID == 253);
    }
}
