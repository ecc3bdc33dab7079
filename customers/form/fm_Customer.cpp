#include "fm_Customer.h"
#include "customers/form/fr_CustAdditionalAccNos.h"
#include "customers/form/fr_CustCharges.h"
#include "customers/form/fr_CustomerGeneral.h"
#include "customers/form/fr_CustomerProfile.h"
#include "customers/form/un_CustomerFormRules.h"
#include "customers/record/un_SalesIndicators.h"
#include "platform/ui/ui_ColorBox.h"
#include "billing/banking/fr_BankingDetails.h"
#include "billing/charges/un_ChargeList.h"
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
#include "core/domain/un_NullDateTime.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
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
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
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

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUuid>

#include <cmath>

namespace {

// The item role of the account-type tree beside the ID.
constexpr int EngagementDateRole = Qt::UserRole + 1;

// ---- combo boxes carrying IDs (-1: nothing selected)

int ComboID(const QComboBox* Box)
{
    const int i = Box->currentIndex();
    return i < 0 ? -1 : Box->itemData(i, OrvoIDRole).toInt();
}

void SetComboID(QComboBox* Box, int ID)
{
    Box->setCurrentIndex(ID == -1 ? -1 : Box->findData(ID, OrvoIDRole));
}

void FillCombo(QComboBox* Box, const QList<QPair<int, QString>>& Entries)
{
    const QSignalBlocker block(Box);
    Box->clear();
    for (const auto& [id, text] : Entries)
        Box->addItem(text, id);
    Box->setCurrentIndex(-1);
}

void FillCombo(QComboBox* Box, const TOrvoIDStringList& List)
{
    QList<QPair<int, QString>> entries;
    for (int i = 0; i < List.Count(); ++i)
        entries.append({List.GetObjectID(i), List.GetDescriptionValue(i)});
    FillCombo(Box, entries);
}

// A registry lookup list as (ID, description) pairs.
using TRegistryGetter = void (TOrvoRegistry::*)(IOwnedItemListPtr&);
QList<QPair<int, QString>> RegistryEntries(TRegistryGetter Getter)
{
    IOwnedItemListPtr list;
    (TOrvoRegistry::getInstance().*Getter)(list);
    QList<QPair<int, QString>> entries;
    if (!list)
        return entries;
    for (int i = 0; i < list->Count(); ++i)
        if (auto item = std::dynamic_pointer_cast<IIdentityDescription>(list->Item(i)))
            entries.append({item->getId(), item->getDescription()});
    return entries;
}

QString CountryName(int CountryID)
{
    QString name;
    if (CountryID != -1)
        dbproc::QueryDatabase(QStringLiteral("select Description from dbo.Country where countryID = :id"), {CountryID},
                              [&name](db::DataSet& Row) { name = Row.Fields(0).AsString(); });
    return name;
}

// Selects the picker's entry with the ID; an ID it does not offer selects none.
void SelectInPicker(TfrSelectFromComboBox& Picker, int ID)
{
    IIdentityDescriptionPtr item;
    try {
        Picker.GetItems()->SelectID(ID, item);
    } catch (const EItemNotFoundException&) {
        Picker.GetItems()->SelectID(-1, item);
    }
}

QString Trimmed(const QLineEdit* Edit) { return Edit->text().trimmed(); }

QTreeWidget* NewList(QTreeWidget** Member, const char* Name, const QStringList& Columns)
{
    auto* tree = new QTreeWidget;
    tree->setObjectName(QLatin1String(Name));
    tree->setHeaderLabels(Columns);
    tree->setRootIsDecorated(false);
    *Member = tree;
    return tree;
}

// Raises Error after showing Page and focusing Control.
[[noreturn]] void FailAt(QTabWidget* Tabs, QWidget* Page, QWidget* Control, const std::exception_ptr& Error)
{
    if (Page)
        Tabs->setCurrentWidget(Page);
    if (Control) {
        Control->setEnabled(true);
        Control->setFocus();
    }
    std::rethrow_exception(Error);
}

// Whether a debugger is attached to the process (a tracer, on Linux).
bool RunningUnderDebugger()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}

} // namespace

// ======================================================================
// Construction

TfmCustomer::TfmCustomer(QWidget* AOwner) : TfmBasicDBEditCust(AOwner)
{
    setObjectName(QStringLiteral("fmCustomer"));
    setWindowTitle(QStringLiteral("Customer"));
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
    connect(miShowTariffDiscounts, &QAction::toggled, this, [this](bool on) { ShowTariffDiscountsTab(on); });
    connect(miShowCUGTab, &QAction::toggled, this, [this](bool on) {
        fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsCUG), on && Allowed(secaShowCUGTab));
    });
    connect(pcMain->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        miShowTariffDiscounts->setEnabled(GetID() > 0 && Allowed(secaShowTariffDiscountsTab));
        pmTabs->popup(pcMain->tabBar()->mapToGlobal(p));
    });
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int i) { OnPageChanged(i); });
    FDefaultCustCatIDPotential = [] {
        bool ok = false;
        const int v = THelperSeams::Setting(QStringLiteral("CustCatIDPotential")).trimmed().toInt(&ok);
        return ok ? v : -1;
    }();
    cboBpTerm->addItem(QStringLiteral("12"), 12);
    cboBpTerm->addItem(QStringLiteral("24"), 24);
    SetBpTermInMonths(24);
    pcBilling->setCurrentWidget(tsCharges);
    pcAdditional->setCurrentWidget(tsStatus);
}

TfmCustomer::~TfmCustomer() = default;

