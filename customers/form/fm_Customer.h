#pragma once
// "Customer": the window in which staff create and maintain one customer
// account. It implements IOrvoCustomer over its controls, so the record and
// the form exchange their whole state with CopyOrvoCustomer both ways. The
// openers (the customer list, the permission window) show it modally:
//
//   std::unique_ptr<TfmCustomer> f(TfmBasic::Create<TfmCustomer>());
//   f->DataModule()->SetDataMode(TUpdateKind::ukModify);
//   f->SetID(custID);                       // not for ukInsert
//   if (f->ShowModal() == ui::ModalResult::mrOk) ... saved
//
// Save: the clash check (once), the form's own checks in order (each names
// the page and the control it moves to), the record's save in one
// transaction, then each after-step on its own (closed user groups, site
// information, dealer billing, owner cascade, traffic flags); an after-step
// that fails leaves the customer saved and names the step.
#include "customers/bases/fm_BasicDBEditCust.h"
#include "customers/form/un_CustomerFormSeams.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_Companies.h"
#include "core/types/un_Types.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCustBillingCollections;
class TfmViewCustomerClash;
class TfrSelectCPAconsumerType;
class TfrSelectCustCompanyType;
class TfrCustAdditionalAccNos;
class TfrCustCharges;
class TfrCustTraffic;
class TfrDealerCustomisedBilling;
class TfrSelectSVAstatus;
class TfrSiteInformation;
class TfrCustomerProfile;
class TfrCustomerGeneral;
class TfrCustomerAdditional;
class TfrCustomerBilling;
class TfrCustAccountRelationships;
class TSecureAction;

class TfmCustomer : public TfmBasicDBEditCust, public virtual IOrvoCustomer {
    Q_OBJECT
public:
    explicit TfmCustomer(QWidget* AOwner = nullptr);
    ~TfmCustomer() override;

    // Where the "Google Maps" action points; the path "/maps/place/lat,lon" follows.
    static inline const QString MapServiceHost = QStringLiteral("https://www.google.com");
    // "Fill With Data" shows in a development build or under a debugger.
    // Installed by: none in the program (the build flag and the debugger are
    // asked); tests replace it.
    static inline std::function<bool()> DevelopmentToolsAllowed;

    // ---- IOrvoPersistentObject
    void SetID(int Value) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Load(int ID) override;
    // The form's save after its checks: the record's save, then the after-steps.
    void Save() override;
    TfmBasicDBEditDef GetDefinition() const override;
    void DoDataModeAction() override;
    void SetCustomerID(int Value) override;
    void InitControls() override;
    void CheckViewPerm() override;

