/*
 * Edits one customer, with the form itself standing in for the record: loading and saving copy the
 * fields between it and an entity. The constructor makes the actions, then the header and pages;
 * the page frames call back into the form through function members, and the form keeps pointers to
 * their controls. Rights, data mode and field values decide what is shown and enabled, and those
 * rules run again when one of them changes. Saving validates, commits the customer first and then
 * stores the data kept beside it, step by step. The CUG and traffic pages are read when first
 * opened.
 */
#include "fm_Customer.h"
#include "customers/form/fr_CustAdditionalAccNos.h"
#include "customers/form/fr_CustCharges.h"
#include "customers/form/fr_CustAccountRelationships.h"
#include "customers/form/fr_CustomerAdditional.h"
#include "customers/form/fr_CustomerBilling.h"
#include "customers/form/fr_CustomerGeneral.h"
#include "customers/form/fr_CustomerProfile.h"
#include "customers/form/un_CustomerFormControls.h"
#include "customers/form/un_CustomerFormRules.h"
#include "customers/record/un_SalesIndicators.h"
#include "billing/banking/fr_BankingDetails.h"
#include "billing/dealerbilling/fr_DealerCustomisedBilling.h"
#include "billing/paymenttypes/fm_AccountTypes.h"
#include "catalogue/countries/fm_ViewCountries.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/controls/un_ControlData.h"
#include "core/data/dm_Basic.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_DataInterface.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoLists.h"
#include "core/registry/un_Registry.h"
#include "core/registry/un_RegistryItems.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/clash/fm_ViewCustomerClash.h"
#include "customers/frames/fr_CustTraffic.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/frames/fr_SiteInformation.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/record/un_CustBillingCollections.h"
#include "parties/classification/fr_SelectCPAconsumerType.h"
#include "parties/classification/fr_SelectCustCompanyType.h"
#include "parties/companies/un_Companies.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fr_basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/dialogs/fm_ExHint.h"
#include "shell/frames/fr_SelectSVAstatus.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUuid>


using namespace customerform::controls;

// ======================================================================
// Construction

TfmCustomer::TfmCustomer(QWidget* AOwner) : TfmBasicDBEditCust(AOwner)
{
    setObjectName(QStringLiteral("fmCustomer"));
    setWindowTitle(QStringLiteral("Customer"));
    // The actions must exist before the header and pages are built, because both put them into
    // context menus of their widgets.
    BuildActions();
    BuildHeader();
    using namespace ui::layout;
    Tabs{&pcMain, "pcMain",
         Tab{&tsGeneral, "tsGeneral", "General", BuildGeneralPage()},
         Tab{&tsBilling, "tsBilling", "Billing", BuildBillingPage()},
         Tab{&tsProfile, "tsProfile", "Profile", BuildProfilePage()},
         Tab{&tsAdditional, "tsAdditional", "Additional", BuildAdditionalPage()},
         Tab{&tsAccountRelationships, "tsAccountRelationships", "Account Relationships", BuildRelationshipsPage()},
         Tab{&tsCUG, "tsCUG", "CUG",
             Label{&lblCUG, "lblCUG", "CUG will only be available once the customer data is saved."}.Setup([](QLabel& l) {
                 l.setAlignment(Qt::AlignCenter);
             })},
         Tab{&tsSVA, "tsSVA", "Site Verification Audit", Widget{&frSVAStatus, "frSVAStatus"}, Stretch()},
         Tab{&tsDealerBilling, "tsDealerBilling", "Dealer Customised Billing",
             Widget{&frDealerBilling, "frDealerBilling"}},
         Tab{&tsTraffic, "tsTraffic", "Traffic", Stretch()}}
        .AddTo(MainLayout());
    frSVAStatus->lblCaption->setText(QStringLiteral("SVA Status:"));
    pcMain->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    pmTabs = new QMenu(this);
    miShowTariffDiscounts = pmTabs->addAction(QStringLiteral("Show tariff discounts tab"));
    miShowTariffDiscounts->setCheckable(true);
    miShowCUGTab = pmTabs->addAction(QStringLiteral("Show CUG Tab"));
    miShowCUGTab->setCheckable(true);
    ui::Connect(miShowTariffDiscounts, &QAction::toggled, this, [this](bool on) { ShowTariffDiscountsTab(on); });
    ui::Connect(miShowCUGTab, &QAction::toggled, this, [this](bool on) {
        // The menu tick alone does not show the tab; without the right behind secaShowCUGTab it
        // stays hidden.
        fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsCUG), on && Allowed(secaShowCUGTab));
    });
    ui::Connect(pcMain->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Worked out just before the menu opens, because the customer's ID may have been set or
        // changed since construction.
        miShowTariffDiscounts->setEnabled(GetID() > 0 && Allowed(secaShowTariffDiscountsTab));
        pmTabs->popup(pcMain->tabBar()->mapToGlobal(p));
    });
    // Connected after the pages are in place, so the currentChanged that the tab widget emits
    // while it is being filled does not reach OnPageChanged.
    ui::Connect(pcMain, &QTabWidget::currentChanged, this, [this](int i) { OnPageChanged(i); });
    // The setting is trimmed and read as a number: " 7 " gives 7, while an empty or non-numeric
    // text gives -1, the value this form uses for "no status".
    FDefaultCustCatIDPotential = [] {
        bool ok = false;
        const int v = THelperSeams::Setting(QStringLiteral("CustCatIDPotential")).trimmed().toInt(&ok);
        return ok ? v : -1;
    }();
    cboBpTerm->addItem(QStringLiteral("12"), 12);
    cboBpTerm->addItem(QStringLiteral("24"), 24);
    // New forms start with a 24-month term until a record or the user changes it.
    SetBpTermInMonths(24);
}

TfmCustomer::~TfmCustomer() = default;