void TfmCustomer::BuildActions()
{
    QObject* a = ActionList1;
    actFillWithData = NewSecureAction(a, "actFillWithData", "Fill With Data", {}, [this] { FillWithData(); });
    actCustView = NewSecureAction(a, "actCustView", "View customers", {}, 1);
    actCustInsertOrEdit = NewSecureAction(a, "actCustInsertOrEdit", "Insert or edit customers", {}, 2);
    actInsertPotentialCust = NewSecureAction(a, "actInsertPotentialCust", "Insert potential customers", {}, 104);
    actEditPotentialCust = NewSecureAction(a, "actEditPotentialCust", "Edit potential customers", {}, 105);
    actTaskFilter = NewSecureAction(a, "actTaskFilter", "Edit Task Filters", {}, 165);
    actChargeInterest = NewSecureAction(a, "actChargeInterest", "Charge interest:", {}, 173);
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
    const auto pickCountry = [this](bool Postal) {
        std::unique_ptr<TfmViewCountries> picker(TfmBasic::Create<TfmViewCountries>());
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
    actGoogleMaps = NewSecureAction(a, "actGoogleMaps", "Google Maps", "Open location in Google Maps", [this] {
        TShellOpen::OpenURL(FMapAddress);
    });
    actCopyGeo = NewSecureAction(a, "actCopyGeo", "Copy", {}, [this] { QApplication::clipboard()->setText(cboGeoCode->currentText()); });
    actCopyAllGeo = NewSecureAction(a, "actCopyAllGeo", "Copy All", {}, [this] {
        QStringList lines;
        for (int i = 0; i < cboGeoCode->count(); ++i)
            lines << cboGeoCode->itemText(i);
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
    actInsert->OnExecute = [this](TSecureAction&) { frSiteInformation->Load(-1); };
    actUndo->OnExecute = [this](TSecureAction&) { Undo(); };
    actSave->OnExecute = [this](TSecureAction&) { actSaveExecute(); };
}

void TfmCustomer::BuildHeader()
{
    using namespace ui::layout;
    edtAccountName->setReadOnly(false);
    edtAccountName->setMaxLength(100);
    Row{Label{&FScratchLabel, "lblTradingAs", "Trading as:"}, Edit{&edtTradingAs, "edtTradingAs"}.MaxLength(50),
        Label{&lblRegNo, "lblRegNo", "Registration No:"}, Edit{&edtRegNo, "edtRegNo"},
        Label{&lblVATRegNo, "lblVATRegNo", "VAT Registration No:"}, Edit{&edtVATRegNo, "edtVATRegNo"}.MaxLength(50),
        Label{&FScratchLabel, "lblReference", "Reference:"}, Edit{&edtReference, "edtReference"}}
        .Margins(4)
        .AddTo(MainLayout(), 1);
    connect(edtAccountName, &QLineEdit::editingFinished, this, [this] { CheckAccountNameClash(); });
    secaUnlockAcctNo->setCheckable(true);
    for (QWidget* w : {pnlTop, static_cast<QWidget*>(lblAcctNo), static_cast<QWidget*>(edtAccountNo)}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(secaUnlockAcctNo);
    }
}

QWidget* TfmCustomer::BuildGeneralPage()
{
    frGeneral = TfrBasic::Create<TfrCustomerGeneral>();
    auto& c = frGeneral->Commands;
    c.ClearCompanyType = [this] { SetCompanyTypeId(-1); };
    c.GoogleMaps = [this] { actGoogleMaps->Execute(); };
    c.SelectOwner = [this] { actSelectOwner->Execute(); };
    c.ClearDebtCollector = [this] { SetUDebtCollectorID(-1); };
    c.ClearBRM = [this] { SetBRMcontactID(-1); };
    c.ClearSalesAdmin = [this] { SetSalesAdminContactID(-1); };
    c.ViewStreetCountry = [this] { actViewCountry->Execute(); };
    c.CopyPostalToStreet = [this] {
        SetStreetAddress(GetAddress());
        edtStreetCity->setText(edtCity->text());
        edtStreetZip->setText(edtZip->text());
        SetStreetCountryID(GetCountryID());
    };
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
    connect(cboMasterStatus, &QComboBox::activated, this, [this] { MasterStatusChosenByHand(); });
    connect(cboCompany, &QComboBox::activated, this, [this] { CompanyChangedByUser(); });
    connect(cboOffice, &QComboBox::activated, this, [this] { RefreshStaffLists(); });
    connect(chkBpExists, &QCheckBox::clicked, this, [this](bool on) { SetBpExists(on, false); });
    for (QDateEdit* d : {dtpBpSigned, dtpBpRenewal})
        connect(d, &QDateEdit::dateChanged, this, [this] { RecalcCutOffDate(); });
    connect(cboBpTerm, &QComboBox::currentIndexChanged, this, [this] { RecalcCutOffDate(); });
    connect(cboGeoCode, &QComboBox::currentTextChanged, this, [this](const QString& t) {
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
    using namespace ui::layout;
    auto* page = new QWidget;
    auto* frBanking = TfrBasic::Create<TfrBankingDetails>();
    frBanking->setObjectName(QStringLiteral("frBankingDetails"));
    pnlBanking = frBanking;
    Column{
        Group{" Postal Address ",
              Grid{{"Address &1:", Edit{&edtAddress1, "edtAddress1"}.Hint("Building Name and Number"), "Address &2:",
                    Edit{&edtAddress2, "edtAddress2"}.Hint("Street Number & Name OR PO Box number")},
                   {"Address &3:", Edit{&edtAddress3, "edtAddress3"}.Hint("Suburb"), "Cit&y:", Edit{&edtCity, "edtCity"}.Hint("City")},
                   {"&Postal Code:", Edit{&edtZip, "edtZip"}.Hint("Postal Code"), "Cou&ntry: ", Edit{&edtCountry, "edtCountry"}.ReadOnly(),
                    ToolButton{&FScratchButton, "btnPostalCountry", "...", [this] { actViewCountryPostal->Execute(); }},
                    Button{&FScratchPush, "btnCopyStreetToPostal", ">>",
                                        [this] {
                                            SetAddress(GetStreetAddress());
                                            edtCity->setText(edtStreetCity->text());
                                            edtZip->setText(edtStreetZip->text());
                                            SetCountryID(GetStreetCountryID());
                                        }}
                        .Hint("make the postal address the same as the street address")}}},
        Group{"Account Details:",
              Row{Label{&FScratchLabel, "lblPaymentType", "Payment Type:"}, Combo{&cboPaymentType, "cboPaymentType"}.Grow(1),
                  ToolButton{&FScratchButton, "btnViewAccountTypes", "...", [this] { actViewAccountType->Execute(); }},
                  Label{&FScratchLabel, "lblChargeInterest", "Charge interest:"}, Combo{&cboChargeInterest, "cboChargeInterest"}.Grow(1),
                  Check<QCheckBox>{&chkVatExempt, "chkVatExempt", "Vat Exempt?"}}},
        Group{&gbxDebitOrder, "gbxDebitOrder", "Debit Order Details",
              Row{Label{&lblDiscount, "lblDiscount", "Debit Order Settlement Discount: "},
                  Edit{&edtDiscount, "edtDiscount"}.Setup([](QLineEdit& e) { e.setText(QStringLiteral("0.00")); }), "%",
                  Label{&FScratchLabel, "lblDebitOrderDate", "Debit Order Date:"},
                  Combo{&cboDebitOrderDate, "cboDebitOrderDate"}.Hint(QStringLiteral("Select company on \"General\" if  list is empty.")),
                  Label{&FScratchLabel, "lblDebitOrderNote", "Select Company on General tab before debit order date"}},
              pnlBanking},
        Tabs{&pcBilling, "pcBilling",
             Tab{&tsCharges, "tsCharges", "Recurring Charges", Widget{&frCharges, "frCustCharges"}},
             Tab{&tsPrepaid, "tsPrepaid", "Prepaid Subscription",
                 Row{Widget{&lbPrepaidServices, "lbPrepaidServices"},
                     NewList(&lvPrepayments, "lvPrepayments", {"Transaction Amount (excl.)", "Balance (excl.)", "Timestamped"})}}}
            .Grow(1)}
        .AttachTo(page);
    connect(lbPrepaidServices, &QListWidget::currentRowChanged, this, [this] { ShowPrepayments(); });
    frCharges->Billing = [this] { return Billing(); };
    lblChargesNotice = frCharges->lblChargesNotice;
    chkHideUnusedServices = frCharges->chkHideUnusedServices;
    chkHideUncheckedCharges = frCharges->chkHideUncheckedCharges;
    tvCharges = frCharges->tvCharges;
    tvCharges->setContextMenuPolicy(Qt::ActionsContextMenu);
    tvCharges->addActions({actEditCharge, secaUnlockCharges});
    connect(tvCharges, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { EditCharge(item); });
    tvCharges->installEventFilter(this);
    edtDiscount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtDiscount));
    connect(cboPaymentType, &QComboBox::currentIndexChanged, this, [this] { UpdateDependentControls(); });
    return page;
}

QWidget* TfmCustomer::BuildProfilePage()
{
    frProfile = TfrBasic::Create<TfrCustomerProfile>();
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
    using namespace ui::layout;
    auto* page = new QWidget;
    Column{Tabs{&pcAdditional, "pcAdditional",
                Tab{&tsStatus, "tsStatus", "Status", NewList(&lvStatus, "lvStatus", {"Description", "Time Stamped"})},
                Tab{&tsAccountType, "tsAccountType", "Account Type", NewList(&tvAccountTypes, "tvAccountTypes", {"Account Type"})},
                Tab{&tsTaskFilter, "tsTaskFilter", "Filter Tasks",
                    Label{&FScratchLabel, "lblTaskFilter",
                                  "Enabled task subcategories. N.B. When a subcategory is unchecked, no alerts will be generated. "
                                  "If checked, other factors may still disable generation of alerts."},
                    Widget{&clbTaskFilter, "clbTaskFilter"}},
                Tab{&tsAcNumbers, "tsAcNumbers", " A/c Numbers ", Widget{&frAdditionalAccNos, "frCustAdditionalAccNos"}}}}
        .AttachTo(page);
    connect(tvAccountTypes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { CustTypeItemChanged(item); });
    frAdditionalAccNos->Billing = [this] { return Billing(); };
    lvAdditionalAccNos = frAdditionalAccNos->lvAdditionalAccNos;
    lvAdditionalAccNos->setContextMenuPolicy(Qt::ActionsContextMenu);
    lvAdditionalAccNos->addActions({actEditAdditionalAccNos, actInsertAdditionalAccNos, actDeleteAdditionalAccNos});
    connect(lvAdditionalAccNos, &QTreeWidget::itemDoubleClicked, this, [this] { TfrBasic::ExecuteAction(actEditAdditionalAccNos); });
    lvAdditionalAccNos->installEventFilter(this);
    clbTaskFilter->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto tickAll = [this](std::function<Qt::CheckState(Qt::CheckState)> To) {
        for (int i = 0; i < clbTaskFilter->count(); ++i)
            clbTaskFilter->item(i)->setCheckState(To(clbTaskFilter->item(i)->checkState()));
    };
    for (const auto& [caption, rule] : std::initializer_list<std::pair<QString, std::function<Qt::CheckState(Qt::CheckState)>>>{
             {QStringLiteral("Select All"), [](Qt::CheckState) { return Qt::Checked; }},
             {QStringLiteral("Clear All"), [](Qt::CheckState) { return Qt::Unchecked; }},
             {QStringLiteral("Invert Selection"),
              [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; }}}) {
        auto* item = new QAction(caption, clbTaskFilter);
        connect(item, &QAction::triggered, this, [tickAll, rule] { tickAll(rule); });
        clbTaskFilter->addAction(item);
    }
    return page;
}

QWidget* TfmCustomer::BuildRelationshipsPage()
{
    using namespace ui::layout;
    auto* page = new QWidget;
    Column{"This account is/was paid by:", NewList(&lvPaidBy, "lvPaidBy", {"Account No.", "Account Name", "Timestamped"}),
           "This account pays for:", NewList(&lvPaysFor, "lvPaysFor", {"Account No.", "Account Name", "Timestamped"})}
        .AttachTo(page);
    lvPaysFor->setContextMenuPolicy(Qt::ActionsContextMenu);
    lvPaysFor->addActions({actAddRelationship, actRemoveRelationship});
    return page;
}

void TfmCustomer::InitControls()
{
    TfmBasicDBEditCust::InitControls();
    {
        const QSignalBlocker block(lbPrepaidServices);
        lbPrepaidServices->clear();
        TOrvoIDStringList services;
        TOrvoServices().GetServices(false, services, true, -1);
        for (int i = 0; i < services.Count(); ++i) {
            auto* line = new QListWidgetItem(services.GetDescriptionValue(i), lbPrepaidServices);
            line->setData(OrvoIDRole, services.GetObjectID(i));
        }
    }
    FillCompanyList(-1);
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
    const bool devTools = DevelopmentToolsAllowed ? DevelopmentToolsAllowed() : (developmentBuild || RunningUnderDebugger());
    actFillWithData->SetVisible(devTools);
    if (tbMain && devTools)
        tbMain->addAction(actFillWithData);
    pcMain->setCurrentWidget(tsGeneral);
    actGoogleMaps->SetEnabled(false);
    btnMaps->setEnabled(false);
    actCopyGeo->SetEnabled(false);
    actCopyAllGeo->SetEnabled(false);
    FAllowEdit = true;
    SetCPAConsumerTypeID(2);
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsCUG), GetID() > 0 && Allowed(secaShowCUGTab));
    UpdateDependentControls();
}

TfmBasicDBEditDef TfmCustomer::GetDefinition() const
{
    return {[] { return std::unique_ptr<TDataInterface>(new TOrvoCustomers()); }, IOrvoCustomer::IID};
}

bool TfmCustomer::Allowed(const TSecureAction* Action) const
{
    return Action && fn::HasViewPermission(Action->GetSecurityID());
}

// ======================================================================
// Persistent object

void TfmCustomer::SetID(int Value)
{
    TfmBasicDBEditCust::SetID(Value);
    SetCustomerID(Value);
    chkHideUnusedServices->setChecked(Value > 0);
    chkHideUncheckedCharges->setChecked(Value > 0);
    frDealerBilling->SetCustID(Value);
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
    if (auto* customer = dynamic_cast<const IOrvoCustomer*>(&Source)) {
        CopyOrvoCustomer(const_cast<IOrvoCustomer&>(*customer), *this);
        BuildChargesTree();
        RebuildAdditionalAccNos();
    }
}

void TfmCustomer::Load(int ID)
{
    TfmBasicDBEditCust::Load(ID);
    frSiteInformation->Load(GetCustomerID());
    FOriginalSalesIndicatorId = GetSalesIndicatorId();
    FOriginalSalesIndicatorFromOwner = FSalesIndicatorFromOwner;
    LoadGeoCode();
    UpdateDependentControls();
    FOriginalHasBpAgreementDate = GetHasBpAgreement();
}

void TfmCustomer::DoDataModeAction()
{
    TfmBasicDBEditCust::DoDataModeAction();
    const bool inserting = DataModule()->GetDataMode() == TUpdateKind::ukInsert;
    if (inserting) {
        const bool potentialOnly = !Allowed(actCustInsertOrEdit) && Allowed(actInsertPotentialCust);
        SetMasterStatusID(potentialOnly ? FDefaultCustCatIDPotential : -1);
        cboMasterStatus->setEnabled(!potentialOnly);
    } else {
        cboMasterStatus->setEnabled(Allowed(actCustInsertOrEdit) || !Allowed(actEditPotentialCust));
    }
    FInitAcctName = GetAcctName();
    LoadPbxLists();
    FAcctChanged = false;
    FCascadeAccountOwnerChanges = false;
    if (GetID() > 0) {
        TOrvoCustAccountRelationshipList paidBy;
        CustomerInterface().GetSlaveAccountRelationships(GetID(), paidBy);
        paidBy.AssignTo(*lvPaidBy);
    }
    ApplyEditPermissions();
}

void TfmCustomer::showEvent(QShowEvent* event)
{
    TfmBasicDBEditCust::showEvent(event);
    ShowCustomerHeader();
}

// ======================================================================
// IOrvoCustomer: the binding of properties to controls

QString TfmCustomer::GetAcctName() const { return Trimmed(edtAccountName); }
void TfmCustomer::SetAcctName(const QString& Value) { edtAccountName->setText(Value.trimmed()); }
QString TfmCustomer::GetAcctNo() const { return edtAccountNo->text(); }
void TfmCustomer::SetAcctNo(const QString& Value) { edtAccountNo->setText(Value.trimmed()); }
QString TfmCustomer::GetTradingAs() const { return Trimmed(edtTradingAs); }
void TfmCustomer::SetTradingAs(const QString& Value) { edtTradingAs->setText(Value.trimmed()); }
QString TfmCustomer::GetRegNo() const { return Trimmed(edtRegNo); }
void TfmCustomer::SetRegNo(const QString& Value) { edtRegNo->setText(Value.trimmed()); }
QString TfmCustomer::GetVATRegNo() const { return Trimmed(edtVATRegNo); }
void TfmCustomer::SetVATRegNo(const QString& Value) { edtVATRegNo->setText(Value.trimmed()); }
QString TfmCustomer::GetReference() const { return edtReference->text(); }
void TfmCustomer::SetReference(const QString& Value) { edtReference->setText(Value); }
QString TfmCustomer::GetCity() const { return Trimmed(edtCity); }
void TfmCustomer::SetCity(const QString& Value) { edtCity->setText(Value.trimmed()); }
QString TfmCustomer::GetZip() const { return Trimmed(edtZip); }
void TfmCustomer::SetZip(const QString& Value) { edtZip->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetAddress1() const { return Trimmed(edtStreetAddress1); }
void TfmCustomer::SetStreetAddress1(const QString& Value) { edtStreetAddress1->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetAddress2() const { return Trimmed(edtStreetAddress2); }
void TfmCustomer::SetStreetAddress2(const QString& Value) { edtStreetAddress2->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetAddress3() const { return Trimmed(edtStreetAddress3); }
void TfmCustomer::SetStreetAddress3(const QString& Value) { edtStreetAddress3->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetCity() const { return Trimmed(edtStreetCity); }
void TfmCustomer::SetStreetCity(const QString& Value) { edtStreetCity->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetZip() const { return Trimmed(edtStreetZip); }
void TfmCustomer::SetStreetZip(const QString& Value) { edtStreetZip->setText(Value.trimmed()); }
QString TfmCustomer::GetURL() const { return edtURL->text(); }
void TfmCustomer::SetURL(const QString& Value) { edtURL->setText(Value); }
QString TfmCustomer::GetMasterTelNo() const { return edtMasterTelNo->text(); }
void TfmCustomer::SetMasterTelNo(const QString& Value) { edtMasterTelNo->setText(Value); }
QString TfmCustomer::GetSofsQuotationRefNo() const { return Trimmed(edtSofsRef); }
void TfmCustomer::SetSofsQuotationRefNo(const QString& Value) { edtSofsRef->setText(Value.trimmed()); }

int TfmCustomer::GetAccountTypeID() const { return ComboID(cboPaymentType); }
void TfmCustomer::SetAccountTypeID(int Value) { SetComboID(cboPaymentType, Value); }
int TfmCustomer::GetChargeInterestID() const { return ComboID(cboChargeInterest); }
void TfmCustomer::SetChargeInterestID(int Value) { SetComboID(cboChargeInterest, Value); }
int TfmCustomer::GetProfileBusinessID() const { return ComboID(cboBusiness); }
void TfmCustomer::SetProfileBusinessID(int Value) { SetComboID(cboBusiness, Value); }
int TfmCustomer::GetProfileStrategyID() const { return ComboID(cboStrategy); }
void TfmCustomer::SetProfileStrategyID(int Value) { SetComboID(cboStrategy, Value); }
int TfmCustomer::GetProfileVolumeID() const { return ComboID(cboVolume); }
void TfmCustomer::SetProfileVolumeID(int Value) { SetComboID(cboVolume, Value); }
int TfmCustomer::GetCompanyTypeId() const { return frCompanyType->GetItems()->GetSelectedID(); }
void TfmCustomer::SetCompanyTypeId(int Value) { SelectInPicker(*frCompanyType, Value); }
QString TfmCustomer::GetCPAConsumerType() const { return frConsumerType->GetItems()->GetSelectedDescription(); }
int TfmCustomer::GetCPAConsumerTypeID() const { return frConsumerType->GetItems()->GetSelectedID(); }
void TfmCustomer::SetCPAConsumerTypeID(int Value) { SelectInPicker(*frConsumerType, Value); }
int TfmCustomer::GetMasterStatusID() const { return ComboID(cboMasterStatus); }
int TfmCustomer::GetCompanyID() const { return ComboID(cboCompany); }
int TfmCustomer::GetOfficeID() const { return ComboID(cboOffice); }
int TfmCustomer::GetUServiceID() const { return ComboID(cboCSM); }
void TfmCustomer::SetUServiceID(int Value) { SelectPerson(cboCSM, Value); }
int TfmCustomer::GetUTechID() const { return ComboID(cboOperations); }
void TfmCustomer::SetUTechID(int Value) { SelectPerson(cboOperations, Value); }
int TfmCustomer::GetUDebtCollectorID() const { return ComboID(cboDebtCollector); }
void TfmCustomer::SetUDebtCollectorID(int Value) { SelectPerson(cboDebtCollector, Value); }
int TfmCustomer::GetBRMcontactID() const { return ComboID(cboBRM); }
void TfmCustomer::SetBRMcontactID(int Value) { SetComboID(cboBRM, Value); }
int TfmCustomer::GetSalesAdminContactID() const { return ComboID(cboSalesAdmin); }
void TfmCustomer::SetSalesAdminContactID(int Value) { SetComboID(cboSalesAdmin, Value); }

bool TfmCustomer::GetFreqCSCallsOverride() const { return chkCallFreqOverride->isChecked(); }
void TfmCustomer::SetFreqCSCallsOverride(bool Value) { chkCallFreqOverride->setChecked(Value); }
bool TfmCustomer::isVatExempt() const { return chkVatExempt->isChecked(); }
void TfmCustomer::SetVATExempt(bool Value) { chkVatExempt->setChecked(Value); }
bool TfmCustomer::GetNotifyNonBrmChanges() const { return chkNotifyNonBrm->isChecked(); }
void TfmCustomer::SetNotifyNonBrmChanges(bool Value) { chkNotifyNonBrm->setChecked(Value); }
bool TfmCustomer::GetBpManualVetting() const { return chkManualVetting->isChecked(); }
void TfmCustomer::SetBpManualVetting(bool Value) { chkManualVetting->setChecked(Value); }
int TfmCustomer::GetFreqCSCalls() const { return speCallFreq->value(); }
void TfmCustomer::SetFreqCSCalls(int Value) { speCallFreq->setValue(Value); }
TCustExtensionCount TfmCustomer::GetExtensionCount() const { return speExtensions->value(); }
void TfmCustomer::SetExtensionCount(TCustExtensionCount Value) { speExtensions->setValue(Value); }

int TfmCustomer::getBankId() const { return static_cast<TfrBankingDetails*>(pnlBanking)->getBankId(); }
void TfmCustomer::setBankId(int Value) { static_cast<TfrBankingDetails*>(pnlBanking)->setBankId(Value); }
QString TfmCustomer::GetBankBranchNo() const { return static_cast<TfrBankingDetails*>(pnlBanking)->getBankBranchNo(); }
void TfmCustomer::SetBankBranchNo(const QString& Value) { static_cast<TfrBankingDetails*>(pnlBanking)->setBankBranchNo(Value); }
int TfmCustomer::GetBankAccountType() const { return static_cast<TfrBankingDetails*>(pnlBanking)->getBankAccountType(); }
void TfmCustomer::SetBankAccountType(int Value) { static_cast<TfrBankingDetails*>(pnlBanking)->setBankAccountType(Value); }
QString TfmCustomer::GetBankAccountNo() const { return static_cast<TfrBankingDetails*>(pnlBanking)->getBankAccountNo(); }
void TfmCustomer::SetBankAccountNo(const QString& Value) { static_cast<TfrBankingDetails*>(pnlBanking)->setBankAccountNo(Value); }

// Three-line addresses: the three edits as lines, and lines into them.
namespace {

rtl::TStringList& LinesOf(std::unique_ptr<rtl::TStringList>& Lines, std::initializer_list<const QLineEdit*> Edits)
{
    if (!Lines)
        Lines = std::make_unique<rtl::TStringList>();
    Lines->Clear();
    for (const QLineEdit* e : Edits)
        Lines->Add(Trimmed(e));
    return *Lines;
}

void ShowLines(const rtl::TStringList& Lines, std::initializer_list<QLineEdit*> Edits)
{
    int i = 0;
    for (QLineEdit* e : Edits) {
        e->setText(i < Lines.Count() ? Lines.Strings(i).trimmed() : QString());
        ++i;
    }
}

} // namespace

rtl::TStringList& TfmCustomer::GetAddress() { return LinesOf(FAddress, {edtAddress1, edtAddress2, edtAddress3}); }
void TfmCustomer::SetAddress(const rtl::TStringList& Value) { ShowLines(Value, {edtAddress1, edtAddress2, edtAddress3}); }

rtl::TStringList& TfmCustomer::GetStreetAddress()
{
    return LinesOf(FStreetAddress, {edtStreetAddress1, edtStreetAddress2, edtStreetAddress3});
}

void TfmCustomer::SetStreetAddress(const rtl::TStringList& Value)
{
    ShowLines(Value, {edtStreetAddress1, edtStreetAddress2, edtStreetAddress3});
}

rtl::TStringList& TfmCustomer::GetNote()
{
    if (!FNote)
        FNote = std::make_unique<rtl::TStringList>();
    FNote->Clear();
    const QString text = memNote->toPlainText();
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            FNote->Add(line);
    return *FNote;
}

void TfmCustomer::SetNote(const rtl::TStringList& Value)
{
    QStringList lines;
    for (int i = 0; i < Value.Count(); ++i)
        lines << Value.Strings(i);
    memNote->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfmCustomer::SetCountryID(int Value)
{
    if (Value == FCountryID)
        return;
    FCountryID = Value;
    edtCountry->setText(CountryName(Value));
}

void TfmCustomer::SetStreetCountryID(int Value)
{
    if (Value == FStreetCountryID)
        return;
    FStreetCountryID = Value;
    edtStreetCountry->setText(CountryName(Value));
}

void TfmCustomer::SetSVAStatusID(int Value)
{
    // The picker loads its statuses on first use; a customer without a
    // status (0) shows its "<all>" entry.
    SelectInPicker(*frSVAStatus, Value);
}

int TfmCustomer::GetSVAStatusID() const
{
    const int id = frSVAStatus->GetItems()->GetSelectedID();
    return id < 0 ? 0 : id;
}

QString TfmCustomer::GetSVAStatus() const
{
    return GetSVAStatusID() == 0 ? QString() : frSVAStatus->GetItems()->GetSelectedDescription();
}

TDebitOrderDayOfMonth TfmCustomer::GetDebitOrderDayOfMonth() const
{
    return TDebitOrderDayOfMonth(ComboID(cboDebitOrderDate));
}

void TfmCustomer::SetDebitOrderDayOfMonth(TDebitOrderDayOfMonth Value)
{
    if (cboDebitOrderDate->count() == 0)
        PopultateDebitOrderDateCombo();
    if (Value == -1)
        cboDebitOrderDate->setCurrentIndex(cboDebitOrderDate->count() > 0 ? 0 : -1);
    else
        SetComboID(cboDebitOrderDate, Value);
}

rtl::Currency TfmCustomer::GetDebitOrderSettlementDiscount() const
{
    return customerform::ParseDiscount(edtDiscount->text());
}

void TfmCustomer::SetDebitOrderSettlementDiscount(rtl::Currency Value)
{
    FOldDebitOrderSettlementDiscount = Value;
    edtDiscount->setText(QString::number(Value.ToDouble(), 'f', 2));
}

void TfmCustomer::SetMasterStatusID(int Value)
{
    if (Value == GetMasterStatusID())
        return;
    SetComboID(cboMasterStatus, Value);
    FCheckCustData = false;
    if (Value == -1)
        return;
    IOwnedItemListPtr list;
    TOrvoRegistry::getInstance().getCustomerCategoryStatuses(list);
    for (int i = 0; list && i < list->Count(); ++i)
        if (auto s = std::dynamic_pointer_cast<ICustomerCategoryStatus>(list->Item(i)); s && s->getId() == Value) {
            FCheckCustData = s->isCheckData();
            return;
        }
    throw EOrvoException(QStringLiteral("Master status %1 is not in the list of master statuses.").arg(Value));
}

void TfmCustomer::MasterStatusChosenByHand()
{
    if (GetMasterStatusID() == 9 && GetID() <= 0)
        frCharges->UntickAll();
    lblChargesNotice->setVisible(GetCompanyID() == -1 || GetMasterStatusID() == -1);
    ApplyEditPermissions();
}

// ---- company, office and staff

void TfmCustomer::FillCompanyList(int OwnCompanyID)
{
    TOrvoCompanyList& companies = TOrvoCompanyOfficeMatrix::Global().GetCompanies();
    QList<QPair<int, QString>> entries;
    for (int i = 0; i < companies.Count(); ++i) {
        auto* c = static_cast<TOrvoCompanyItem*>(companies.GetItem(i));
        if (c->GetEnabled())
            entries.append({c->GetID(), c->GetDescription()});
        else if (c->GetID() == OwnCompanyID)
            entries.append({c->GetID(), c->GetDescription() + QStringLiteral("*")});
    }
    FillCombo(cboCompany, entries);
}

void TfmCustomer::FillOffices()
{
    QList<QPair<int, QString>> entries;
    if (GetCompanyID() != -1) {
        TOrvoOfficeList& offices = TOrvoCompanyOfficeMatrix::Global().GetOfficesForCompany(GetCompanyID());
        for (int i = 0; i < offices.Count(); ++i)
            entries.append({offices.GetItem(i)->GetID(), offices.GetItem(i)->GetDescription()});
    }
    FillCombo(cboOffice, entries);
}

void TfmCustomer::SetCompanyID(int Value)
{
    FCustCompanyCountryID = -1;
    if (Value != -1) {
        auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
        company->Load(Value);
        FCustCompanyCountryID = company->GetCountryID();
    }
    edtVATRegNo->setMaxLength(FCustCompanyCountryID == customerform::HomeCountryID ? 10 : 50);
    FillCompanyList(Value);
    SetComboID(cboCompany, Value);
    static_cast<TfrBankingDetails*>(pnlBanking)->SetCompanyID(Value == -1 ? 0 : Value);
    FillOffices();
    lblChargesNotice->setVisible(Value == -1 || GetMasterStatusID() == -1);
    FitSalesGroup();
}

void TfmCustomer::CompanyChangedByUser()
{
    const int company = GetCompanyID();
    SetCompanyID(company);
    RefreshStaffLists();
    if (TCustBillingCollections* billing = Billing(); billing && company != -1) {
        billing->Load(*TdmBasic::SessionConnection(), GetID(), company, GetMasterStatusID());
        BuildChargesTree();
    }
    if (GetID() <= 0) {
        SetCPAConsumerTypeID(company == 81 ? 1 : 2);
        const int day = GetDebitOrderDayOfMonth();
        PopultateDebitOrderDateCombo();
        if (day == -1)
            cboDebitOrderDate->setCurrentIndex(cboDebitOrderDate->count() > 0 ? 0 : -1);
        else
            SetComboID(cboDebitOrderDate, day);
    }
}

void TfmCustomer::SetOfficeID(int Value)
{
    SetComboID(cboOffice, Value);
    RefreshStaffLists();
}

void TfmCustomer::SetUOwnerID(int Value)
{
    if (Value == FUOwnerID)
        return;
    FUOwnerID = Value;
    QString name;
    if (Value != -1)
        name = TOrvoCustContacts().GetContactName(Value);
    edtOwner->setText(name);
    RefreshStaffLists();
}

void TfmCustomer::RefreshStaffLists()
{
    const bool inserting = IsCreated() && DataModule()->GetDataMode() == TUpdateKind::ukInsert;
    if (GetOfficeID() == -1) {
        for (QComboBox* box : {cboCSM, cboOperations, cboDebtCollector})
            FillCombo(box, QList<QPair<int, QString>>{});
        cboOperations->setEnabled(false);
        cboDebtCollector->setEnabled(false);
        btnClearDebtCollector->setEnabled(false);
        btnOwner->setEnabled(true);
        cboCSM->setEnabled(true);
        return;
    }
    const int debt = GetUDebtCollectorID(), csm = GetUServiceID(), ops = GetUTechID();
    cboOperations->setEnabled(true);
    cboDebtCollector->setEnabled(true);
    btnClearDebtCollector->setEnabled(true);
    lblOwner->setEnabled(inserting || FUnlockedOwner);
    btnOwner->setEnabled(inserting || FUnlockedOwner);
    cboCSM->setEnabled(inserting || FUnlockedCSM);
    TOrvoCustContacts people;
    const auto fill = [&](QComboBox* box, TOrvoDepartmentFilter dept) {
        TOrvoContactFilter filter;
        filter.SetOfficeID(GetOfficeID());
        filter.SetCompanyID(GetCompanyID());
        filter.SetDepartmentFilter(dept);
        TOrvoIDStringList list;
        people.RetrieveContacts(list, filter, FUOwnerID);
        FillCombo(box, list);
    };
    fill(cboCSM, TOrvoDepartmentFilter::dfCustomerServices);
    fill(cboOperations, TOrvoDepartmentFilter::dfTechnician);
    fill(cboDebtCollector, TOrvoDepartmentFilter::dfDebtCollector);
    const int brm = GetBRMcontactID(), admin = GetSalesAdminContactID();
    for (const auto& [box, role] : {std::pair{cboBRM, 1}, std::pair{cboSalesAdmin, 2}}) {
        rtl::TStringList list;
        people.GetContactsForCustRole(role, list, GetID());
        QList<QPair<int, QString>> entries;
        for (int i = 0; i < list.Count(); ++i)
            entries.append({list.ObjectAsInt(i), list.Strings(i)});
        FillCombo(box, entries);
    }
    SetComboID(cboBRM, brm);
    SetComboID(cboSalesAdmin, admin);
    SelectPerson(cboDebtCollector, debt);
    SelectPerson(cboCSM, csm);
    SelectPerson(cboOperations, ops);
}

void TfmCustomer::SelectPerson(QComboBox* Box, int ContactID)
{
    if (ContactID == -1) {
        Box->setCurrentIndex(-1);
        return;
    }
    if (Box->findData(ContactID, OrvoIDRole) < 0) {
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        person->Load(ContactID);
        const QString name = fn::GetFullName(person->GetLastName(), person->GetFirstName(), QStringLiteral(", "));
        Box->addItem(QStringLiteral("%1 (%2)").arg(name, person->getLoginName()), ContactID);
    }
    SetComboID(Box, ContactID);
}

void TfmCustomer::PickOwner()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    if (picker->ShowModal() != ui::ModalResult::mrOk || picker->GetSelectedID() == FUOwnerID)
        return;
    SetUOwnerID(picker->GetSelectedID());
    edtOwner->setText(picker->GetSelectedText());
    FCascadeAccountOwnerChanges = ui::MessageDlg(QStringLiteral("Cascade Owner changes (downwards only)?"), ui::MsgDlgType::mtConfirmation,
                                                 {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo})
        == ui::ModalResult::mrYes;
    auto owner = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
    owner->Load(FUOwnerID);
    auto ownerCustomer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    ownerCustomer->Load(owner->GetCustID());
    if (IsOwnerTypeFlagged()) {
        SetSalesIndicatorFromOwner(true);
    } else if (ownerCustomer->GetSalesIndicatorId() != GetSalesIndicatorId()) {
        SetSalesIndicatorId(ownerCustomer->GetSalesIndicatorId());
        SetSalesIndicatorColour(ownerCustomer->GetSalesIndicatorColour());
        SetSalesIndicatorFromOwner(true);
    }
    UpdateDependentControls();
}

void TfmCustomer::FitSalesGroup()
{
    // The group ends 5 pixels below its lowest visible control: the
    // engagement date when shown, else the lowest row of people.
    QLayout* layout = gbxSales->layout();
    if (!layout)
        return;
    gbxSales->setMinimumHeight(0);
    gbxSales->setMaximumHeight(QWIDGETSIZE_MAX);
    QWidget* lowest = nullptr;
    for (QWidget* w : {static_cast<QWidget*>(dtpEngagementDate), static_cast<QWidget*>(cboSalesAdmin), static_cast<QWidget*>(cboBRM),
                       static_cast<QWidget*>(cboOperations), static_cast<QWidget*>(cboDebtCollector)})
        if (w->isVisibleTo(gbxSales)) {
            lowest = w;
            break;
        }
    if (!lowest)
        return;
    // Rows spread into spare height, so the height is settled in a few
    // rounds from the group's natural one.
    gbxSales->setFixedHeight(gbxSales->sizeHint().height());
    for (int round = 0; round < 8; ++round) {
        layout->invalidate();
        layout->setGeometry(gbxSales->contentsRect());
        const int wanted = lowest->geometry().bottom() + 1 + 5;
        if (wanted == gbxSales->height())
            break;
        gbxSales->setFixedHeight(wanted);
    }
}

// ---- account-type tree

TOrvoCustTypeList& TfmCustomer::GetCustTypes()
{
    if (!FCustTypes)
        FCustTypes = std::make_unique<TOrvoCustTypeList>();
    FCustTypes->Clear();
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        auto* t = static_cast<TOrvoCustTypeItem*>(FCustTypes->Add());
        t->SetID(item->data(0, OrvoIDRole).toInt());
        t->SetDescription(item->text(0));
        t->SetSelected(item->checkState(0) == Qt::Checked);
        t->SetEngagementDateApplicable(item->data(0, EngagementDateRole).toBool());
    }
    return *FCustTypes;
}

void TfmCustomer::SetCustTypes(const TOrvoCustTypeList& Value)
{
    const QSignalBlocker block(tvAccountTypes);
    tvAccountTypes->clear();
    for (const TOrvoItem* entry : Value) {
        const auto* t = static_cast<const TOrvoCustTypeItem*>(entry);
        auto* item = new QTreeWidgetItem(tvAccountTypes, {t->GetDescription()});
        item->setData(0, OrvoIDRole, t->GetID());
        item->setData(0, EngagementDateRole, t->GetEngagementDateApplicable());
        item->setCheckState(0, t->GetSelected() ? Qt::Checked : Qt::Unchecked);
    }
    ApplyCustTypeCheckRules();
}

void TfmCustomer::ApplyCustTypeCheckRules()
{
    const QSignalBlocker block(tvAccountTypes);
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        const int id = item->data(0, OrvoIDRole).toInt();
        bool enabled = true;
        switch (customerform::CustTypeRight(id)) {
        case customerform::TCustTypeRight::StockAccounts: enabled = Allowed(secaStockAcctAddOrChange); break;
        case customerform::TCustTypeRight::BusinessPartner: enabled = Allowed(secaCheckOrUncheckBP); break;
        case customerform::TCustTypeRight::None: break;
        }
        item->setFlags(enabled ? (item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled)
                               : (item->flags() & ~Qt::ItemIsUserCheckable & ~Qt::ItemIsEnabled));
    }
}

bool TfmCustomer::CustTypeTicked(int CustTypeID) const
{
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        if (item->data(0, OrvoIDRole).toInt() == CustTypeID)
            return item->checkState(0) == Qt::Checked;
    }
    return false;
}

const QList<int>& TfmCustomer::AcctOwnerCustTypes()
{
    if (!FAcctOwnerCustTypes) {
        QList<int> ids;
        dbproc::QueryDatabase(QStringLiteral("select*from dbo.CustType where AcctOwnerFlag = 'TRUE'"),
                              [&ids](db::DataSet& Row) { ids << Row.FieldByName(QStringLiteral("CustTypeID")).AsInteger(); });
        FAcctOwnerCustTypes = ids;
    }
    return *FAcctOwnerCustTypes;
}

bool TfmCustomer::IsOwnerTypeFlagged()
{
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked && AcctOwnerCustTypes().contains(item->data(0, OrvoIDRole).toInt()))
            return true;
    }
    return false;
}

void TfmCustomer::CustTypeItemChanged(QTreeWidgetItem* Item)
{
    const int id = Item->data(0, OrvoIDRole).toInt();
    const bool ticked = Item->checkState(0) == Qt::Checked;
    if (IsOwnerTypeFlagged()) {
        if (FSalesIndicatorFromOwner)
            SetSalesIndicatorFromOwner(false);
    } else if (!FSalesIndicatorFromOwner) {
        SetSalesIndicatorId(FOriginalSalesIndicatorId);
    }
    if (id == 2 && ticked) {
        for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = tvAccountTypes->topLevelItem(i);
            if (other->data(0, OrvoIDRole).toInt() == 5 && other->checkState(0) != Qt::Checked)
                other->setCheckState(0, Qt::Checked);
        }
    }
    if (id == 10 && ticked)
        WarnPersonNeeded(false);
    UpdateDependentControls();
}