    // ---- IOrvoCustomer over the controls
    QString GetAcctName() const override;
    void SetAcctName(const QString& Value) override;
    QString GetAcctNo() const override;
    void SetAcctNo(const QString& Value) override;
    TOrvoCustAccountRelationshipList& GetAccountRelationships() override;
    void SetAccountRelationships(const TOrvoCustAccountRelationshipList& Value) override;
    int GetAccountTypeID() const override;
    void SetAccountTypeID(int Value) override;
    rtl::TStringList& GetAddress() override;
    void SetAddress(const rtl::TStringList& Value) override;
    int GetChargeInterestID() const override;
    void SetChargeInterestID(int Value) override;
    QString GetCity() const override;
    void SetCity(const QString& Value) override;
    int GetCompanyID() const override;
    void SetCompanyID(int Value) override;
    int GetCountryID() const override { return FCountryID; }
    void SetCountryID(int Value) override;
    QString GetCPAConsumerType() const override;
    void SetCPAConsumerType(const QString&) override {}
    int GetCPAConsumerTypeID() const override;
    void SetCPAConsumerTypeID(int Value) override;
    TOrvoCustTypeList& GetCustTypes() override;
    void SetCustTypes(const TOrvoCustTypeList& Value) override;
    TDebitOrderDayOfMonth GetDebitOrderDayOfMonth() const override;
    void SetDebitOrderDayOfMonth(TDebitOrderDayOfMonth Value) override;
    rtl::Currency GetDebitOrderSettlementDiscount() const override;
    void SetDebitOrderSettlementDiscount(rtl::Currency Value) override;
    int GetFreqCSCalls() const override;
    void SetFreqCSCalls(int Value) override;
    bool GetFreqCSCallsOverride() const override;
    void SetFreqCSCallsOverride(bool Value) override;
    int GetMasterStatusID() const override;
    void SetMasterStatusID(int Value) override;
    QString GetMasterTelNo() const override;
    void SetMasterTelNo(const QString& Value) override;
    rtl::TStringList& GetNote() override;
    void SetNote(const rtl::TStringList& Value) override;
    int GetOfficeID() const override;
    void SetOfficeID(int Value) override;
    int GetProfileBusinessID() const override;
    void SetProfileBusinessID(int Value) override;
    int GetProfileStrategyID() const override;
    void SetProfileStrategyID(int Value) override;
    int GetProfileVolumeID() const override;
    void SetProfileVolumeID(int Value) override;
    QString GetReference() const override;
    void SetReference(const QString& Value) override;
    QString GetRegNo() const override;
    void SetRegNo(const QString& Value) override;
    TOrvoStatusList& GetStatus() override;
    void SetStatus(const TOrvoStatusList& Value) override;
    rtl::TStringList& GetStreetAddress() override;
    void SetStreetAddress(const rtl::TStringList& Value) override;
    QString GetStreetAddress1() const override;
    void SetStreetAddress1(const QString& Value) override;
    QString GetStreetAddress2() const override;
    void SetStreetAddress2(const QString& Value) override;
    QString GetStreetAddress3() const override;
    void SetStreetAddress3(const QString& Value) override;
    QString GetStreetCity() const override;
    void SetStreetCity(const QString& Value) override;
    int GetStreetCountryID() const override { return FStreetCountryID; }
    void SetStreetCountryID(int Value) override;
    QString GetStreetZip() const override;
    void SetStreetZip(const QString& Value) override;
    QString GetSVAStatus() const override;
    void SetSVAStatus(const QString&) override {}
    // The picker's status; its "<all>" entry reads as no status (0).
    int GetSVAStatusID() const override;
    void SetSVAStatusID(int Value) override;
    TOrvoCustTaskFilterList& GetTaskFilter() override;
    void SetTaskFilter(const TOrvoCustTaskFilterList& Value) override;
    QString GetTradingAs() const override;
    void SetTradingAs(const QString& Value) override;
    int GetUDebtCollectorID() const override;
    void SetUDebtCollectorID(int Value) override;
    int GetUOwnerID() const override { return FUOwnerID; }
    void SetUOwnerID(int Value) override;
    QString GetURL() const override;
    void SetURL(const QString& Value) override;
    int GetUServiceID() const override;
    void SetUServiceID(int Value) override;
    int GetUTechID() const override;
    void SetUTechID(int Value) override;
    QString GetVATRegNo() const override;
    void SetVATRegNo(const QString& Value) override;
    QString GetZip() const override;
    void SetZip(const QString& Value) override;
    bool IsBusinessPartner() override { return CustTypeTicked(6); }
    bool IsDirectSales() override { return CustTypeTicked(10); }
    bool IsHardwareSupplier() override { return CustTypeTicked(2); }
    bool IsPABXSupplier() override { return CustTypeTicked(3); }
    // EOrvoException "not implemented".
    bool IsPotentialCustomer() const override;
    bool IsDRMQBranch() override { return CustTypeTicked(1); }
    bool IsOwnerTypeFlagged() override;
    bool isVatExempt() const override;
    void SetVATExempt(bool Value) override;
    int GetBRMcontactID() const override;
    void SetBRMcontactID(int Value) override;
    int GetSalesAdminContactID() const override;
    void SetSalesAdminContactID(int Value) override;
    int GetCompanyTypeId() const override;
    void SetCompanyTypeId(int Value) override;
    int getBankId() const override;
    void setBankId(int Value) override;
    QString GetBankBranchNo() const override;
    void SetBankBranchNo(const QString& Value) override;
    int GetBankAccountType() const override;
    void SetBankAccountType(int Value) override;
    QString GetBankAccountNo() const override;
    void SetBankAccountNo(const QString& Value) override;
    bool GetDoSaveBpAgreement() const override { return FDoSaveBpAgreement; }
    void SetDoSaveBpAgreement(bool Value) override { FDoSaveBpAgreement = Value; }
    bool GetHasBpAgreement() const override;
    void SetHasBpAgreement(bool Value) override;
    rtl::TDateTime GetBpSignedDate() const override;
    void SetBpSignedDate(rtl::TDateTime Value) override;
    std::uint8_t GetBpTermInMonths() const override;
    void SetBpTermInMonths(std::uint8_t Value) override;
    rtl::TDateTime GetBPRenewalDate() const override;
    void SetBPRenewalDate(rtl::TDateTime Value) override;
    bool GetNotifyNonBrmChanges() const override;
    void SetNotifyNonBrmChanges(bool Value) override;
    TCustExtensionCount GetExtensionCount() const override;
    void SetExtensionCount(TCustExtensionCount Value) override;
    INullDateTimePtr GetEngagementDate() const override;
    void SetEngagementDate(const INullDateTimePtr& Value) override;
    bool GetBpManualVetting() const override;
    void SetBpManualVetting(bool Value) override;
    int GetContactCount() const override { return FContactCount; }
    void SetContactCount(int Value) override { FContactCount = Value; }
    int GetSalesIndicatorId() const override;
    void SetSalesIndicatorId(int Value) override;
    QString GetSalesIndicatorDescription() const override;
    void SetSalesIndicatorDescription(const QString& Value) override;
    int GetSalesIndicatorColour() const override { return FSalesIndicatorColour; }
    void SetSalesIndicatorColour(int Value) override;
    bool GetSalesIndicatorFromOwner() const override { return FSalesIndicatorFromOwner; }
    void SetSalesIndicatorFromOwner(bool Value) override;
    int GetSubIndustryId() const override;
    void SetSubIndustryId(int Value) override;
    TNullBoolean GetPrimSegInternat() const override;
    void SetPrimSegInternat(TNullBoolean Value) override;
    std::uint8_t GetPropTypeId() const override;
    void SetPropTypeId(std::uint8_t Value) override;
    double GetYearsAtProp() const override;
    void SetYearsAtProp(double Value) override;
    QString GetSofsQuotationRefNo() const override;
    void SetSofsQuotationRefNo(const QString& Value) override;
    ICustBillingCollections* GetBillingCollections() override;