void TfmCustomer::BuildActions()
{
    // The number passed with an action is the security ID that Allowed hands to
    // fn::HasViewPermission. Many actions below have no handler and serve as a named right for the
    // rules further down. Two actions may share a number: 187 stands behind both
    // actUnlockSavedOwner and actAccountOwner, so granting it affects both.
    QObject* a = ActionList1;
    actFillWithData = NewSecureAction(a, "actFillWithData", "Fill With Data", {}, [this] { FillWithData(); });
    actCustView = NewSecureAction(a, "actCustView", "View customers", {}, 1);
    actCustInsertOrEdit = NewSecureAction(a, "actCustInsertOrEdit", "Insert or edit customers", {}, 2);
    actInsertPotentialCust = NewSecureAction(a, "actInsertPotentialCust", "Insert potential customers", {}, 104);
    actEditPotentialCust = NewSecureAction(a, "actEditPotentialCust", "Edit potential customers", {}, 105);
    actTaskFilter = NewSecureAction(a, "actTaskFilter", "Edit Task Filters", {}, 165);
    actChargeInterest = NewSecureAction(a, "actChargeInterest", "Charge interest:", {}, 173);
    // A new customer's owner can be picked as soon as an office is chosen; a saved customer's
    // owner needs this action ticked as well. Unticking it locks the button again.
    // RefreshStaffLists receives the same flag, so the lock survives a refill of the staff lists.
    actUnlockSavedOwner = NewSecureAction(a, "actUnlockSavedOwner", "&Unlock Saved Owner", {}, 187, [this] {
        FUnlockedOwner = actUnlockSavedOwner->isChecked();
        btnOwner->setEnabled((DataModule()->GetDataMode() == TUpdateKind::ukInsert || FUnlockedOwner) && GetOfficeID() != -1);
    });
    secaStockAcctAddOrChange = NewSecureAction(a, "secaStockAcctAddOrChange", "Stock accounts", {}, 205);
    secaChangeFreqServiceCalls = NewSecureAction(a, "secaChangeFreqServiceCalls", "Call frequency", {}, 239);
    secChangeBusinessProfile = NewSecureAction(a, "secChangeBusinessProfile", "Business profile", {}, 246);
    secaChangeOfficeOrCompany = NewSecureAction(a, "secaChangeOfficeOrCompany", "Customer, change office or company", {}, 251);
    secaEditDebitOrderSettlementDiscount =
        NewSecureAction(a, "secaEditDebitOrderSettlementDiscount", "Debit Order Settlement Discount: ", {}, 268);
    secaEditDebitOrderSettlementDiscountMax3Percent = NewSecureAction(
        a, "secaEditDebitOrderSettlementDiscountMax3Percent", "Edit Debit Order Settlement Discount max 3%", {}, 269);
    secaUnlockCharges = NewSecureAction(a, "secaUnlockCharges", "Unlock Charges", {}, 276, [this] { frCharges->UnlockCharges(); });
    secaShowTariffDiscountsTab = NewSecureAction(a, "secaShowTariffDiscountsTab", "Show tariff discounts tab", {}, 288);
    // The same rule for the CSM as for the owner above: free while inserting, unlocked by the tick
    // for a saved customer, and in both cases dependent on a chosen office.
    secaUnlockSavedCustomerService = NewSecureAction(a, "secaUnlockSavedCustomerService", "&Unlock Saved CSM", {}, 293, [this] {
        FUnlockedCSM = secaUnlockSavedCustomerService->isChecked();
        cboCSM->setEnabled((DataModule()->GetDataMode() == TUpdateKind::ukInsert || FUnlockedCSM) && GetOfficeID() != -1);
    });
    secaSVAVisible = NewSecureAction(a, "secaSVAVisible", "Stock Verification Audit: Show on customer form", {}, 332);
    secaSVAAllowChange = NewSecureAction(a, "secaSVAAllowChange", "Stock Verification Audit: Edit on customer form", {}, 333);
    secaCPAVisible = NewSecureAction(a, "secaCPAVisible", "Consumer type", {}, 352);
    secaViewDealerCustomisedBillingTab =
        NewSecureAction(a, "secaViewDealerCustomisedBillingTab", "View Dealer Customised Billing Tab", {}, 393);
    secaUnlockAcctNo = NewSecureAction(a, "secaUnlockAcctNo", "Unlock Acct No", {}, 400, [this] {
        edtAccountNo->setReadOnly(!secaUnlockAcctNo->isChecked());
    });
    secaViewTrafficTab = NewSecureAction(a, "secaViewTrafficTab", "View Traffic Tab", {}, 417);
    secaEditTrafficTab = NewSecureAction(a, "secaEditTrafficTab", "Edit Traffic Tab", {}, 418);
    secaShowCUGTab = NewSecureAction(a, "secaShowCUGTab", "Show CUG Tab", {}, 438);
    secaBpAgreementDatesView = NewSecureAction(a, "secaBpAgreementDatesView", "View BP Agreement Dates", {}, 446);
    secaBpAgreementDatesEdit = NewSecureAction(a, "secaBpAgreementDatesEdit", "Edit BP Agreement Dates", {}, 447);
    secaBpAgreementDatesDelete = NewSecureAction(a, "secaBpAgreementDatesDelete", "Delete BP Agreement Dates", {}, 449);
    secaAlertNonBrmChange = NewSecureAction(a, "secaAlertNonBrmChange", "Notify: Non-BRM changes?", {}, 452);
    secaEditBpBankDetails = NewSecureAction(a, "secaEditBpBankDetails", "Business Partner, Banking Details, Edit", {}, 456);
    secaCheckOrUncheckBP = NewSecureAction(a, "secaCheckOrUncheckBP", "Customer, Business Partner, Check or Uncheck", {}, 457);
    secaEditRegNos = NewSecureAction(a, "secaEditRegNos", "Registration numbers", {}, 458);
    secaAllowEditEngagementDate = NewSecureAction(a, "secaAllowEditEngagementDate", "Engagement date", {}, 480);
    secaAllowChangeManualVetting = NewSecureAction(a, "secaAllowChangeManualVetting", "Allow Change Manual Vetting", {}, 485);
    secaAllowChangeSalesIndicator =
        NewSecureAction(a, "secaAllowChangeSalesIndicator", "Customer, allow change Sales Indicator", {}, 495);
    actSelectOwner = NewSecureAction(a, "actSelectOwner", "...", {}, [this] { PickOwner(); });
    // Shared by the street and postal country actions; the flag says which address receives the
    // choice. The actions below capture it by value, because this local is gone by the time they
    // run.
    const auto pickCountry = [this](bool Postal) {
        std::unique_ptr<TfmViewCountries> picker(TfmBasic::Create<TfmViewCountries>());
        // Leaving the picker without OK keeps the country as it was.
        if (picker->ShowModal() != ui::ModalResult::mrOk)
            return;
        if (Postal)
            SetCountryID(picker->GetSelectedID());
        else
            SetStreetCountryID(picker->GetSelectedID());
    };
    actViewCountry = NewSecureAction(a, "actViewCountry", "Cou&ntry: ", {}, 2, [pickCountry] { pickCountry(false); });
    actViewCountryPostal = NewSecureAction(a, "actViewCountryPostal", "Cou&ntry: ", {}, 2, [pickCountry] { pickCountry(true); });
    actViewAccountType = NewSecureAction(a, "actViewAccountType", "...", {}, 2, [] {
        std::unique_ptr<TfmViewAccountTypes> list(TfmBasic::Create<TfmViewAccountTypes>());
        list->ShowModal();
    });
    // Opens the address that LoadGeoCode last stored in FMapAddress, not one built from the text
    // now in the combo.
    actGoogleMaps = NewSecureAction(a, "actGoogleMaps", "Google Maps", "Open location in Google Maps", [this] {
        TShellOpen::OpenURL(FMapAddress);
    });
    actCopyGeo = NewSecureAction(a, "actCopyGeo", "Copy", {}, [this] { QApplication::clipboard()->setText(cboGeoCode->currentText()); });
    actCopyAllGeo = NewSecureAction(a, "actCopyAllGeo", "Copy All", {}, [this] {
        QStringList lines;
        for (int i = 0; i < cboGeoCode->count(); ++i)
            lines << cboGeoCode->itemText(i);
        // Puts one geocode on each line, with Windows line ends, so the clipboard text pastes as
        // separate lines.
        QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    });
    actEditCharge = NewSecureAction(a, "actEditCharge", "Edit", {}, [this] { EditCharge(tvCharges->currentItem()); });
    actInsertAdditionalAccNos =
        NewSecureAction(a, "actInsertAdditionalAccNos", "&Add", "Add additional a/c no", [this] { EditAdditionalAccNo(true); });
    actEditAdditionalAccNos =
        NewSecureAction(a, "actEditAdditionalAccNos", "&Edit", "Edit highlighted a/c no", [this] { EditAdditionalAccNo(false); });
    actDeleteAdditionalAccNos = NewSecureAction(a, "actDeleteAdditionalAccNos", "&Delete", {}, [this] { DeleteAdditionalAccNo(); });
    secaEditIndustry = NewSecureAction(a, "secaEditIndustry", "...", {}, [this] { EditIndustry(); });
    actBVProfileHint = NewSecureAction(a, "actBVProfileHint", "BV profile", {}, [this] { ShowBVProfileHint(); });
    actAddRelationship = NewSecureAction(a, "actAddRelationship", "&Add", {}, [this] { AddAccountRelationships(); });
    actRemoveRelationship = NewSecureAction(a, "actRemoveRelationship", "&Remove", {}, [this] { RemoveAccountRelationship(); });
    actAccountType = NewSecureAction(a, "actAccountType", "Account Type: ");
    actAccountOwner = NewSecureAction(a, "actAccountOwner", "Account Owner: ", {}, 187);
    actServicePerson = NewSecureAction(a, "actServicePerson", "Service Person: ");
    actAccountTech = NewSecureAction(a, "actAccountTech", "Account Tech: ");
    actSetAsMaster = NewSecureAction(a, "actSetAsMaster", "Set as Master");
    actSavePartnerLogo = NewSecureAction(a, "actSavePartnerLogo", "Save");
    actLoadPartnerLogo = NewSecureAction(a, "actLoadPartnerLogo", "Load");
    actClearPartnerLogo = NewSecureAction(a, "actClearPartnerLogo", "Clear");
    // Actions whose caption was never set show their name.
    secaPartnerLogo = NewSecureAction(a, "secaPartnerLogo", "secaPartnerLogo", {}, 229);
    secaAdjustDimensions = NewSecureAction(a, "secaAdjustDimensions", "Adjust Dimensions(mm)?", {}, 253);
    secaShowIsServiceOfLabel = NewSecureAction(a, "secaShowIsServiceOfLabel", "Show \"Is Service Of\" label.", {}, 253);
    secaSetupComparativeBilling = NewSecureAction(a, "secaSetupComparativeBilling", "secaSetupComparativeBilling", {}, 301);
    secaEditSouthAfricanBusinessPartner =
        NewSecureAction(a, "secaEditSouthAfricanBusinessPartner", "secaEditSouthAfricanBusinessPartner", {}, 419);
    secaEditNamibianBusinessPartner =
        NewSecureAction(a, "secaEditNamibianBusinessPartner", "secaEditNamibianBusinessPartner", {}, 420);
    // Loading the site information for -1 takes that frame off the customer shown before, since it
    // keeps its own data beside the record.
    actInsert->OnExecute = [this](TSecureAction&) { frSiteInformation->Load(-1); };
    actUndo->OnExecute = [this](TSecureAction&) { Undo(); };
    // Save goes through actSaveExecute rather than straight to Save(), so the checks run before
    // anything is written.
    actSave->OnExecute = [this](TSecureAction&) { actSaveExecute(); };
}

void TfmCustomer::BuildHeader()
{
    using namespace ui::layout;
    // The base strip shows the name read-only; on this form it is the field where the name is
    // entered.
    edtAccountName->setReadOnly(false);
    edtAccountName->setMaxLength(100);
    // Two labels of this row share FScratchLabel, so the pointer cannot be used to reach both of
    // them afterwards.
    Row{Label{&FScratchLabel, "lblTradingAs", "Trading as:"}, Edit{&edtTradingAs, "edtTradingAs"}.MaxLength(50),
        Label{&lblRegNo, "lblRegNo", "Registration No:"}, Edit{&edtRegNo, "edtRegNo"},
        Label{&lblVATRegNo, "lblVATRegNo", "VAT Registration No:"}, Edit{&edtVATRegNo, "edtVATRegNo"}.MaxLength(50),
        Label{&FScratchLabel, "lblReference", "Reference:"}, Edit{&edtReference, "edtReference"}}
        .Margins(4)
        .AddTo(MainLayout(), 1);
    ui::Connect(edtAccountName, &QLineEdit::editingFinished, this, [this] { CheckAccountNameClash(); });
    secaUnlockAcctNo->setCheckable(true);
    // The strip, its label and the field carry the same unlock action, so a right click on each of
    // them offers it. With this policy the edit field shows its own actions in place of the
    // standard edit menu.
    for (QWidget* w : {pnlTop, static_cast<QWidget*>(lblAcctNo), static_cast<QWidget*>(edtAccountNo)}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(secaUnlockAcctNo);
    }
}