// ---- lists of the record

TOrvoCustAccountRelationshipList& TfmCustomer::GetAccountRelationships()
{
    if (!FAccountRelationships)
        FAccountRelationships = std::make_unique<TOrvoCustAccountRelationshipList>();
    return *FAccountRelationships;
}

void TfmCustomer::SetAccountRelationships(const TOrvoCustAccountRelationshipList& Value)
{
    GetAccountRelationships().Assign(Value);
    Value.AssignTo(*lvPaysFor);
}

TOrvoStatusList& TfmCustomer::GetStatus()
{
    if (!FStatus)
        FStatus = std::make_unique<TOrvoStatusList>();
    for (int i = 0; i < lvStatus->topLevelItemCount() && i < FStatus->Count(); ++i)
        FStatus->GetItem(i)->SetSelected(lvStatus->topLevelItem(i)->checkState(0) == Qt::Checked);
    return *FStatus;
}

void TfmCustomer::SetStatus(const TOrvoStatusList& Value)
{
    if (!FStatus)
        FStatus = std::make_unique<TOrvoStatusList>();
    FStatus->Assign(Value);
    FStatus->AssignTo(*lvStatus);
    for (int i = 0; i < lvStatus->topLevelItemCount() && i < Value.Count(); ++i)
        lvStatus->topLevelItem(i)->setCheckState(0, Value.GetItem(i)->GetSelected() ? Qt::Checked : Qt::Unchecked);
}