    // ---- rules the tests and the openers reach
    // The save as the Save button runs it: clash check, checks, save, steps.
    void actSaveExecute();
    // The form's own checks in order; the first failure raises.
    void ValidateForm();
    // False when the clash view was shown and the user chose "Sto&p".
    bool CheckAccountNameClash();
    void ApplyEditPermissions();
    void UpdateDependentControls();
    void RefreshStaffLists();
    // The company chosen by hand: offices, staff, charges, consumer type, debit days.
    void CompanyChangedByUser();
    // The form's copy of the chosen company; an empty company until one is set.
    IOrvoCompanyPtr GetCustCompany();
    // Cut-off date and the days counter from the signed date, term and expiry.
    void RecalcCutOffDate();
    void PopultateDebitOrderDateCombo();
    void LoadGeoCode();
    // "Warning: ..." when a ticked account type needs a person and there is none.
    void WarnPersonNeeded(bool AfterSave);
    bool GetCheckCustData() const { return FCheckCustData; }
    int GetDefaultCustCatIDPotential() const { return FDefaultCustCatIDPotential; }
    QString MapAddress() const { return FMapAddress; }
    // The tariff discounts page is shown (created) or removed.
    void ShowTariffDiscountsTab(bool Show);
    bool IsSaveAllowed() const;
    // "&Add" (Insert) or "&Edit" of an additional account number through its
    // dialog; a row of the same service and number takes the values.
    void EditAdditionalAccNo(bool Insert);
    // The charge dialog for a charge row of the recurring charges.
    void EditCharge(QTreeWidgetItem* Item);
    // "&Add": the customers of this customer's company chosen in the customer
    // list become accounts it pays for. "&Remove": the selected one ends.
    void AddAccountRelationships();
    void RemoveAccountRelationship();
    // The industry "...": the industries picker on the current sub-industry.
    void EditIndustry();
    // "Manage" of the technicians: their dialog for this customer, then the list again.
    void ManagePbxTechnicians();
    // The BV-profile explanation in a hint window at the mouse.
    void ShowBVProfileHint();
    static const QString BVProfileExplanation;