QWidget* TfmCustomer::BuildGeneralPage()
{
    frGeneral = TfrBasic::Create<TfrCustomerGeneral>();
    // The frame does not know the form; its buttons call these functions. The clearing ones set
    // the ID to -1, the value the form uses for "nothing chosen", and the others run the form's
    // action so that button and action share one handler.
    auto& c = frGeneral->Commands;
    c.ClearCompanyType = [this] { SetCompanyTypeId(-1); };
    c.GoogleMaps = [this] { actGoogleMaps->Execute(); };
    c.SelectOwner = [this] { actSelectOwner->Execute(); };
    c.ClearDebtCollector = [this] { SetUDebtCollectorID(-1); };
    c.ClearBRM = [this] { SetBRMcontactID(-1); };
    c.ClearSalesAdmin = [this] { SetSalesAdminContactID(-1); };
    c.ViewStreetCountry = [this] { actViewCountry->Execute(); };
    // The reverse of CopyStreetToPostal on the billing page. The country is copied by ID through
    // its setter rather than as text, so the ID and the shown name stay together.
    c.CopyPostalToStreet = [this] {
        SetStreetAddress(GetAddress());
        edtStreetCity->setText(edtCity->text());
        edtStreetZip->setText(edtZip->text());
        SetStreetCountryID(GetCountryID());
    };
    // The form's rules name these controls directly. The pointers are set before the signals below
    // are connected, since the handlers use them.
    cboMasterStatus = frGeneral->cboMasterStatus;
    chkManualVetting = frGeneral->chkManualVetting;
    edtMasterTelNo = frGeneral->edtMasterTelNo;
    btnMasterTelNo = frGeneral->btnMasterTelNo;
    btnClearMasterTelNo = frGeneral->btnClearMasterTelNo;
    edtURL = frGeneral->edtURL;
    gbxBpAgreement = frGeneral->gbxBpAgreement;
    dtpBpSigned = frGeneral->dtpBpSigned;
    dtpBpRenewal = frGeneral->dtpBpRenewal;
    dtpBpCutOff = frGeneral->dtpBpCutOff;
    cboBpTerm = frGeneral->cboBpTerm;
    cboBpTermBlank = frGeneral->cboBpTermBlank;
    chkBpExists = frGeneral->chkBpExists;
    lblBpDaysCounter = frGeneral->lblBpDaysCounter;
    lblBpWillBeCleared = frGeneral->lblBpWillBeCleared;
    chkNotifyNonBrm = frGeneral->chkNotifyNonBrm;
    cboCompany = frGeneral->cboCompany;
    lblCompany = frGeneral->lblCompany;
    cboOffice = frGeneral->cboOffice;
    lblOffice = frGeneral->lblOffice;
    frCompanyType = frGeneral->frCompanyType;
    frConsumerType = frGeneral->frConsumerType;
    cboGeoCode = frGeneral->cboGeoCode;
    btnMaps = frGeneral->btnMaps;
    edtOwner = frGeneral->edtOwner;
    btnOwner = frGeneral->btnOwner;
    lblOwner = frGeneral->lblOwner;
    gbxSales = frGeneral->gbxSales;
    cboCSM = frGeneral->cboCSM;
    cboDebtCollector = frGeneral->cboDebtCollector;
    btnClearDebtCollector = frGeneral->btnClearDebtCollector;
    cboOperations = frGeneral->cboOperations;
    cboBRM = frGeneral->cboBRM;
    cboSalesAdmin = frGeneral->cboSalesAdmin;
    lblEngagementDate = frGeneral->lblEngagementDate;
    dtpEngagementDate = frGeneral->dtpEngagementDate;
    chkEngagementDate = frGeneral->chkEngagementDate;
    lblEngagementNotApplicable = frGeneral->lblEngagementNotApplicable;
    edtStreetCountry = frGeneral->edtStreetCountry;
    edtStreetAddress1 = frGeneral->edtStreetAddress1;
    edtStreetAddress2 = frGeneral->edtStreetAddress2;
    edtStreetAddress3 = frGeneral->edtStreetAddress3;
    edtStreetCity = frGeneral->edtStreetCity;
    edtStreetZip = frGeneral->edtStreetZip;
    memNote = frGeneral->memNote;
    // The activated signal comes from a user's choice, not from code that sets the index. Loading
    // a record therefore does not untick charges or reload the billing data, as a choice by hand
    // does.
    ui::Connect(cboMasterStatus, &QComboBox::activated, this, [this] { MasterStatusChosenByHand(); });
    ui::Connect(cboCompany, &QComboBox::activated, this, [this] { CompanyChangedByUser(); });
    ui::Connect(cboOffice, &QComboBox::activated, this, [this] { RefreshStaffLists(); });
    // Like activated, clicked is not emitted when code sets the tick, so filling the form from a
    // record does not pass through here.
    ui::Connect(chkBpExists, &QCheckBox::clicked, this, [this](bool on) { SetBpExists(on, false); });
    // These signals also fire when code sets a date or the term, so the cut-off date follows a
    // loaded agreement as well as the user's input.
    for (QDateEdit* d : {dtpBpSigned, dtpBpRenewal})
        ui::Connect(d, &QDateEdit::dateChanged, this, [this] { RecalcCutOffDate(); });
    ui::Connect(cboBpTerm, &QComboBox::currentIndexChanged, this, [this] { RecalcCutOffDate(); });
    ui::Connect(cboGeoCode, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Maps needs a text, Copy needs a current entry and Copy All needs at least one entry,
        // hence the three different tests.
        actGoogleMaps->SetEnabled(!t.isEmpty());
        btnMaps->setEnabled(!t.isEmpty());
        actCopyGeo->SetEnabled(cboGeoCode->currentIndex() >= 0);
        actCopyAllGeo->SetEnabled(cboGeoCode->count() > 0);
    });
    cboGeoCode->setContextMenuPolicy(Qt::ActionsContextMenu);
    cboGeoCode->addActions({actCopyGeo, actCopyAllGeo});
    // The saved owner and CSM are unlocked from their own popups.
    actUnlockSavedOwner->setCheckable(true);
    secaUnlockSavedCustomerService->setCheckable(true);
    for (QWidget* w : {static_cast<QWidget*>(lblOwner), static_cast<QWidget*>(edtOwner), static_cast<QWidget*>(btnOwner)}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(actUnlockSavedOwner);
    }
    cboCSM->setContextMenuPolicy(Qt::ActionsContextMenu);
    cboCSM->addAction(secaUnlockSavedCustomerService);
    return frGeneral;
}

QWidget* TfmCustomer::BuildBillingPage()
{
    frBilling = TfrBasic::Create<TfrCustomerBilling>();
    auto& c = frBilling->Commands;
    c.ViewPostalCountry = [this] { actViewCountryPostal->Execute(); };
    // The street fields live on the general page, yet this function can name them because it runs
    // on a click, long after both pages are built.
    c.CopyStreetToPostal = [this] {
        SetAddress(GetStreetAddress());
        edtCity->setText(edtStreetCity->text());
        edtZip->setText(edtStreetZip->text());
        SetCountryID(GetStreetCountryID());
    };
    c.ViewAccountTypes = [this] { actViewAccountType->Execute(); };
    // Billing is handed over as a function, so the frame asks for the collections at the moment it
    // needs them instead of keeping a pointer that may have gone out of date. The charges frame
    // and the additional account numbers are served in the same way.
    frBilling->Billing = [this] { return Billing(); };
    edtAddress1 = frBilling->edtAddress1;
    edtAddress2 = frBilling->edtAddress2;
    edtAddress3 = frBilling->edtAddress3;
    edtCity = frBilling->edtCity;
    edtZip = frBilling->edtZip;
    edtCountry = frBilling->edtCountry;
    cboPaymentType = frBilling->cboPaymentType;
    cboChargeInterest = frBilling->cboChargeInterest;
    chkVatExempt = frBilling->chkVatExempt;
    gbxDebitOrder = frBilling->gbxDebitOrder;
    lblDiscount = frBilling->lblDiscount;
    edtDiscount = frBilling->edtDiscount;
    cboDebitOrderDate = frBilling->cboDebitOrderDate;
    // The banking frame is kept under a more general type; ValidateForm and ApplyEditPermissions
    // cast it back to TfrBankingDetails, so nothing else may be assigned here.
    pnlBanking = frBilling->frBanking;
    pcBilling = frBilling->pcBilling;
    tsCharges = frBilling->tsCharges;
    tsPrepaid = frBilling->tsPrepaid;
    frCharges = frBilling->frCharges;
    lbPrepaidServices = frBilling->lbPrepaidServices;
    lvPrepayments = frBilling->lvPrepayments;
    frCharges->Billing = [this] { return Billing(); };
    lblChargesNotice = frCharges->lblChargesNotice;
    chkHideUnusedServices = frCharges->chkHideUnusedServices;
    chkHideUncheckedCharges = frCharges->chkHideUncheckedCharges;
    tvCharges = frCharges->tvCharges;
    tvCharges->setContextMenuPolicy(Qt::ActionsContextMenu);
    tvCharges->addActions({actEditCharge, secaUnlockCharges});
    ui::Connect(tvCharges, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { EditCharge(item); });
    // The tree's Enter key is handled in eventFilter, which runs the same action as the double
    // click above.
    tvCharges->installEventFilter(this);
    // The settlement discount is editable for payment type 2, so a change of type must re-evaluate
    // the dependent controls.
    ui::Connect(cboPaymentType, &QComboBox::currentIndexChanged, this, [this] { UpdateDependentControls(); });
    return frBilling;
}