TOrvoCustTaskFilterList& TfmCustomer::GetTaskFilter()
{
    if (!FCustTaskFilterList)
        FCustTaskFilterList = std::make_unique<TOrvoCustTaskFilterList>();
    FCustTaskFilterList->Clear();
    for (int i = 0; i < clbTaskFilter->count(); ++i) {
        QListWidgetItem* line = clbTaskFilter->item(i);
        auto* f = static_cast<TOrvoCustTaskFilter*>(FCustTaskFilterList->Add());
        f->SetDescription(line->text());
        f->SetEnabled(line->checkState() == Qt::Checked);
        f->SetTaskSubCategoryID(line->data(OrvoIDRole).toInt());
        if (FOldCustTaskFilterList && i < FOldCustTaskFilterList->Count())
            f->SetHasChanged(static_cast<TOrvoCustTaskFilter*>(FOldCustTaskFilterList->GetItem(i))->GetEnabled() != f->GetEnabled());
    }
    return *FCustTaskFilterList;
}

void TfmCustomer::SetTaskFilter(const TOrvoCustTaskFilterList& Value)
{
    if (!FOldCustTaskFilterList)
        FOldCustTaskFilterList = std::make_unique<TOrvoCustTaskFilterList>();
    FOldCustTaskFilterList->Assign(Value);
    Value.AssignTo(*clbTaskFilter);
    clbTaskFilter->setEnabled(Allowed(actTaskFilter));
}