    // ---- pages and controls
    QTabWidget* pcMain = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsBilling = nullptr;
    QWidget* tsProfile = nullptr;
    QWidget* tsAdditional = nullptr;
    QWidget* tsAccountRelationships = nullptr;
    QWidget* tsCUG = nullptr;
    QWidget* tsSVA = nullptr;
    QWidget* tsDealerBilling = nullptr;
    QWidget* tsTraffic = nullptr;
    QWidget* FTariffTDiscountsTab = nullptr;
    QTabWidget* pcBilling = nullptr;
    QTabWidget* pcAdditional = nullptr;
    QWidget* tsCharges = nullptr;
    QWidget* tsPrepaid = nullptr;
    QWidget* tsStatus = nullptr;
    QWidget* tsAccountType = nullptr;
    QWidget* tsTaskFilter = nullptr;
    QWidget* tsAcNumbers = nullptr;

    // header strip (the base's account number and name plus these)
    QLineEdit* edtTradingAs = nullptr;
    QLineEdit* edtRegNo = nullptr;
    QLineEdit* edtVATRegNo = nullptr;
    QLineEdit* edtReference = nullptr;
    QLabel* lblRegNo = nullptr;
    QLabel* lblVATRegNo = nullptr;

    // General
    QComboBox* cboMasterStatus = nullptr;
    QCheckBox* chkManualVetting = nullptr;
    QLineEdit* edtMasterTelNo = nullptr;
    QToolButton* btnMasterTelNo = nullptr;
    QToolButton* btnClearMasterTelNo = nullptr;
    QLineEdit* edtURL = nullptr;
    QGroupBox* gbxBpAgreement = nullptr;
    QDateEdit* dtpBpSigned = nullptr;
    QDateEdit* dtpBpRenewal = nullptr;
    QDateEdit* dtpBpCutOff = nullptr;
    QComboBox* cboBpTerm = nullptr;
    QComboBox* cboBpTermBlank = nullptr;
    QCheckBox* chkBpExists = nullptr;
    QLabel* lblBpDaysCounter = nullptr;
    QLabel* lblBpWillBeCleared = nullptr;
    QCheckBox* chkNotifyNonBrm = nullptr;
    QComboBox* cboCompany = nullptr;
    QLabel* lblCompany = nullptr;
    QComboBox* cboOffice = nullptr;
    QLabel* lblOffice = nullptr;
    TfrSelectCustCompanyType* frCompanyType = nullptr;
    TfrSelectCPAconsumerType* frConsumerType = nullptr;
    QComboBox* cboGeoCode = nullptr;
    QToolButton* btnMaps = nullptr;
    QLineEdit* edtOwner = nullptr;
    QToolButton* btnOwner = nullptr;
    QLabel* lblOwner = nullptr;
    QGroupBox* gbxSales = nullptr;
    QComboBox* cboCSM = nullptr;
    QComboBox* cboDebtCollector = nullptr;
    QToolButton* btnClearDebtCollector = nullptr;
    QComboBox* cboOperations = nullptr;
    QComboBox* cboBRM = nullptr;
    QComboBox* cboSalesAdmin = nullptr;
    QLabel* lblEngagementDate = nullptr;
    QDateEdit* dtpEngagementDate = nullptr;
    QCheckBox* chkEngagementDate = nullptr;
    QLabel* lblEngagementNotApplicable = nullptr;
    QLineEdit* edtStreetCountry = nullptr;
    QLineEdit* edtStreetAddress1 = nullptr;
    QLineEdit* edtStreetAddress2 = nullptr;
    QLineEdit* edtStreetAddress3 = nullptr;
    QLineEdit* edtStreetCity = nullptr;
    QLineEdit* edtStreetZip = nullptr;
    QPlainTextEdit* memNote = nullptr;