QWidget* TfmCustomer::BuildProfilePage()
{
    frProfile = TfrBasic::Create<TfrCustomerProfile>();
    // Passed as a function because the ID is not known while the page is being built and changes
    // when another customer is loaded.
    frProfile->CustID = [this] { return GetID(); };
    frProfile->OnEditIndustry = [this] { secaEditIndustry->Execute(); };
    frProfile->OnClearSalesIndicator = [this] { SetSalesIndicatorId(-1); };
    edtIndustry = frProfile->edtIndustry;
    edtSubIndustry = frProfile->edtSubIndustry;
    cboPrimSeg = frProfile->cboPrimSeg;
    cboPropType = frProfile->cboPropType;
    speYearsAtProp = frProfile->speYearsAtProp;
    edtSofsRef = frProfile->edtSofsRef;
    cboBusiness = frProfile->cboBusiness;
    cboVolume = frProfile->cboVolume;
    speCallFreq = frProfile->speCallFreq;
    chkCallFreqOverride = frProfile->chkCallFreqOverride;
    cboStrategy = frProfile->cboStrategy;
    cboSalesIndicator = frProfile->cboSalesIndicator;
    btnClearSalesIndicator = frProfile->btnClearSalesIndicator;
    lvPbxModels = frProfile->lvPbxModels;
    speExtensions = frProfile->speExtensions;
    lvPbxTechs = frProfile->lvPbxTechs;
    imgBVInfo = frProfile->imgBVInfo;
    frSiteInformation = frProfile->frSiteInformation;
    // The business and volume profiles explain themselves on hover (the form's hint).
    for (QWidget* w : {static_cast<QWidget*>(cboBusiness), static_cast<QWidget*>(cboVolume), static_cast<QWidget*>(imgBVInfo)})
        w->installEventFilter(this);
    return frProfile;
}

QWidget* TfmCustomer::BuildAdditionalPage()
{
    frAdditional = TfrBasic::Create<TfrCustomerAdditional>();
    // Translates the frame's two kinds of right into this form's actions: StockAccounts asks
    // secaStockAcctAddOrChange, the other kind asks secaCheckOrUncheckBP.
    frAdditional->CustTypeAllowed = [this](customerform::TCustTypeRight Right) {
        return Allowed(Right == customerform::TCustTypeRight::StockAccounts ? secaStockAcctAddOrChange : secaCheckOrUncheckBP);
    };
    frAdditional->OnCustTypeChanged = [this](QTreeWidgetItem* Item) { CustTypeItemChanged(Item); };
    pcAdditional = frAdditional->pcAdditional;
    tsStatus = frAdditional->tsStatus;
    tsAccountType = frAdditional->tsAccountType;
    tsTaskFilter = frAdditional->tsTaskFilter;
    tsAcNumbers = frAdditional->tsAcNumbers;
    lvStatus = frAdditional->lvStatus;
    tvAccountTypes = frAdditional->tvAccountTypes;
    clbTaskFilter = frAdditional->clbTaskFilter;
    frAdditionalAccNos = frAdditional->frAdditionalAccNos;
    frAdditionalAccNos->Billing = [this] { return Billing(); };
    lvAdditionalAccNos = frAdditionalAccNos->lvAdditionalAccNos;
    lvAdditionalAccNos->setContextMenuPolicy(Qt::ActionsContextMenu);
    lvAdditionalAccNos->addActions({actEditAdditionalAccNos, actInsertAdditionalAccNos, actDeleteAdditionalAccNos});
    // Double click, Enter and the context menu end in the same action, so a change to its handler
    // covers the three ways in.
    ui::Connect(lvAdditionalAccNos, &QTreeWidget::itemDoubleClicked, this, [this] { TfrBasic::ExecuteAction(actEditAdditionalAccNos); });
    lvAdditionalAccNos->installEventFilter(this);
    return frAdditional;
}

QWidget* TfmCustomer::BuildRelationshipsPage()
{
    frRelationships = TfrBasic::Create<TfrCustAccountRelationships>();
    lvPaidBy = frRelationships->lvPaidBy;
    lvPaysFor = frRelationships->lvPaysFor;
    lvPaysFor->setContextMenuPolicy(Qt::ActionsContextMenu);
    lvPaysFor->addActions({actAddRelationship, actRemoveRelationship});
    return frRelationships;
}

void TfmCustomer::InitControls()
{
    TfmBasicDBEditCust::InitControls();
    {
        // Clearing and filling the list would otherwise send signals for a half-filled list. The
        // block ends with this inner scope.
        const QSignalBlocker block(lbPrepaidServices);
        lbPrepaidServices->clear();
        TOrvoIDStringList services;
        TOrvoServices().GetServices(false, services, true, -1);
        for (int i = 0; i < services.Count(); ++i) {
            auto* line = new QListWidgetItem(services.GetDescriptionValue(i), lbPrepaidServices);
            // The service ID travels with the line, because the description is display text and
            // need not be unique.
            line->setData(OrvoIDRole, services.GetObjectID(i));
        }
    }
    frGeneral->FillCompanyList(-1);
    FillCombo(cboPaymentType, RegistryEntries(&TOrvoRegistry::getCustomerAccountTypes));
    FillCombo(cboChargeInterest, RegistryEntries(&TOrvoRegistry::getChargeInterestTypes));
    FillCombo(cboMasterStatus, RegistryEntries(&TOrvoRegistry::getCustomerCategoryStatuses));
    FillCombo(cboBusiness, RegistryEntries(&TOrvoRegistry::getCustomerProfileBusinesses));
    FillCombo(cboVolume, RegistryEntries(&TOrvoRegistry::getCustomerProfileVolumes));
    FillCombo(cboStrategy, RegistryEntries(&TOrvoRegistry::getCustomerStrategyTypes));
    QList<QPair<int, QString>> indicators;
    for (const TSalesIndicator& s : GetSalesIndicatorList())
        indicators.append({s.id, s.Description});
    FillCombo(cboSalesIndicator, indicators);
    // Colours are assigned by position: combo row i gets the colour of list entry i. The combo
    // must therefore keep the order and number of entries that were passed to FillCombo; sorting
    // it or adding a blank row would shift the colours.
    for (int i = 0; i < cboSalesIndicator->count(); ++i)
        cboSalesIndicator->setItemData(i, GetSalesIndicatorList().at(i).Colour, Qt::BackgroundRole);
}

void TfmCustomer::AfterConstruction()
{
    TfmBasicDBEditCust::AfterConstruction();
#ifndef NDEBUG
    constexpr bool developmentBuild = true;
#else
    constexpr bool developmentBuild = false;
#endif
    // The DevelopmentToolsAllowed hook decides if it is set. Without it, a debug build or a
    // running debugger turns the tools on, so a release build started normally does not show "Fill
    // With Data".
    const bool devTools = DevelopmentToolsAllowed ? DevelopmentToolsAllowed() : (developmentBuild || RunningUnderDebugger());
    actFillWithData->SetVisible(devTools);
    // The tool bar pointer is tested because the form may have been set up without one.
    if (tbMain && devTools)
        tbMain->addAction(actFillWithData);
    pcMain->setCurrentWidget(tsGeneral);
    // No geocode is known yet; LoadGeoCode and the combo's text signal enable these once there is
    // one.
    actGoogleMaps->SetEnabled(false);
    btnMaps->setEnabled(false);
    actCopyGeo->SetEnabled(false);
    actCopyAllGeo->SetEnabled(false);
    FAllowEdit = true;
    // The same default that CompanyChangedByUser gives a new customer for companies other than 81.
    SetCPAConsumerTypeID(2);
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsCUG), GetID() > 0 && Allowed(secaShowCUGTab));
    UpdateDependentControls();
}

TfmBasicDBEditDef TfmCustomer::GetDefinition() const
{
    // Tells the base which data interface to create and which kind of entity it edits. The factory
    // returns a new TOrvoCustomers with each call, and the caller owns it.
    return {[] { return std::unique_ptr<TDataInterface>(new TOrvoCustomers()); }, IOrvoCustomer::IID};
}

bool TfmCustomer::Allowed(const TSecureAction* Action) const
{
    // A missing action counts as a missing right, so the rules fail closed.
    return Action && fn::HasViewPermission(Action->GetSecurityID());
}

// ======================================================================
// Persistent object

void TfmCustomer::SetID(int Value)
{
    TfmBasicDBEditCust::SetID(Value);
    // The edited record is itself the customer, so its ID must also become the customer ID.
    // Otherwise the header and the site information, which ask GetCustomerID, would go on with the
    // previous one.
    SetCustomerID(Value);
    // A saved customer opens with both charge filters on, which hides what is not in use. A new
    // one opens with them off, since there the user still has to find the charges to tick.
    chkHideUnusedServices->setChecked(Value > 0);
    chkHideUncheckedCharges->setChecked(Value > 0);
    frDealerBilling->SetCustID(Value);
    // Several rights rules depend on whether the customer is saved, so they are applied again as
    // soon as the ID changes.
    CheckViewPerm();
    if (Value >= 0)
        PopultateDebitOrderDateCombo();
}

void TfmCustomer::SetCustomerID(int Value)
{
    TfmBasicDBEditCust::SetCustomerID(Value);
}

void TfmCustomer::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEditCust::Copy_(Source);
    // A source that is not a customer gets the base copy alone. CopyOrvoCustomer takes its source
    // as non-const, hence the cast.
    if (auto* customer = dynamic_cast<const IOrvoCustomer*>(&Source)) {
        CopyOrvoCustomer(const_cast<IOrvoCustomer&>(*customer), *this);
        // The tree and the account number list display the billing collections, which the copy has
        // just replaced; without a rebuild they would go on showing the old entries.
        BuildChargesTree();
        RebuildAdditionalAccNos();
    }
}