ICustBillingCollections* TfmCustomer::GetBillingCollections()
{
    if (!FBilling && TCustomerSeams::BillingCollections)
        FBilling = TCustomerSeams::BillingCollections();
    return FBilling.get();
}

TCustBillingCollections* TfmCustomer::Billing() const
{
    return dynamic_cast<TCustBillingCollections*>(const_cast<TfmCustomer*>(this)->GetBillingCollections());
}

// ---- recurring charges

void TfmCustomer::BuildChargesTree()
{
    const bool isNew = GetID() <= 0;
    frCharges->Load(isNew, isNew && GetMasterStatusID() == 9);
}

void TfmCustomer::LoadPbxLists() { frProfile->LoadPbxLists(); }

void TfmCustomer::ShowPrepayments()
{
    const QSignalBlocker block(lvPrepayments);
    lvPrepayments->clear();
    TCustBillingCollections* billing = Billing();
    QListWidgetItem* service = lbPrepaidServices->currentItem();
    if (!billing || !service)
        return;
    for (const TOrvoItem* entry : billing->Prepayments) {
        const auto* p = static_cast<const TOrvoCustPrepayment*>(entry);
        if (p->GetServiceID() != service->data(OrvoIDRole).toInt())
            continue;
        new QTreeWidgetItem(lvPrepayments, {QString::number(p->GetTransactionAmount().ToDouble(), 'f', 2),
                                            QString::number(p->GetBalance().ToDouble(), 'f', 2),
                                            rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), p->GetTimestamped())});
    }
}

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
    frCharges->EditCharge(Item, GetID() > 0);
}