    // Billing
    QLineEdit* edtAddress1 = nullptr;
    QLineEdit* edtAddress2 = nullptr;
    QLineEdit* edtAddress3 = nullptr;
    QLineEdit* edtCity = nullptr;
    QLineEdit* edtZip = nullptr;
    QLineEdit* edtCountry = nullptr;
    QComboBox* cboPaymentType = nullptr;
    QComboBox* cboChargeInterest = nullptr;
    QCheckBox* chkVatExempt = nullptr;
    QGroupBox* gbxDebitOrder = nullptr;
    QLabel* lblDiscount = nullptr;
    QLineEdit* edtDiscount = nullptr;
    QComboBox* cboDebitOrderDate = nullptr;
    QWidget* pnlBanking = nullptr;   // holds the banking-details frame
    TfrCustCharges* frCharges = nullptr;
    // The charges frame's controls.
    QTreeWidget* tvCharges = nullptr;
    QLabel* lblChargesNotice = nullptr;
    QCheckBox* chkHideUnusedServices = nullptr;
    QCheckBox* chkHideUncheckedCharges = nullptr;
    QListWidget* lbPrepaidServices = nullptr;
    QTreeWidget* lvPrepayments = nullptr;

    // Profile
    QLineEdit* edtIndustry = nullptr;
    QLineEdit* edtSubIndustry = nullptr;
    QComboBox* cboPrimSeg = nullptr;
    QComboBox* cboPropType = nullptr;
    QDoubleSpinBox* speYearsAtProp = nullptr;
    QLineEdit* edtSofsRef = nullptr;
    QComboBox* cboBusiness = nullptr;
    QComboBox* cboVolume = nullptr;
    QSpinBox* speCallFreq = nullptr;
    QCheckBox* chkCallFreqOverride = nullptr;
    QComboBox* cboStrategy = nullptr;
    QComboBox* cboSalesIndicator = nullptr;
    QToolButton* btnClearSalesIndicator = nullptr;
    QTreeWidget* lvPbxModels = nullptr;
    QSpinBox* speExtensions = nullptr;
    QTreeWidget* lvPbxTechs = nullptr;
    QLabel* imgBVInfo = nullptr;
    TfrSiteInformation* frSiteInformation = nullptr;
    TfrCustomerProfile* frProfile = nullptr;
    TfrCustomerGeneral* frGeneral = nullptr;
    TfrCustomerAdditional* frAdditional = nullptr;
    TfrCustomerBilling* frBilling = nullptr;
    TfrCustAccountRelationships* frRelationships = nullptr;

    // Additional
    QTreeWidget* lvStatus = nullptr;
    QTreeWidget* tvAccountTypes = nullptr;
    QListWidget* clbTaskFilter = nullptr;
    TfrCustAdditionalAccNos* frAdditionalAccNos = nullptr;
    QTreeWidget* lvAdditionalAccNos = nullptr;   // the frame's list

    // Account relationships
    QTreeWidget* lvPaidBy = nullptr;
    QTreeWidget* lvPaysFor = nullptr;

    // Pages on demand and hosted frames
    QLabel* lblCUG = nullptr;
    TfrSelectSVAstatus* frSVAStatus = nullptr;
    TfrDealerCustomisedBilling* frDealerBilling = nullptr;
    TfrCustTraffic* FfrCustTraffic = nullptr;
    ICustCugFrame* FfrCustCUG = nullptr;
    QWidget* FCustTariffTypeDiscountsFrame = nullptr;