void TfmCustomer::Load(int ID)
{
    TfmBasicDBEditCust::Load(ID);
    frSiteInformation->Load(GetCustomerID());
    // Remembers the indicator as loaded. CustTypeItemChanged puts it back when an account type is
    // changed and the indicator no longer comes from the owner.
    FOriginalSalesIndicatorId = GetSalesIndicatorId();
    FOriginalSalesIndicatorFromOwner = FSalesIndicatorFromOwner;
    LoadGeoCode();
    UpdateDependentControls();
    // Records whether the agreement existed at load, before the user can touch the box;
    // SetBpExists passes it on so the frame can tell a removed agreement from one that was not
    // there.
    FOriginalHasBpAgreementDate = GetHasBpAgreement();
}

void TfmCustomer::DoDataModeAction()
{
    TfmBasicDBEditCust::DoDataModeAction();
    const bool inserting = DataModule()->GetDataMode() == TUpdateKind::ukInsert;
    if (inserting) {
        // A user who may insert potential customers but not ordinary ones gets the configured
        // potential status, with the combo locked on it. Other users start without a status and
        // have to choose one before ValidateForm lets them save.
        const bool potentialOnly = !Allowed(actCustInsertOrEdit) && Allowed(actInsertPotentialCust);
        SetMasterStatusID(potentialOnly ? FDefaultCustCatIDPotential : -1);
        cboMasterStatus->setEnabled(!potentialOnly);
    } else {
        // The combo is locked in one case: the user lacks the general edit right but holds the one
        // for potential customers. Without the lock such a user could move the customer to another
        // status.
        cboMasterStatus->setEnabled(Allowed(actCustInsertOrEdit) || !Allowed(actEditPotentialCust));
    }
    // The clash check compares with this name, so leaving the name as it was does not start a
    // search.
    FInitAcctName = GetAcctName();
    LoadPbxLists();
    FAcctChanged = false;
    // The answer to the cascade question belongs to the owner picked in this session of the form;
    // it must not carry over to the next record or survive an undo.
    FCascadeAccountOwnerChanges = false;
    // A customer that is not saved has no ID to look relationships up by.
    if (GetID() > 0) {
        TOrvoCustAccountRelationshipList paidBy;
        CustomerInterface().GetSlaveAccountRelationships(GetID(), paidBy);
        frRelationships->ShowPaidBy(paidBy);
    }
    // Comes last because the save rule depends on the master status set above.
    ApplyEditPermissions();
}

void TfmCustomer::showEvent(QShowEvent* event)
{
    TfmBasicDBEditCust::showEvent(event);
    // The base hides the strip when account number and name are both empty, as for a new customer.
    // Here the name is typed into that strip, so it is brought back.
    ShowCustomerHeader();
}

void TfmCustomer::MasterStatusChosenByHand()
{
    // For a new customer, status 9 starts with no charge ticked. BuildChargesTree passes the same
    // condition when it loads the tree, so the two must be changed together.
    if (GetMasterStatusID() == 9 && GetID() <= 0)
        frCharges->UntickAll();
    lblChargesNotice->setVisible(GetCompanyID() == -1 || GetMasterStatusID() == -1);
    // Whether saving is allowed depends on the chosen status, so a user limited to potential
    // customers may gain or lose the Save button here.
    ApplyEditPermissions();
}

// ---- company, office and staff

void TfmCustomer::CompanyChangedByUser()
{
    const int company = GetCompanyID();
    SetCompanyID(company);
    RefreshStaffLists();
    // Charges depend on company and status, so they are read again for the new company and the
    // tree is rebuilt from them. Without billing collections or without a company there is nothing
    // to read.
    if (TCustBillingCollections* billing = Billing(); billing && company != -1) {
        billing->Load(*TdmBasic::SessionConnection(), GetID(), company, GetMasterStatusID());
        BuildChargesTree();
    }
    // For a saved customer the consumer type and debit order day are left as they are; a new
    // customer takes the defaults of the chosen company.
    if (GetID() <= 0) {
        SetCPAConsumerTypeID(company == 81 ? 1 : 2);
        // The day must be read before the combo is refilled, because the refill replaces its
        // entries. If 25 was chosen, 25 is looked up again among the new days. If nothing was
        // chosen, the first day is taken, or no entry when the list is empty.
        const int day = GetDebitOrderDayOfMonth();
        PopultateDebitOrderDateCombo();
        if (day == -1)
            cboDebitOrderDate->setCurrentIndex(cboDebitOrderDate->count() > 0 ? 0 : -1);
        else
            SetComboID(cboDebitOrderDate, day);
    }
}

void TfmCustomer::RefreshStaffLists()
{
    // IsCreated is tested first, so the data mode is not asked for while the form is still being
    // set up.
    const bool inserting = IsCreated() && DataModule()->GetDataMode() == TUpdateKind::ukInsert;
    frGeneral->RefreshStaffLists(FUOwnerID, GetID(), inserting || FUnlockedOwner, inserting || FUnlockedCSM);
}

void TfmCustomer::PickOwner()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    // Cancelling, or choosing the owner already set, ends here without the cascade question and
    // without touching the sales indicator.
    if (picker->ShowModal() != ui::ModalResult::mrOk || picker->GetSelectedID() == FUOwnerID)
        return;
    SetUOwnerID(picker->GetSelectedID());
    edtOwner->setText(picker->GetSelectedText());
    // The answer is merely remembered. The cascade itself runs in Save after the customer is
    // committed, so cancelling the form cascades nothing.
    FCascadeAccountOwnerChanges = ui::MessageDlg(QStringLiteral("Cascade Owner changes (downwards only)?"), ui::MsgDlgType::mtConfirmation,
                                                 {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo})
        == ui::ModalResult::mrYes;
    // The picked owner is loaded as a contact, and the customer that contact belongs to supplies
    // the sales indicator.
    auto owner = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
    owner->Load(FUOwnerID);
    auto ownerCustomer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    ownerCustomer->Load(owner->GetCustID());
    // With a flagged account type the indicator is just marked as coming from the owner. Otherwise
    // ID and colour are copied from the owner's customer, and that only if the ID differs; an
    // equal one leaves the mark unchanged.
    if (IsOwnerTypeFlagged()) {
        SetSalesIndicatorFromOwner(true);
    } else if (ownerCustomer->GetSalesIndicatorId() != GetSalesIndicatorId()) {
        SetSalesIndicatorId(ownerCustomer->GetSalesIndicatorId());
        SetSalesIndicatorColour(ownerCustomer->GetSalesIndicatorColour());
        SetSalesIndicatorFromOwner(true);
    }
    UpdateDependentControls();
}

// ---- account-type tree

void TfmCustomer::CustTypeItemChanged(QTreeWidgetItem* Item)
{
    const int id = Item->data(0, OrvoIDRole).toInt();
    const bool ticked = Item->checkState(0) == Qt::Checked;
    // Changing a type can end the link to the owner's indicator: a flagged type drops the mark if
    // it was set. With no flagged type and no mark, the indicator goes back to the one the record
    // was loaded with.
    if (IsOwnerTypeFlagged()) {
        if (FSalesIndicatorFromOwner)
            SetSalesIndicatorFromOwner(false);
    } else if (!FSalesIndicatorFromOwner) {
        SetSalesIndicatorId(FOriginalSalesIndicatorId);
    }
    // Type 2 brings type 5 with it. This works one way: unticking 2 leaves 5 as it is, and an
    // already ticked 5 is not set again.
    if (id == 2 && ticked)
        if (QTreeWidgetItem* stock = frAdditional->CustTypeItem(5); stock && stock->checkState(0) != Qt::Checked)
            stock->setCheckState(0, Qt::Checked);
    // Warns at the moment of ticking, with the wording for an account not yet saved;
    // actSaveExecute repeats the warning with the other wording.
    if (id == 10 && ticked)
        WarnPersonNeeded(false);
    UpdateDependentControls();
}

// ---- recurring charges

void TfmCustomer::BuildChargesTree()
{
    const bool isNew = GetID() <= 0;
    // The second argument is true for a new customer with status 9, the case in which
    // MasterStatusChosenByHand unticks the charges.
    frCharges->Load(isNew, isNew && GetMasterStatusID() == 9);
}

void TfmCustomer::LoadPbxLists() { frProfile->LoadPbxLists(); }

void TfmCustomer::RebuildAdditionalAccNos()
{
    frAdditionalAccNos->Rebuild();
}

void TfmCustomer::EditAdditionalAccNo(bool Insert)
{
    frAdditionalAccNos->Edit(Insert, DataModule()->GetDataMode(), GetID());
}

void TfmCustomer::DeleteAdditionalAccNo()
{
    frAdditionalAccNos->DeleteCurrent();
}

void TfmCustomer::EditCharge(QTreeWidgetItem* Item)
{
    // The flag tells the frame whether the charge belongs to a customer already saved.
    frCharges->EditCharge(Item, GetID() > 0);
}

// ---- account relationships, PBX technicians, industry, BV hint

void TfmCustomer::AddAccountRelationships() { frRelationships->AddAccountRelationships(GetID(), GetCompanyID()); }
void TfmCustomer::RemoveAccountRelationship() { frRelationships->RemoveAccountRelationship(); }

void TfmCustomer::ManagePbxTechnicians() { frProfile->ManagePbxTechnicians(); }

void TfmCustomer::EditIndustry() { frProfile->EditIndustry(); }