// ---- account relationships, PBX technicians, industry, BV hint

void TfmCustomer::AddAccountRelationships()
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    list->SetFilterCompanyID(GetCompanyID());
    list->SetAllowEditCompany(false);
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return;
    TOrvoIDStringList numbers, names, companies;
    list->GetSelectedItems(QStringLiteral("CustID"), QStringLiteral("AcctNo"), numbers);
    list->GetSelectedItems(QStringLiteral("CustID"), list->GetSelectDefinition().TextField, names);
    list->GetSelectedItems(QStringLiteral("CustID"), QStringLiteral("CompanyID"), companies);
    const rtl::TDateTime now = fn::ServerDateTime();
    const int me = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
    TOrvoCustAccountRelationshipList& relationships = GetAccountRelationships();
    for (int i = 0; i < numbers.Count(); ++i) {
        auto* r = static_cast<TOrvoCustAccountRelationship*>(relationships.Add());
        r->SetID(0);
        r->SetMasterCustID(GetID());
        r->SetSlaveCustID(numbers.GetObjectID(i));
        r->SetSlaveAcctNo(numbers.GetDescriptionValue(i));
        r->SetSlaveAcctName(i < names.Count() ? names.GetDescriptionValue(i) : QString());
        bool ok = false;
        const int company = i < companies.Count() ? companies.GetDescriptionValue(i).toInt(&ok) : -1;
        r->SetSlaveCustCompanyID(ok ? company : -1);
        r->SetTimestamped(now);
        r->SetContactID(me);
        r->SetHasChanged(true);
    }
    relationships.AssignTo(*lvPaysFor);
}

void TfmCustomer::RemoveAccountRelationship()
{
    QTreeWidgetItem* row = lvPaysFor->currentItem();
    if (!row)
        return;
    // The rows are the relationships not marked deleted, in list order.
    int shown = lvPaysFor->indexOfTopLevelItem(row);
    TOrvoCustAccountRelationshipList& relationships = GetAccountRelationships();
    for (int i = 0; i < relationships.Count(); ++i) {
        TOrvoCustAccountRelationship* r = relationships.GetRelationship(i);
        if (r->GetDeleted())
            continue;
        if (shown-- == 0) {
            r->SetDeleted(true);
            r->SetHasChanged(true);
            break;
        }
    }
    relationships.AssignTo(*lvPaysFor);
}

void TfmCustomer::ManagePbxTechnicians() { frProfile->ManagePbxTechnicians(); }

void TfmCustomer::EditIndustry() { frProfile->EditIndustry(); }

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
    if (Event->type() == QEvent::ToolTip
        && (Watched == cboBusiness || Watched == cboVolume || Watched == imgBVInfo)) {
        actBVProfileHint->Execute();
        return true;
    }
    // Keys of the lists: Insert adds, Delete deletes, Enter edits.
    if (Event->type() == QEvent::KeyPress && (Watched == lvAdditionalAccNos || Watched == tvCharges)) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        QAction* action = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            action = Watched == tvCharges ? actEditCharge : actEditAdditionalAccNos;
        else if (Watched == lvAdditionalAccNos && key->key() == Qt::Key_Insert)
            action = actInsertAdditionalAccNos;
        else if (Watched == lvAdditionalAccNos && key->key() == Qt::Key_Delete)
            action = actDeleteAdditionalAccNos;
        if (action) {
            TfrBasic::ExecuteAction(action);
            return true;
        }
    }
    return TfmBasicDBEditCust::eventFilter(Watched, Event);
}

// ---- BP agreement

bool TfmCustomer::GetHasBpAgreement() const { return chkBpExists->isChecked(); }

void TfmCustomer::SetHasBpAgreement(bool Value)
{
    chkBpExists->setChecked(Value);
    SetBpExists(Value, true);
}

void TfmCustomer::SetBpExists(bool Value, bool)
{
    for (QDateEdit* d : {dtpBpSigned, dtpBpRenewal, dtpBpCutOff}) {
        d->setEnabled(Value);
        d->setDisplayFormat(Value ? QStringLiteral("yyyy/MM/dd") : QStringLiteral(" "));
    }
    dtpBpSigned->setEnabled(Value && Allowed(secaBpAgreementDatesEdit));
    dtpBpRenewal->setEnabled(Value && Allowed(secaBpAgreementDatesEdit));
    cboBpTerm->setVisible(Value);
    cboBpTermBlank->setVisible(!Value);
    cboBpTerm->setEnabled(Allowed(secaBpAgreementDatesEdit));
    lblBpWillBeCleared->setVisible(FOriginalHasBpAgreementDate && !Value);
    UpdateDependentControls();
    RecalcCutOffDate();
}

rtl::TDateTime TfmCustomer::GetBpSignedDate() const { return rtl::FromQDate(dtpBpSigned->date()); }

void TfmCustomer::SetBpSignedDate(rtl::TDateTime Value)
{
    dtpBpSigned->setDate(double(Value) == 0 ? rtl::ToQDate(rtl::DateOf(fn::ServerDateTime())) : rtl::ToQDate(Value));
    RecalcCutOffDate();
}

rtl::TDateTime TfmCustomer::GetBPRenewalDate() const { return rtl::FromQDate(dtpBpRenewal->date()); }

void TfmCustomer::SetBPRenewalDate(rtl::TDateTime Value)
{
    dtpBpRenewal->setDate(double(Value) == 0 ? rtl::ToQDate(rtl::DateOf(fn::ServerDateTime())) : rtl::ToQDate(Value));
}

std::uint8_t TfmCustomer::GetBpTermInMonths() const
{
    return cboBpTerm->currentIndex() < 0 ? 0 : std::uint8_t(cboBpTerm->currentData(OrvoIDRole).toInt());
}

void TfmCustomer::SetBpTermInMonths(std::uint8_t Value)
{
    SetComboID(cboBpTerm, Value == 12 ? 12 : 24);
}

void TfmCustomer::RecalcCutOffDate()
{
    if (!dtpBpCutOff)
        return;
    const QDate cutOff = customerform::BpCutOffDate(dtpBpSigned->date(), GetBpTermInMonths());
    dtpBpCutOff->setDate(cutOff);
    const qint64 days = cutOff.daysTo(dtpBpRenewal->date());
    lblBpDaysCounter->setText(QString::number(days) + QStringLiteral(" days"));
    const customerform::TBpDaysBand band = customerform::BpDaysBand(days);
    const bool visible = band != customerform::TBpDaysBand::Hidden;
    const QColor colour = band == customerform::TBpDaysBand::Red     ? QColor(Qt::red)
                          : band == customerform::TBpDaysBand::Green ? QColor(Qt::darkGreen)
                                                                     : palette().color(QPalette::WindowText);
    for (QWidget* w : {static_cast<QWidget*>(lblBpDaysCounter), static_cast<QWidget*>(dtpBpCutOff)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, colour);
        p.setColor(QPalette::Text, colour);
        w->setPalette(p);
    }
    lblBpDaysCounter->setVisible(visible && chkBpExists->isChecked());
}