    // ---- actions
    TSecureAction* actFillWithData = nullptr;
    TSecureAction* actCustView = nullptr;
    TSecureAction* actCustInsertOrEdit = nullptr;
    TSecureAction* actInsertPotentialCust = nullptr;
    TSecureAction* actEditPotentialCust = nullptr;
    TSecureAction* actTaskFilter = nullptr;
    TSecureAction* actChargeInterest = nullptr;
    TSecureAction* actUnlockSavedOwner = nullptr;
    TSecureAction* secaStockAcctAddOrChange = nullptr;
    TSecureAction* secaChangeFreqServiceCalls = nullptr;
    TSecureAction* secChangeBusinessProfile = nullptr;
    TSecureAction* secaChangeOfficeOrCompany = nullptr;
    TSecureAction* secaEditDebitOrderSettlementDiscount = nullptr;
    TSecureAction* secaEditDebitOrderSettlementDiscountMax3Percent = nullptr;
    TSecureAction* secaUnlockCharges = nullptr;
    TSecureAction* secaShowTariffDiscountsTab = nullptr;
    TSecureAction* secaUnlockSavedCustomerService = nullptr;
    TSecureAction* secaSVAVisible = nullptr;
    TSecureAction* secaSVAAllowChange = nullptr;
    TSecureAction* secaCPAVisible = nullptr;
    TSecureAction* secaViewDealerCustomisedBillingTab = nullptr;
    TSecureAction* secaUnlockAcctNo = nullptr;
    TSecureAction* secaViewTrafficTab = nullptr;
    TSecureAction* secaEditTrafficTab = nullptr;
    TSecureAction* secaShowCUGTab = nullptr;
    TSecureAction* secaBpAgreementDatesView = nullptr;
    TSecureAction* secaBpAgreementDatesEdit = nullptr;
    TSecureAction* secaBpAgreementDatesDelete = nullptr;
    TSecureAction* secaAlertNonBrmChange = nullptr;
    TSecureAction* secaEditBpBankDetails = nullptr;
    TSecureAction* secaCheckOrUncheckBP = nullptr;
    TSecureAction* secaEditRegNos = nullptr;
    TSecureAction* secaAllowEditEngagementDate = nullptr;
    TSecureAction* secaAllowChangeManualVetting = nullptr;
    TSecureAction* secaAllowChangeSalesIndicator = nullptr;
    TSecureAction* actSelectOwner = nullptr;
    TSecureAction* actViewCountry = nullptr;
    TSecureAction* actViewCountryPostal = nullptr;
    TSecureAction* actViewAccountType = nullptr;
    TSecureAction* actGoogleMaps = nullptr;
    TSecureAction* actCopyGeo = nullptr;
    TSecureAction* actCopyAllGeo = nullptr;
    TSecureAction* actEditCharge = nullptr;
    TSecureAction* actInsertAdditionalAccNos = nullptr;
    TSecureAction* actEditAdditionalAccNos = nullptr;
    TSecureAction* actDeleteAdditionalAccNos = nullptr;
    TSecureAction* secaEditIndustry = nullptr;
    TSecureAction* actBVProfileHint = nullptr;
    TSecureAction* actAddRelationship = nullptr;
    TSecureAction* actRemoveRelationship = nullptr;
    // Secure actions no control or handler uses; they still take part in
    // permission refreshes, so the permission tree lists them.
    TSecureAction* actAccountType = nullptr;
    TSecureAction* actAccountOwner = nullptr;
    TSecureAction* actServicePerson = nullptr;
    TSecureAction* actAccountTech = nullptr;
    TSecureAction* actSetAsMaster = nullptr;
    TSecureAction* actSavePartnerLogo = nullptr;
    TSecureAction* actLoadPartnerLogo = nullptr;
    TSecureAction* actClearPartnerLogo = nullptr;
    TSecureAction* secaPartnerLogo = nullptr;
    TSecureAction* secaAdjustDimensions = nullptr;
    TSecureAction* secaShowIsServiceOfLabel = nullptr;
    TSecureAction* secaSetupComparativeBilling = nullptr;
    TSecureAction* secaEditSouthAfricanBusinessPartner = nullptr;
    TSecureAction* secaEditNamibianBusinessPartner = nullptr;

protected:
    void AfterConstruction() override;
    void showEvent(QShowEvent* event) override;
    // The hint of "Business:", "Volume:" and the information image is the BV explanation.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Builders of the pages, each one declarative tree.
    void BuildHeader();
    QWidget* BuildGeneralPage();
    QWidget* BuildBillingPage();
    QWidget* BuildProfilePage();
    QWidget* BuildAdditionalPage();
    QWidget* BuildRelationshipsPage();
    void BuildActions();