// The text is RTF, so backslashes are doubled for C++ and the braces must stay paired. It
// describes how the two letters come about; nothing in this form calculates them, so a change of
// that rule means changing the text by hand.
const QString TfmCustomer::BVProfileExplanation = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs18"
    "{\\b EXPLANATION OF BV PROFILE}\\par\\par "
    "The first letter, {\\b B}, is the potential billing of the customer; the second letter, {\\b V}, is its current "
    "billing by minutes. Each runs from {\\b A} (most important) to {\\b F}.\\par\\par "
    "{\\b V} is recomputed per company every month after the bill run: the customers are sorted by the size of their "
    "bills, and each sixth of the total billing gets the next letter.\\par\\par "
    "{\\b B} is set by staff and is raised each month to at least {\\b V}.\\par\\par "
    "Tasks are worked by importance, then by BV profile from {\\b AA} down to {\\b FF}.\\par}");

void TfmCustomer::ShowBVProfileHint()
{
    ShowExHint(this, BVProfileExplanation, true);
}

bool TfmCustomer::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Event->type() == QEvent::ToolTip
            && (Watched == cboBusiness || Watched == cboVolume || Watched == imgBVInfo)) {
            // The explanation replaces the normal tooltip; returning true stops Qt from showing
            // its own as well.
            actBVProfileHint->Execute();
            return true;
        }
        // Keys of the lists: Insert adds, Delete deletes, Enter edits.
        if (Event->type() == QEvent::KeyPress && (Watched == lvAdditionalAccNos || Watched == tvCharges)) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            QAction* action = nullptr;
            // Key_Return is the main key and Key_Enter the one on the number pad; both edit the
            // current line.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                action = Watched == tvCharges ? actEditCharge : actEditAdditionalAccNos;
            else if (Watched == lvAdditionalAccNos && key->key() == Qt::Key_Insert)
                action = actInsertAdditionalAccNos;
            else if (Watched == lvAdditionalAccNos && key->key() == Qt::Key_Delete)
                action = actDeleteAdditionalAccNos;
            // A key that was turned into an action is consumed, so the list does not handle it a
            // second time. Other keys, including Insert and Delete on the charges tree, leave the
            // action null and go on to the base class.
            if (action) {
                TfrBasic::ExecuteAction(action);
                return true;
            }
        }
        return TfmBasicDBEditCust::eventFilter(Watched, Event);
    });
}

// ---- BP agreement

void TfmCustomer::SetBpExists(bool Value, bool)
{
    // The frame first shows or hides the agreement fields; then the rights are applied to the new
    // state and the cut-off date is worked out for it. The second parameter is not used.
    frGeneral->ShowBpExists(Value, Allowed(secaBpAgreementDatesEdit), FOriginalHasBpAgreementDate);
    UpdateDependentControls();
    RecalcCutOffDate();
}

void TfmCustomer::RecalcCutOffDate()
{
    if (frGeneral)
        frGeneral->RecalcCutOffDate();
}

// ======================================================================
// Rules

void TfmCustomer::CheckViewPerm()
{
    TfmBasicDBEditCust::CheckViewPerm();
    // Rights may be checked before the pages are built; there are no controls to set then.
    if (!speCallFreq)
        return;
    const bool freq = Allowed(secaChangeFreqServiceCalls);
    fn::EnableControls({speCallFreq, chkCallFreqOverride}, freq);
    fn::EnableControl(cboBusiness, Allowed(secChangeBusinessProfile));
    // Company and office are free while the customer is new. Once it is saved, changing them takes
    // the right behind secaChangeOfficeOrCompany.
    const bool companyOffice = GetCustomerID() <= 0 || Allowed(secaChangeOfficeOrCompany);
    fn::EnableControls({cboCompany, lblCompany, cboOffice, lblOffice}, companyOffice);
    // The tab needs the right and a customer that is not a business partner, so ticking the
    // partner type removes it at the next check even for users with the right.
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsDealerBilling), !IsBusinessPartner() && Allowed(secaViewDealerCustomisedBillingTab));
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsTraffic), Allowed(secaViewTrafficTab));
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsCUG), GetID() > 0 && Allowed(secaShowCUGTab));
    // The traffic frame does not exist until its tab is first opened; LoadTrafficPage applies the
    // same right when it creates it.
    if (FfrCustTraffic)
        FfrCustTraffic->SetAllowEdit(Allowed(secaEditTrafficTab));
    const bool engagement = Allowed(secaAllowEditEngagementDate);
    dtpEngagementDate->setReadOnly(!engagement);
    chkEngagementDate->setEnabled(engagement);
    chkManualVetting->setVisible(IsBusinessPartner());
    chkManualVetting->setEnabled(Allowed(secaAllowChangeManualVetting));
    cboChargeInterest->setEnabled(Allowed(actChargeInterest));
    chkNotifyNonBrm->setEnabled(Allowed(secaAlertNonBrmChange));
    frAdditional->EnableTaskFilterCommands(Allowed(actTaskFilter));
    frAdditional->ApplyCustTypeCheckRules();
    // A refresh re-applies the unguarded Save; the save rule stays.
    if (FAllowEdit)
        actSave->SetAllowEnabled(IsSaveAllowed());
}

bool TfmCustomer::IsSaveAllowed() const
{
    // Combines the three customer rights with the chosen status and the configured potential
    // status. The answer can change while the form is open, so it is asked again rather than
    // stored.
    return customerform::MaySave({Allowed(actCustInsertOrEdit), Allowed(actInsertPotentialCust), Allowed(actEditPotentialCust)},
                                 GetMasterStatusID(), FDefaultCustCatIDPotential);
}

void TfmCustomer::ApplyEditPermissions()
{
    actSave->SetAllowEnabled(IsSaveAllowed());
    actSave->SetEnabled(FAllowEdit);
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsSVA), Allowed(secaSVAVisible));
    frSVAStatus->SetComboBoxReadOnly(!Allowed(secaSVAAllowChange));
    // The consumer type can be chosen freely for a new customer; for a saved one it takes the
    // right.
    frConsumerType->SetComboBoxReadOnly(!(GetID() <= 0 || Allowed(secaCPAVisible)));
    const bool bp = IsBusinessPartner();
    // Bank details are restricted for business partners alone; for other customers no extra right
    // is asked.
    const bool debitOrder = !bp || Allowed(secaEditBpBankDetails);
    gbxDebitOrder->setEnabled(debitOrder);
    auto* banking = static_cast<TfrBankingDetails*>(pnlBanking);
    // Picks one of three levels. A partner edited by a user without the right shows part of the
    // details if the customer's company is in the home country, and falls to ReadOnlyAll for a
    // company in another country. Everyone else may read and edit.
    banking->SetAccessLevel(debitOrder                     ? BankingDetailsAccessLevel::ReadAndEdit
                            : CustCompanyCountryID() == customerform::HomeCountryID ? BankingDetailsAccessLevel::ReadOnlyPartial
                                                         : BankingDetailsAccessLevel::ReadOnlyAll);
    // Registration and VAT numbers follow the same pattern as the bank details, with a right of
    // their own.
    const bool regNos = !bp || Allowed(secaEditRegNos);
    fn::EnableControls({edtRegNo, edtVATRegNo}, regNos);
}

void TfmCustomer::UpdateDependentControls()
{
    // Signals and setters can call this before the general page has set its pointers.
    if (!gbxBpAgreement)
        return;
    // The view right is required in each case. With it, the group shows if an agreement is ticked
    // or the customer is a business partner, so a partner without an agreement can still be given
    // one.
    gbxBpAgreement->setVisible(Allowed(secaBpAgreementDatesView) && (chkBpExists->isChecked() || IsBusinessPartner()));
    chkBpExists->setEnabled(gbxBpAgreement->isVisibleTo(this)
                            && (chkBpExists->isChecked() ? Allowed(secaBpAgreementDatesDelete) : Allowed(secaBpAgreementDatesEdit)));
    // The date shows if a ticked account type needs it or if a date is already set. With a date
    // set but no such type ticked, the fields stay visible and the "not applicable" label joins
    // them, so an existing date is not hidden from the user.
    const bool flagTicked = frAdditional->EngagementDateTypeTicked();
    const bool showEngagement = flagTicked || chkEngagementDate->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblEngagementDate), static_cast<QWidget*>(dtpEngagementDate),
                       static_cast<QWidget*>(chkEngagementDate)})
        w->setVisible(showEngagement);
    lblEngagementNotApplicable->setVisible(showEngagement && !flagTicked);
    // The number of visible rows in the group has just changed, so its size is fitted afterwards.
    frGeneral->FitSalesGroup();
    chkManualVetting->setVisible(IsBusinessPartner());
    chkManualVetting->setEnabled(Allowed(secaAllowChangeManualVetting));
    SetSalesIndicatorFromOwner(FSalesIndicatorFromOwner);
    // Needs payment type 2 and one of the two discount rights. Which of them the user holds does
    // not matter here; it matters for the limit that ValidateForm applies.
    const bool discount = GetAccountTypeID() == 2
        && (Allowed(secaEditDebitOrderSettlementDiscount) || Allowed(secaEditDebitOrderSettlementDiscountMax3Percent));
    fn::EnableControls({edtDiscount, lblDiscount}, discount);
}

void TfmCustomer::PopultateDebitOrderDateCombo()
{
    // The days offered depend on the customer, the company and the logged-in user, which is why a
    // change of company refills the list.
    frBilling->FillDebitOrderDays(GetID(), GetCompanyID(), OrvoGlobals().DBOrvo().DataModule().CurrentUserID());
}