// ---- engagement date, sales indicator, profile

INullDateTimePtr TfmCustomer::GetEngagementDate() const
{
    auto value = std::make_shared<TNullDateTime>();
    // Setting the date alone leaves the value null.
    value->SetDateTime(!chkEngagementDate->isChecked(), rtl::FromQDate(dtpEngagementDate->date()));
    return value;
}

void TfmCustomer::SetEngagementDate(const INullDateTimePtr& Value)
{
    const bool set = Value && !Value->GetIsNull();
    chkEngagementDate->setChecked(set);
    if (set)
        dtpEngagementDate->setDate(rtl::ToQDate(Value->GetDateTime()));
}

const QList<TSalesIndicator>& TfmCustomer::GetSalesIndicatorList()
{
    if (!FSalesIndicatorList)
        FSalesIndicatorList = LoadSalesIndicators();
    return *FSalesIndicatorList;
}

int TfmCustomer::GetSalesIndicatorId() const { return ComboID(cboSalesIndicator); }
void TfmCustomer::SetSalesIndicatorId(int Value) { SetComboID(cboSalesIndicator, Value); }
QString TfmCustomer::GetSalesIndicatorDescription() const { return cboSalesIndicator->currentText(); }
void TfmCustomer::SetSalesIndicatorDescription(const QString& Value) { cboSalesIndicator->setCurrentIndex(cboSalesIndicator->findText(Value)); }

void TfmCustomer::SetSalesIndicatorColour(int Value)
{
    if (Value == FSalesIndicatorColour)
        return;
    FSalesIndicatorColour = Value;
    QPalette p = cboSalesIndicator->palette();
    p.setColor(QPalette::Button, ui::ToQColor(rtl::TColor(Value)));
    cboSalesIndicator->setPalette(p);
}

void TfmCustomer::SetSalesIndicatorFromOwner(bool Value)
{
    FSalesIndicatorFromOwner = Value;
    const bool editable = !Value && Allowed(secaAllowChangeSalesIndicator);
    cboSalesIndicator->setEnabled(editable);
    btnClearSalesIndicator->setEnabled(editable);
}

int TfmCustomer::GetSubIndustryId() const { return frProfile->GetSubIndustryId(); }
void TfmCustomer::SetSubIndustryId(int Value) { frProfile->SetSubIndustryId(Value); }
TNullBoolean TfmCustomer::GetPrimSegInternat() const { return frProfile->GetPrimSegInternat(); }
void TfmCustomer::SetPrimSegInternat(TNullBoolean Value) { frProfile->SetPrimSegInternat(Value); }
std::uint8_t TfmCustomer::GetPropTypeId() const { return frProfile->GetPropTypeId(); }
void TfmCustomer::SetPropTypeId(std::uint8_t Value) { frProfile->SetPropTypeId(Value); }
double TfmCustomer::GetYearsAtProp() const { return frProfile->GetYearsAtProp(); }
void TfmCustomer::SetYearsAtProp(double Value) { frProfile->SetYearsAtProp(Value); }

bool TfmCustomer::IsPotentialCustomer() const
{
    throw EOrvoException(QStringLiteral("not implemented"));
}

// ======================================================================
// Rules

void TfmCustomer::CheckViewPerm()
{
    TfmBasicDBEditCust::CheckViewPerm();
    if (!speCallFreq)
        return;
    const bool freq = Allowed(secaChangeFreqServiceCalls);
    fn::EnableControls({speCallFreq, chkCallFreqOverride}, freq);
    fn::EnableControl(cboBusiness, Allowed(secChangeBusinessProfile));
    const bool companyOffice = GetCustomerID() <= 0 || Allowed(secaChangeOfficeOrCompany);
    fn::EnableControls({cboCompany, lblCompany, cboOffice, lblOffice}, companyOffice);
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsDealerBilling), !IsBusinessPartner() && Allowed(secaViewDealerCustomisedBillingTab));
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsTraffic), Allowed(secaViewTrafficTab));
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsCUG), GetID() > 0 && Allowed(secaShowCUGTab));
    if (FfrCustTraffic)
        FfrCustTraffic->SetAllowEdit(Allowed(secaEditTrafficTab));
    const bool engagement = Allowed(secaAllowEditEngagementDate);
    dtpEngagementDate->setReadOnly(!engagement);
    chkEngagementDate->setEnabled(engagement);
    chkManualVetting->setVisible(IsBusinessPartner());
    chkManualVetting->setEnabled(Allowed(secaAllowChangeManualVetting));
    cboChargeInterest->setEnabled(Allowed(actChargeInterest));
    chkNotifyNonBrm->setEnabled(Allowed(secaAlertNonBrmChange));
    for (QAction* item : clbTaskFilter->actions())
        item->setEnabled(Allowed(actTaskFilter));
    ApplyCustTypeCheckRules();
    // A refresh re-applies the unguarded Save; the save rule stays.
    if (FAllowEdit)
        actSave->SetAllowEnabled(IsSaveAllowed());
}

bool TfmCustomer::IsSaveAllowed() const
{
    return customerform::MaySave({Allowed(actCustInsertOrEdit), Allowed(actInsertPotentialCust), Allowed(actEditPotentialCust)},
                                 GetMasterStatusID(), FDefaultCustCatIDPotential);
}

void TfmCustomer::ApplyEditPermissions()
{
    actSave->SetAllowEnabled(IsSaveAllowed());
    actSave->SetEnabled(FAllowEdit);
    fn::SetTabSheetVisible(pcMain, pcMain->indexOf(tsSVA), Allowed(secaSVAVisible));
    frSVAStatus->SetComboBoxReadOnly(!Allowed(secaSVAAllowChange));
    frConsumerType->SetComboBoxReadOnly(!(GetID() <= 0 || Allowed(secaCPAVisible)));
    const bool bp = IsBusinessPartner();
    const bool debitOrder = !bp || Allowed(secaEditBpBankDetails);
    gbxDebitOrder->setEnabled(debitOrder);
    auto* banking = static_cast<TfrBankingDetails*>(pnlBanking);
    banking->SetAccessLevel(debitOrder                     ? BankingDetailsAccessLevel::ReadAndEdit
                            : FCustCompanyCountryID == customerform::HomeCountryID ? BankingDetailsAccessLevel::ReadOnlyPartial
                                                         : BankingDetailsAccessLevel::ReadOnlyAll);
    const bool regNos = !bp || Allowed(secaEditRegNos);
    fn::EnableControls({edtRegNo, edtVATRegNo}, regNos);
}

void TfmCustomer::UpdateDependentControls()
{
    if (!gbxBpAgreement)
        return;
    gbxBpAgreement->setVisible(Allowed(secaBpAgreementDatesView) && (chkBpExists->isChecked() || IsBusinessPartner()));
    chkBpExists->setEnabled(gbxBpAgreement->isVisibleTo(this)
                            && (chkBpExists->isChecked() ? Allowed(secaBpAgreementDatesDelete) : Allowed(secaBpAgreementDatesEdit)));
    bool flagTicked = false;
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        flagTicked = flagTicked || (item->checkState(0) == Qt::Checked && item->data(0, EngagementDateRole).toBool());
    }
    const bool showEngagement = flagTicked || chkEngagementDate->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblEngagementDate), static_cast<QWidget*>(dtpEngagementDate),
                       static_cast<QWidget*>(chkEngagementDate)})
        w->setVisible(showEngagement);
    lblEngagementNotApplicable->setVisible(showEngagement && !flagTicked);
    FitSalesGroup();
    chkManualVetting->setVisible(IsBusinessPartner());
    chkManualVetting->setEnabled(Allowed(secaAllowChangeManualVetting));
    SetSalesIndicatorFromOwner(FSalesIndicatorFromOwner);
    const bool discount = GetAccountTypeID() == 2
        && (Allowed(secaEditDebitOrderSettlementDiscount) || Allowed(secaEditDebitOrderSettlementDiscountMax3Percent));
    fn::EnableControls({edtDiscount, lblDiscount}, discount);
}

void TfmCustomer::PopultateDebitOrderDateCombo()
{
    QList<QPair<int, QString>> entries;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewValidDebitDays @custID = :custID, @companyID = :companyID, @contactID = :contactID"),
                          {GetID(), GetCompanyID() == -1 ? QVariant() : QVariant(GetCompanyID()),
                           OrvoGlobals().DBOrvo().DataModule().CurrentUserID()},
                          [&entries](db::DataSet& Row) {
                              entries.append({Row.FieldByName(QStringLiteral("day")).AsInteger(),
                                              Row.FieldByName(QStringLiteral("description")).AsString()});
                          });
    FillCombo(cboDebitOrderDate, entries);
    if (cboDebitOrderDate->count() > 0)
        cboDebitOrderDate->setCurrentIndex(0);
}

void TfmCustomer::LoadGeoCode()
{
    const TLocationCoord2D geo = CustomerInterface().GetCustomerGeocode(GetID());
    cboGeoCode->clear();
    if (geo.Latitude != 0 || geo.Longitude != 0) {
        cboGeoCode->addItem(QString::asprintf("Lat: %10.6f Lon: %10.6f", geo.Latitude, geo.Longitude));
        // The coordinates are the path; anything else in it is percent-encoded.
        const QString path = QString::asprintf("/maps/place/%18.15f,%18.15f", geo.Latitude, geo.Longitude).remove(QLatin1Char(' '));
        FMapAddress = MapServiceHost + QString::fromLatin1(QUrl::toPercentEncoding(path, "/,.-"));
        cboGeoCode->setCurrentIndex(0);
    } else {
        FMapAddress.clear();
    }
    const bool any = !cboGeoCode->currentText().isEmpty();
    actGoogleMaps->SetEnabled(any);
    btnMaps->setEnabled(any);
}