    bool Allowed(const TSecureAction* Action) const;
    bool CustTypeTicked(int CustTypeID) const;
    // A tick of the account-type tree changed.
    void CustTypeItemChanged(QTreeWidgetItem* Item);
    void BuildChargesTree();
    void RebuildAdditionalAccNos();
    // The customer's PBX models and technicians, read at every data-mode action.
    void LoadPbxLists();
    void DeleteAdditionalAccNo();
    void SetBpExists(bool Value, bool ByRecord);
    void OnPageChanged(int Index);
    void LoadCugPage();
    void LoadTrafficPage();
    void Undo();
    void FillWithData();
    void MasterStatusChosenByHand();
    void PickOwner();
    int DiscountLimitHundredths() const;
    TCustBillingCollections* Billing() const;

    int FUOwnerID = -1;
    bool FCheckCustData = false;
    int FDefaultCustCatIDPotential = -1;
    QString FInitAcctName;
    bool FCascadeAccountOwnerChanges = false;
    rtl::Currency FOldDebitOrderSettlementDiscount;
    bool FDoSaveBpAgreement = false;
    bool FOriginalHasBpAgreementDate = false;
    int FOriginalSalesIndicatorId = -1;
    bool FOriginalSalesIndicatorFromOwner = false;
    bool FSalesIndicatorFromOwner = false;
    int FSalesIndicatorColour = 0;
    int FContactCount = 0;
    bool FAllowEdit = false;
    bool FAcctChanged = false;
    int FCountryID = -1;
    int FStreetCountryID = -1;
    IOrvoCompanyPtr FCustCompany;
    // The chosen company's country; -1 while no company is set.
    int CustCompanyCountryID() const;
    bool FSettingCompany = false;
    QString FMapAddress;
    bool FUnlockedOwner = false;
    bool FUnlockedCSM = false;
    std::unique_ptr<rtl::TStringList> FAddress;
    std::unique_ptr<rtl::TStringList> FStreetAddress;
    std::unique_ptr<rtl::TStringList> FNote;
    std::unique_ptr<ICustBillingCollections> FBilling;
    std::optional<QList<int>> FAcctOwnerCustTypes;
    std::optional<QList<TSalesIndicator>> FSalesIndicatorList;
    const QList<TSalesIndicator>& GetSalesIndicatorList();
    const QList<int>& AcctOwnerCustTypes();
    TfmViewCustomerClash* FClashForm = nullptr;
    // Unnamed controls of the layout trees (labels and clear buttons).
    QLabel* FScratchLabel = nullptr;
    QToolButton* FScratchButton = nullptr;
    QPushButton* FScratchPush = nullptr;
    QMenu* pmTabs = nullptr;
    QAction* miShowTariffDiscounts = nullptr;
    QAction* miShowCUGTab = nullptr;
};

// Opens the form modally for a stored customer and frees it afterwards.
void ShowCustomerEditForm(int CustID);
// The bench's timed load: shows the form for the customer (it frees itself
// when closed), loads the customer, copies it into the form and runs the
// load's later steps, calling StepDone with each step's name after it.
void TimedCustomerFormLoad(int CustID, const std::function<void(const QString& Step)>& StepDone);