void TfmCustomer::LoadGeoCode()
{
    const TLocationCoord2D geo = CustomerInterface().GetCustomerGeocode(GetID());
    // The frame shows the coordinates and returns the matching map address, which is kept for
    // actGoogleMaps.
    FMapAddress = frGeneral->ShowGeoCode(geo.Latitude, geo.Longitude, MapServiceHost);
    const bool any = !cboGeoCode->currentText().isEmpty();
    // Set here as well as in the text signal, because currentTextChanged is not emitted when the
    // new text equals the old one.
    actGoogleMaps->SetEnabled(any);
    btnMaps->setEnabled(any);
}

// ---- pages on demand

void TfmCustomer::OnPageChanged(int Index)
{
    // Compares the page itself rather than its index, since the tariff tab comes and goes and the
    // order of tabs may change.
    QWidget* page = pcMain->widget(Index);
    if (page == tsCUG)
        LoadCugPage();
    else if (page == tsTraffic)
        LoadTrafficPage();
}

void TfmCustomer::LoadCugPage()
{
    if (GetID() <= 0)
        return;
    // The frame comes from a hook and is made once. If no hook is set there is no frame, and the
    // page keeps its notice label.
    if (!FfrCustCUG && TCustomerFormSeams::CugFrameClass) {
        FfrCustCUG = TCustomerFormSeams::CugFrameClass(tsCUG);
        FfrCustCUG->SetDatabaseConnection(CustomerInterface().GetDbCust());
        // In a box layout the frame goes in front of the label and takes the free space; other
        // layouts have no such insert, so it is appended.
        if (auto* box = qobject_cast<QBoxLayout*>(tsCUG->layout()))
            box->insertWidget(0, FfrCustCUG->Widget(), 1);
        else
            tsCUG->layout()->addWidget(FfrCustCUG->Widget());
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        FfrCustCUG->Widget()->show();
    }
    // The groups are read when the frame holds none, so returning to the tab does not overwrite
    // edits. The notice goes once there is data to show.
    if (FfrCustCUG && !FfrCustCUG->GetCugLoaded()) {
        FfrCustCUG->LoadData(GetID());
        lblCUG->clear();
        lblCUG->hide();
    }
}

void TfmCustomer::LoadTrafficPage()
{
    if (GetID() <= 0)
        return;
    if (!FfrCustTraffic) {
        FfrCustTraffic = TfrBasic::Create<TfrCustTraffic>(tsTraffic);
        FfrCustTraffic->setObjectName(QStringLiteral("frCustTraffic"));
        // Placed at index 0 with stretch 1, ahead of the spacer the page was built with.
        if (auto* box = qobject_cast<QBoxLayout*>(tsTraffic->layout()))
            box->insertWidget(0, FfrCustTraffic, 1);
        else
            tsTraffic->layout()->addWidget(FfrCustTraffic);
        FfrCustTraffic->show();
        // CheckViewPerm could not reach the frame before it existed, so the edit right is applied
        // on creation.
        FfrCustTraffic->SetAllowEdit(Allowed(secaEditTrafficTab));
    }
    // The flag keeps a second visit to the tab from reading over unsaved ticks; Undo clears it to
    // force a new read.
    if (!FfrCustTraffic->FTrafficLoaded)
        FfrCustTraffic->Load(GetID());
}

void TfmCustomer::ShowTariffDiscountsTab(bool Show)
{
    // The tab is created once, for a saved customer and with the right; a repeated "show" does
    // nothing.
    if (Show && !FTariffTDiscountsTab && GetID() > 0 && Allowed(secaShowTariffDiscountsTab)) {
        // The frame is created by its registered name, so this form does not depend on its class.
        // An unregistered name gives null and no tab is added.
        FCustTariffTypeDiscountsFrame = TfmMain::CreateRegisteredForm(QStringLiteral("TfrCustTariffTypeDiscounts"));
        if (!FCustTariffTypeDiscountsFrame)
            return;
        // The class is unknown here, so the customer's ID is passed as a Qt property.
        FCustTariffTypeDiscountsFrame->setProperty("CustID", GetID());
        FTariffTDiscountsTab = FCustTariffTypeDiscountsFrame;
        pcMain->addTab(FTariffTDiscountsTab, QStringLiteral("Tariff Discounts"));
    } else if (!Show && FTariffTDiscountsTab) {
        // removeTab takes the page out but does not delete it, hence the explicit delete. Both
        // pointers refer to the same widget, so both must be cleared; a stale one would stop the
        // tab from being created again.
        pcMain->removeTab(pcMain->indexOf(FTariffTDiscountsTab));
        delete FTariffTDiscountsTab;
        FTariffTDiscountsTab = nullptr;
        FCustTariffTypeDiscountsFrame = nullptr;
    }
}

// ======================================================================
// Validation and save

bool TfmCustomer::CheckAccountNameClash()
{
    const QString name = GetAcctName();
    // True means "carry on". An empty name is left to ValidateForm, and a name equal to the one
    // the form started with needs no search.
    if (name.isEmpty() || name == FInitAcctName)
        return true;
    // One view is made on first need and kept, with the form as its owner.
    if (!FClashForm)
        FClashForm = new TfmViewCustomerClash(this);
    FClashForm->EnsureCreated();
    FClashForm->SetDataModule(&CustomerInterface());
    FClashForm->SetAcctName(name);
    // The customer's own ID goes along so that a saved customer does not clash with itself.
    FClashForm->SetCustID(GetID());
    // The dialog opens only when the search found something: no hits give true straight away. With
    // hits, mrCancel, that is "Stop", gives false and other results give true.
    return FClashForm->Execute() == 0 || FClashForm->ShowModal() != ui::ModalResult::mrCancel;
}

int TfmCustomer::DiscountLimitHundredths() const
{
    return customerform::DiscountLimitHundredths(Allowed(secaEditDebitOrderSettlementDiscountMax3Percent),
                                                 Allowed(secaEditDebitOrderSettlementDiscount));
}

void TfmCustomer::ValidateForm()
{
    // Taking the error as auto keeps its exact class inside the exception pointer; a base class
    // parameter would cut it down. Page and control may be null where there is no single place to
    // take the user to. A failure leaves ValidateForm as an exception, so later checks can rely on
    // earlier ones.
    const auto fail = [this](QWidget* page, QWidget* control, auto error) {
        FailAt(pcMain, page, control, std::make_exception_ptr(error));
    };
    auto* banking = static_cast<TfrBankingDetails*>(pnlBanking);
    if (GetAcctName().isEmpty())
        fail(nullptr, edtAccountName, ECannotBeEmpty(QStringLiteral("Account Name")));
    // FCheckCustData switches off the checks for payment type, office, CSM and operations; the
    // remaining checks do not depend on it.
    if (FCheckCustData && GetAccountTypeID() == -1)
        fail(tsBilling, cboPaymentType, EMustBeSelected(QStringLiteral("Payment Type on the Billing tab")));
    const QString bankAcctNo = GetBankAccountNo();
    // A blank account number skips this block. Once one is given it must be numeric, and a numeric
    // branch number is required with it.
    if (!bankAcctNo.trimmed().isEmpty()) {
        if (!fn::IsNumeric(bankAcctNo))
            fail(tsBilling, banking->edtBankAccNo, ENotNumeric(QStringLiteral("Bank account number"), bankAcctNo));
        if (GetBankBranchNo().trimmed().isEmpty())
            fail(nullptr, nullptr, ECannotBeEmpty(QStringLiteral("Branch No.")));
        if (!fn::IsNumeric(GetBankBranchNo()))
            fail(nullptr, nullptr, ENotNumeric(QStringLiteral("Branch No."), GetBankBranchNo()));
    }
    if (GetBankAccountType() == -1)
        fail(tsBilling, banking->edtBankAccNo,
             EOrvoException(customerform::BankAccountTypeText));
    if (GetChargeInterestID() == -1)
        fail(tsBilling, cboChargeInterest, EMustBeSelected(QStringLiteral("Charge Interest Type")));
    if (GetMasterStatusID() == -1)
        fail(tsGeneral, cboMasterStatus, EMustBeSelected(QStringLiteral("Master status")));
    if (FCheckCustData && GetOfficeID() == -1)
        fail(tsGeneral, cboOffice, EOrvoException(customerform::OfficeText));
    if (GetUOwnerID() == -1)
        fail(tsGeneral, nullptr, EMustBeSelected(QStringLiteral("Owner")));
    if (FCheckCustData && GetUServiceID() == -1)
        fail(tsGeneral, cboCSM, EMustBeSelected(QStringLiteral("CSM")));
    if (FCheckCustData && GetUTechID() == -1)
        fail(tsGeneral, cboOperations, EMustBeSelected(QStringLiteral("Operations")));
    const QString telNo = GetMasterTelNo();
    // The number is optional. If present it has to split into country, area and number, and
    // TOutput then validates the three parts.
    if (!telNo.isEmpty()) {
        QString country, area, number;
        if (!fn::ParseTelephoneNumber(telNo, country, area, number))
            fail(nullptr, nullptr, EOrvoException(customerform::InvalidMasterTelNoText));
        TOutput check(QStringLiteral("Master Tel Number"));
        check.SetCountryCode(country);
        check.SetAreaCode(area);
        check.SetNumber(number);
        check.Validate();
        using customerform::DigitsOf;
        // The parts are reduced to digits and joined before they are compared with the exclusion
        // setting. The parts 27, 11 and 1111, for example, become 27111111, so brackets and spaces
        // in the input make no difference.
        if (const auto excluded = customerform::MasterTelNoExcluded(DigitsOf(country) + DigitsOf(area) + DigitsOf(number),
                                                                    THelperSeams::Setting(QStringLiteral("MasterTelNoExclusionList"))))
            fail(nullptr, nullptr, EOrvoException(*excluded));
    }
    rtl::Currency discount;
    // The getter converts the field's text and throws if that is not a number. The original error
    // is passed on, with the discount field as its place.
    try {
        discount = GetDebitOrderSettlementDiscount();
    } catch (const rtl::EConvertError&) {
        FailAt(pcMain, tsBilling, edtDiscount, std::current_exception());
    }
    // The range is checked for a new customer or a changed discount. A user with a low limit can
    // therefore still save other changes to a customer whose stored discount is higher, as long as
    // the discount is left alone.
    if (GetID() == -1 || discount.Raw() != FOldDebitOrderSettlementDiscount.Raw()) {
        if (const auto outOfRange = customerform::DiscountOutOfRange(discount, DiscountLimitHundredths()))
            fail(nullptr, nullptr, EOrvoException(*outOfRange));
    }
    // The groups are checked if their page has been opened, the user may save them and something
    // was changed. Errors lead to the CUG tab.
    if (FfrCustCUG && FfrCustCUG->IsAllowedToSave() && FfrCustCUG->GetModified()) {
        try {
            FfrCustCUG->Validate();
        } catch (...) {
            FailAt(pcMain, tsCUG, nullptr, std::current_exception());
        }
    }
    // The valid form of the VAT number depends on the country of the customer's company, so the
    // company matters here as well as the number.
    if (!customerform::IsValidVatRegNo(GetVATRegNo(), CustCompanyCountryID()))
        fail(nullptr, nullptr, EOrvoException(customerform::VatRegNoText));
    if (GetDebitOrderDayOfMonth() == -1)
        fail(nullptr, nullptr, EMustBeSelected(QStringLiteral("Debit Order Date")));
}