// ---- pages on demand

void TfmCustomer::OnPageChanged(int Index)
{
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
    if (!FfrCustCUG && TCustomerFormSeams::CugFrameClass) {
        FfrCustCUG = TCustomerFormSeams::CugFrameClass(tsCUG);
        FfrCustCUG->SetDatabaseConnection(CustomerInterface().GetDbCust());
        if (auto* box = qobject_cast<QBoxLayout*>(tsCUG->layout()))
            box->insertWidget(0, FfrCustCUG->Widget(), 1);
        else
            tsCUG->layout()->addWidget(FfrCustCUG->Widget());
        FfrCustCUG->Widget()->show();
    }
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
        if (auto* box = qobject_cast<QBoxLayout*>(tsTraffic->layout()))
            box->insertWidget(0, FfrCustTraffic, 1);
        else
            tsTraffic->layout()->addWidget(FfrCustTraffic);
        FfrCustTraffic->show();
        FfrCustTraffic->SetAllowEdit(Allowed(secaEditTrafficTab));
    }
    if (!FfrCustTraffic->FTrafficLoaded)
        FfrCustTraffic->Load(GetID());
}

void TfmCustomer::ShowTariffDiscountsTab(bool Show)
{
    if (Show && !FTariffTDiscountsTab && GetID() > 0 && Allowed(secaShowTariffDiscountsTab)) {
        FCustTariffTypeDiscountsFrame = TfmMain::CreateRegisteredForm(QStringLiteral("TfrCustTariffTypeDiscounts"));
        if (!FCustTariffTypeDiscountsFrame)
            return;
        FCustTariffTypeDiscountsFrame->setProperty("CustID", GetID());
        FTariffTDiscountsTab = FCustTariffTypeDiscountsFrame;
        pcMain->addTab(FTariffTDiscountsTab, QStringLiteral("Tariff Discounts"));
    } else if (!Show && FTariffTDiscountsTab) {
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
    if (name.isEmpty() || name == FInitAcctName)
        return true;
    if (!FClashForm)
        FClashForm = new TfmViewCustomerClash(this);
    FClashForm->EnsureCreated();
    FClashForm->SetDataModule(&CustomerInterface());
    FClashForm->SetAcctName(name);
    FClashForm->SetCustID(GetID());
    return FClashForm->Execute() == 0 || FClashForm->ShowModal() != ui::ModalResult::mrCancel;
}

int TfmCustomer::DiscountLimitHundredths() const
{
    return customerform::DiscountLimitHundredths(Allowed(secaEditDebitOrderSettlementDiscountMax3Percent),
                                                 Allowed(secaEditDebitOrderSettlementDiscount));
}

void TfmCustomer::ValidateForm()
{
    const auto fail = [this](QWidget* page, QWidget* control, auto error) {
        FailAt(pcMain, page, control, std::make_exception_ptr(error));
    };
    auto* banking = static_cast<TfrBankingDetails*>(pnlBanking);
    if (GetAcctName().isEmpty())
        fail(nullptr, edtAccountName, ECannotBeEmpty(QStringLiteral("Account Name")));
    if (FCheckCustData && GetAccountTypeID() == -1)
        fail(tsBilling, cboPaymentType, EMustBeSelected(QStringLiteral("Payment Type on the Billing tab")));
    const QString bankAcctNo = GetBankAccountNo();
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
        if (const auto excluded = customerform::MasterTelNoExcluded(DigitsOf(country) + DigitsOf(area) + DigitsOf(number),
                                                                    THelperSeams::Setting(QStringLiteral("MasterTelNoExclusionList"))))
            fail(nullptr, nullptr, EOrvoException(*excluded));
    }
    rtl::Currency discount;
    try {
        discount = GetDebitOrderSettlementDiscount();
    } catch (const rtl::EConvertError&) {
        FailAt(pcMain, tsBilling, edtDiscount, std::current_exception());
    }
    if (GetID() == -1 || discount.Raw() != FOldDebitOrderSettlementDiscount.Raw()) {
        if (const auto outOfRange = customerform::DiscountOutOfRange(discount, DiscountLimitHundredths()))
            fail(nullptr, nullptr, EOrvoException(*outOfRange));
    }
    if (FfrCustCUG && FfrCustCUG->IsAllowedToSave() && FfrCustCUG->GetModified()) {
        try {
            FfrCustCUG->Validate();
        } catch (...) {
            FailAt(pcMain, tsCUG, nullptr, std::current_exception());
        }
    }
    if (!customerform::IsValidVatRegNo(GetVATRegNo(), FCustCompanyCountryID))
        fail(nullptr, nullptr, EOrvoException(customerform::VatRegNoText));
    if (GetDebitOrderDayOfMonth() == -1)
        fail(nullptr, nullptr, EMustBeSelected(QStringLiteral("Debit Order Date")));
}

void TfmCustomer::actSaveExecute()
{
    if (!FClashForm && !CheckAccountNameClash())
        return;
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
    const bool inserting = entity->GetID() == -1;
    try {
        // The record validates and saves in one transaction and is copied
        // back (a new customer's ID with it).
        entity->Copy_(*this);
        entity->Save();
        Copy_(*entity);
    } catch (...) {
        RestoreEntityAfterFailedSave(entity, inserting);
        throw;
    }
    // The closed user groups come before the form closes: their failure
    // keeps the form open on the "CUG" tab.
    if (FfrCustCUG && FfrCustCUG->IsAllowedToSave() && FfrCustCUG->GetModified()) {
        try {
            FfrCustCUG->SaveCUG();
        } catch (...) {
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
             if (frSiteInformation->FSomethingChanged)
                 frSiteInformation->Save(GetCustomerID());
         }},
        {"dealer customised billing", [this] { frDealerBilling->Save(); }},
        {"owner cascade",
         [this] {
             if (FCascadeAccountOwnerChanges)
                 CustomerInterface().CascadeAccountOwner(GetID(), FUOwnerID);
         }},
        {"traffic flags",
         [this, trafficShown] {
             if (trafficShown && FfrCustTraffic->GetModified())
                 FfrCustTraffic->Save();
         }},
    };
    std::exception_ptr failure;
    for (const auto& [name, step] : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            failure = std::make_exception_ptr(EOrvoException(
                QStringLiteral("The customer was saved, but saving its %1 failed:\r\n%2").arg(QString::fromLatin1(name), QString::fromUtf8(e.what()))));
            break;
        }
    }
    // The customer is saved: the form closes with OK, also after a failed step.
    TfmBasicEdit::Save();
    if (failure)
        std::rethrow_exception(failure);
}

void TfmCustomer::WarnPersonNeeded(bool AfterSave)
{
    // A new customer's count is not known (-1): it has none either.
    if (FContactCount > 0)
        return;
    bool needed = false;
    QString lines;
    for (int i = 0; i < tvAccountTypes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tvAccountTypes->topLevelItem(i);
        if (!item->data(0, EngagementDateRole).toBool())
            continue;
        needed = needed || item->checkState(0) == Qt::Checked;
        lines += QStringLiteral(" - ") + item->text(0) + QStringLiteral("\r\n");
    }
    if (!needed)
        return;
    ui::MessageDlg(QStringLiteral("Warning: ")
                       + (AfterSave ? QStringLiteral("The account was saved, but") : QStringLiteral("After the account is saved,"))
                       + QStringLiteral("\r\nyou MUST add a \"Person\" for it to work correctly.")
                       + QStringLiteral(" This apply to these account types: \r\n") + lines + QStringLiteral("\r\n"),
                   ui::MsgDlgType::mtInformation, {ui::MsgDlgBtn::mbOK});
}

void TfmCustomer::Undo()
{
    DoDataModeAction();
    frSiteInformation->Load(GetCustomerID());
    if (FfrCustCUG) {
        FfrCustCUG->ClearAllItems();
        if (pcMain->currentWidget() == tsCUG)
            LoadCugPage();
    }
    if (FfrCustTraffic) {
        FfrCustTraffic->ClearAllCheckBoxes();
        FfrCustTraffic->FTrafficLoaded = false;
        if (pcMain->currentWidget() == tsTraffic)
            LoadTrafficPage();
    }
}

void TfmCustomer::FillWithData()
{
    const int me = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
    SetAcctName(QUuid::createUuid().toString());
    SetMasterStatusID(1);
    SetCompanyID(1);
    SetOfficeID(2);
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
    form->ShowInMode(TUpdateKind::ukModify, CustID);
}

void TimedCustomerFormLoad(int CustID, const std::function<void(const QString& Step)>& StepDone)
{
    auto* form = TfmBasic::Create<TfmCustomer>();
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->PrepareInMode(TUpdateKind::ukModify, CustID);
    form->show();
    StepDone(QStringLiteral("Show"));
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(CustID);
    StepDone(QStringLiteral("Load"));
    CopyOrvoCustomer(*customer, *form);
    StepDone(QStringLiteral("CopyOrvoCustomer"));
    form->frSiteInformation->Load(CustID);
    StepDone(QStringLiteral("SiteInformation"));
    form->LoadGeoCode();
    StepDone(QStringLiteral("GeoCode"));
    form->SetHasBpAgreement(form->GetHasBpAgreement());
    StepDone(QStringLiteral("BpAgreement"));
    form->UpdateDependentControls();
    StepDone(QStringLiteral("EngagementDate"));
    form->RefreshStaffLists();
    StepDone(QStringLiteral("InitUsers"));
}