void TfmCustomer::actSaveExecute()
{
    if (!FClashForm && !CheckAccountNameClash())
        return;
    // Raises an exception on wrong input, so Save below is not reached and the form stays open.
    ValidateForm();
    FDoSaveBpAgreement = gbxBpAgreement->isVisibleTo(this) && Allowed(secaViewDealerCustomisedBillingTab)
        && ((Allowed(secaBpAgreementDatesEdit) && chkBpExists->isChecked())
            || (Allowed(secaBpAgreementDatesDelete) && !chkBpExists->isChecked()));
    Save();
    WarnPersonNeeded(true);
}

void TfmCustomer::Save()
{
    IOrvoPersistentObjectPtr entity = GetEntity();
    // Must be read before the save, which gives a new entity its ID and would make an insert look
    // like an update.
    const bool inserting = entity->GetID() == -1;
    try {
        // The record validates and saves in one transaction and is copied
        // back (a new customer's ID with it).
        entity->Copy_(*this);
        entity->Save();
        Copy_(*entity);
    } catch (...) {
        // A failed save may leave the entity partly changed. It is put back, with the flag saying
        // whether it was new, and the error goes on to the caller while the form stays open.
        RestoreEntityAfterFailedSave(entity, inserting);
        throw;
    }
    // The closed user groups come before the form closes: their failure
    // keeps the form open on the "CUG" tab.
    if (FfrCustCUG && FfrCustCUG->IsAllowedToSave() && FfrCustCUG->GetModified()) {
        try {
            FfrCustCUG->SaveCUG();
        } catch (...) {
            // The customer itself is already stored at this point and its ID copied back, so the
            // next attempt updates it rather than inserting a second one.
            SetModalResult(ui::ModalResult::mrNone);
            pcMain->setCurrentWidget(tsCUG);
            throw;
        }
    }
    const bool trafficShown = FfrCustTraffic && pcMain->currentWidget() == tsTraffic && FfrCustTraffic->isVisible();
    // Each step runs on its own after the customer is committed; a failure
    // names its step and stops the steps after it.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"site information",
         [this] {
             // The site information is written only if something in it was changed.
             if (frSiteInformation->FSomethingChanged)
                 frSiteInformation->Save(GetCustomerID());
         }},
        {"dealer customised billing", [this] { frDealerBilling->Save(); }},
        {"owner cascade",
         [this] {
             // Carries out what the user agreed to in PickOwner. It needs the saved customer's ID,
             // which a new customer does not have before the commit.
             if (FCascadeAccountOwnerChanges)
                 CustomerInterface().CascadeAccountOwner(GetID(), FUOwnerID);
         }},
        {"traffic flags",
         [this, trafficShown] {
             if (trafficShown && FfrCustTraffic->GetModified())
                 FfrCustTraffic->Save();
         }},
    };
    // The error is held back rather than thrown at once, because the base save below still has to
    // close the form.
    std::exception_ptr failure;
    for (const auto& [name, step] : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            // The message names the step and the cause. If the dealer billing step fails, the site
            // information stays saved while the owner cascade and the traffic flags are not
            // attempted.
            failure = std::make_exception_ptr(EOrvoException(
                QStringLiteral("The customer was saved, but saving its %1 failed:\r\n%2").arg(QString::fromLatin1(name), QString::fromUtf8(e.what()))));
            break;
        }
    }
    // The customer is saved: the form closes with OK, also after a failed step.
    TfmBasicEdit::Save();
    // Rethrown last, so the caller reports the failed step although the form has closed with OK.
    if (failure)
        std::rethrow_exception(failure);
}

void TfmCustomer::WarnPersonNeeded(bool AfterSave)
{
    // A new customer's count is not known (-1): it has none either.
    if (FContactCount > 0)
        return;
    // The reminder concerns just the account types that need a person; without one ticked there is
    // nothing to say.
    if (!frAdditional->EngagementDateTypeTicked())
        return;
    QString lines;
    // Names the types concerned, one to a line, each led by a dash.
    for (const QString& type : frAdditional->EngagementDateTypes())
        lines += QStringLiteral(" - ") + type + QStringLiteral("\r\n");
    ui::MessageDlg(QStringLiteral("Warning: ")
                       + (AfterSave ? QStringLiteral("The account was saved, but") : QStringLiteral("After the account is saved,"))
                       + QStringLiteral("\r\nyou MUST add a \"Person\" for it to work correctly.")
                       + QStringLiteral(" This apply to these account types: \r\n") + lines + QStringLiteral("\r\n"),
                   ui::MsgDlgType::mtInformation, {ui::MsgDlgBtn::mbOK});
}

void TfmCustomer::Undo()
{
    // Goes back to the start of the present mode, which also resets the cascade answer and the
    // name used for the clash check.
    DoDataModeAction();
    frSiteInformation->Load(GetCustomerID());
    if (FfrCustCUG) {
        FfrCustCUG->ClearAllItems();
        // If the CUG tab is in front, no page change will follow, so it has to be loaded here.
        // Otherwise the next visit to the tab loads it.
        if (pcMain->currentWidget() == tsCUG)
            LoadCugPage();
    }
    if (FfrCustTraffic) {
        FfrCustTraffic->ClearAllCheckBoxes();
        // The cleared flag makes LoadTrafficPage read the ticks again, either below or at the next
        // visit.
        FfrCustTraffic->FTrafficLoaded = false;
        if (pcMain->currentWidget() == tsTraffic)
            LoadTrafficPage();
    }
}

void TfmCustomer::FillWithData()
{
    const int me = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
    // A fresh GUID serves as the name, so repeated test customers do not share one.
    SetAcctName(QUuid::createUuid().toString());
    SetMasterStatusID(1);
    SetCompanyID(1);
    SetOfficeID(2);
    // The current user takes the four staff roles, which supplies the owner, CSM and operations
    // that ValidateForm asks for.
    SetUOwnerID(me);
    SetUServiceID(me);
    SetUTechID(me);
    SetUDebtCollectorID(me);
    SetMasterTelNo(QStringLiteral("+27 (11) 1111"));
    SetAccountTypeID(4);
}

void ShowCustomerEditForm(int CustID)
{
    std::unique_ptr<TfmCustomer> form(TfmBasic::Create<TfmCustomer>());
    // The form is deleted when this function returns, so the call has to last until the user has
    // closed it.
    form->ShowInMode(TUpdateKind::ukModify, CustID);
}

void TimedCustomerFormLoad(int CustID, const std::function<void(const QString& Step)>& StepDone)
{
    auto* form = TfmBasic::Create<TfmCustomer>();
    // No owner keeps this form, so it deletes itself on closing. The steps below still use it, so
    // StepDone must leave it open.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->PrepareInMode(TUpdateKind::ukModify, CustID);
    form->show();
    // StepDone is called after a step is finished, so the time between two calls belongs to the
    // step named in the later one.
    StepDone(QStringLiteral("Show"));
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(CustID);
    StepDone(QStringLiteral("Load"));
    // Calls the field copy directly instead of Copy_, so rebuilding the charges tree and the
    // account numbers is not part of this time.
    CopyOrvoCustomer(*customer, *form);
    StepDone(QStringLiteral("CopyOrvoCustomer"));
    form->frSiteInformation->Load(CustID);
    StepDone(QStringLiteral("SiteInformation"));
    form->LoadGeoCode();
    StepDone(QStringLiteral("GeoCode"));
    // Setting the value the form already has runs the setter once more, so that its cost can be
    // measured alone.
    form->SetHasBpAgreement(form->GetHasBpAgreement());
    StepDone(QStringLiteral("BpAgreement"));
    form->UpdateDependentControls();
    StepDone(QStringLiteral("EngagementDate"));
    form->RefreshStaffLists();
    StepDone(QStringLiteral("InitUsers"));
}
