#pragma once
// The service form: the modal editor of one inbound or outbound service over
// its controls (the form is itself an IOrvoService, so the edit protocol
// copies the record in and out). Beside the record it saves, in the same
// transaction, the reports of the service, the contract update sub-types
// excluded for it and the outbound services its contracts may change to.
//
//   std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>(owner));
//   form->SetForceNewServiceAsInbound(true);   // a new inbound service
//   form->Load(-1);                             // or the service's ID
//   form->ShowModal();
//
// The frames of later subsystems come through TServiceFormSeams; a tab whose
// frame is not registered stays hidden.
#include "un_IOrvoService.h"
#include "un_ReportServiceList.h"
#include "un_ServiceFormSeams.h"
#include "core/lists/un_IDStringList.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "shell/base/fm_BasicDBEdit.h"
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrServiceTariffTypes;
class TRadioGroup;

class TfmService : public TfmBasicDBEdit, public virtual IServicePasswordOptions, public virtual IOrvoService {
    Q_OBJECT
public:
    explicit TfmService(QWidget* AOwner = nullptr);
    ~TfmService() override;

    // ---- controls
    QTabWidget* pcMain = nullptr;
    QWidget *tsGeneral = nullptr, *tsReports = nullptr, *tsValidSimTypes = nullptr, *tsMisc = nullptr,
            *tsAutomatedLCRUnits = nullptr, *tsCharges = nullptr, *tsApplicableCompanies = nullptr, *tsAlerts = nullptr,
            *tsPasswordOptions = nullptr, *tsExcludedContractUpdateTypes = nullptr, *tsAllowChangeContractTo = nullptr;
    TRadioGroup* rgServiceType = nullptr;
    QLineEdit* edtDescription = nullptr;
    QComboBox* cboGroup = nullptr;
    QToolButton* btnGroup = nullptr;
    QComboBox* cboCompany = nullptr;
    QToolButton* btnCompany = nullptr;
    QWidget* pnlSipTrunks = nullptr;
    QSpinBox* speNoOfSipTrunks = nullptr;
    QLabel* lblAllocationType = nullptr;
    QComboBox* cboAllocationType = nullptr;
    QWidget* pnlCheckBoxes = nullptr;
    QCheckBox *chkAutoLineNo = nullptr, *chkCDRAlertsBlocked = nullptr, *chkBillable = nullptr, *chkProRataItemisedBill = nullptr,
              *chkProRataMinMonthlyCharge = nullptr, *chkBillInArrears = nullptr, *chkActive = nullptr, *chkCug = nullptr,
              *chkCommissionable = nullptr;
    QListWidget* clbReports = nullptr;
    QTreeWidget* lvRequiredStock = nullptr;
    QMenu* pumRequiredStock = nullptr;
    QSpinBox* speAlertableBillingDropPercent = nullptr;
    QCheckBox* chkAllowServiceAgreement = nullptr;
    QSpinBox* speDefaultLeasecount = nullptr;
    QTreeWidget* tvAutomatedLCRUnits = nullptr;
    QTreeWidget* tvApplicableCompanies = nullptr;
    QTreeWidget* tvAlerts = nullptr;
    QComboBox* cboPasswordType = nullptr;
    QCheckBox* chkAutoPassword = nullptr;
    QSpinBox* speMinPasswordLength = nullptr;
    QSpinBox* speMaxPasswordLength = nullptr;
    QLineEdit* edtSendPasswordEmailAddr = nullptr;
    QToolButton* btnClearSendPasswordEmailAddr = nullptr;
    QToolButton* btnShowTariffs = nullptr;
    // The frames of later subsystems; nullptr until their hook is installed.
    IServiceChargesFrame* frCharges = nullptr;
    IServiceExcludedUpdateTypesFrame* frExcludedUpdateTypes = nullptr;
    IServiceAllowChangeFrame* frAllowChangeContractTo = nullptr;
    TfrServiceTariffTypes* frServiceTariffTypes = nullptr;
    QWidget* FTariffTypesTab = nullptr;

    // ---- actions
    TSecureAction* secCDRAlertsBlocked = nullptr;
    TSecureAction* secaAllowChangeServiceAlertFilters = nullptr;
    TSecureAction* secaAllowChangeAllocationType = nullptr;
    TSecureAction* secaAllowChangeContractService = nullptr;
    TSecureAction* secaShowTariffTypesTab = nullptr;
    TSecureAction* actShowServiceGroups = nullptr;
    TSecureAction* actReqStockInsert = nullptr;
    TSecureAction* actReqStockEdit = nullptr;
    TSecureAction* actReqStockRemove = nullptr;

    // ---- the edit protocol
    TfmBasicDBEditDef GetDefinition() const override;
    void InitControls() override;
    void SetID(int Value) override;
    void Load(int oid) override;
    void Save() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void DoDataModeAction() override;
    void CheckViewPerm() override;

    bool GetForceNewServiceAsInbound() const { return FForceNewServiceAsInbound; }
    void SetForceNewServiceAsInbound(bool Value) { FForceNewServiceAsInbound = Value; }
    // Selects the direction, reloads its groups (none chosen), the caption,
    // the allocation type's visibility and the tabs.
    void SetInbound(bool Value);
    TOrvoReportServiceList& GetServiceReportList();
    // The visibility of the tabs for the chosen direction, ID and permissions.
    void UpdateTabVisibility();

    // ---- IServicePasswordOptions
    bool GetAutoPassword() const override;
    void SetAutoPassword(bool Value) override;
    // The chosen entry's ID; 0 when none is chosen.
    qint8 GetPasswordType() const override;
    // A type the list does not offer is added as it is stored, so the
    // service still opens and keeps it.
    void SetPasswordType(qint8 Value) override;
    quint8 GetPasswordMinLength() const override;
    void SetPasswordMinLength(quint8 Value) override;
    quint8 GetPasswordMaxLength() const override;
    void SetPasswordMaxLength(quint8 Value) override;
    // The first blank of the text is dropped, reading and showing.
    QString GetSendPasswordEmailAddr() const override;
    void SetSendPasswordEmailAddr(const QString& Value) override;

    // ---- IOrvoServiceLite
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    int GetGroupID() const override;
    void SetGroupID(int Value) override;
    bool GetAutoLineNo() const override;
    void SetAutoLineNo(bool Value) override;
    bool GetBillable() const override;
    void SetBillable(bool Value) override;
    bool GetBillInArrears() const override;
    void SetBillInArrears(bool Value) override;
    bool GetBlocked() const override;
    void SetBlocked(bool Value) override;
    int GetCompanyID() const override;
    void SetCompanyID(int Value) override;
    bool GetInbound() const override;
    bool GetIsActive() const override;
    void SetIsActive(bool Value) override;
    bool GetProRataItemisedBill() const override;
    void SetProRataItemisedBill(bool Value) override;
    bool GetProRataMinMonthlyCharge() const override;
    void SetProRataMinMonthlyCharge(bool Value) override;
    int GetAlertableBillingDropPercent() const override;
    void SetAlertableBillingDropPercent(int Value) override;
    bool GetAllowServiceAgreement() const override;
    void SetAllowServiceAgreement(bool Value) override;
    int GetDefaultLeasecount() const override;
    // Below 1 (a null reads -1) shows as 1.
    void SetDefaultLeasecount(int Value) override;
    IServicePasswordOptions& GetServicePasswordOptions() const override;
    bool GetCug() const override;
    void SetCug(bool Value) override;
    bool GetCommissionable() const override;
    void SetCommissionable(bool Value) override;
    quint8 GetNoOfSipTrunc() const override;
    void SetNoOfSipTrunc(quint8 Value) override;
    TContractAllocType GetAllocateType() const override;
    void SetAllocateType(TContractAllocType Value) override;

    // ---- IOrvoService
    IOrvoServiceRequiredStockListPtr GetRequiredStockList() const override;
    void SetRequiredStockList(const IOrvoServiceRequiredStockListPtr& Value) override;
    // The ticked rows of the LCR tree, in tree order.
    IOwnedItemListPtr GetAutomatedLCRUnitsList() const override;
    // Ticks the rows of the units; a unit without a row gets one marked "Not an ALU!".
    void SetAutomatedLCRUnitsList(const IOwnedItemListPtr& Value) override;
    IOwnedItemListPtr GetCharges() const override;
    void SetCharges(const IOwnedItemListPtr& Value) override;
    TOrvoCompanyList& GetCompanies() const override;
    void SetCompanies(const TOrvoCompanyList& Value) override;
    IOwnedItemListPtr GetTaskFilters() const override;
    void SetTaskFilters(const IOwnedItemListPtr& Value) override;

private:
    void LoadGroups();
    void UpdateCaption();
    void ApplyDefaultAllocateType();
    void GroupChosenByUser();
    void PickGroup();
    void PasswordTypeChosen();
    void ShowRequiredStock();
    void InsertRequiredStock();
    void EditRequiredStock();
    void RemoveRequiredStock();
    void ShowTariffs(bool Down);
    void ReadCompaniesFromTree() const;

    bool FForceNewServiceAsInbound = false;
    TOrvoIDStringList FCompanyIDStrList;
    TOrvoIDStringList FGroupServiceIDStrList;
    IOrvoServiceRequiredStockListPtr FRequiredStockList;
    std::unique_ptr<TOrvoReportServiceList> FServiceReportList;
    mutable IOwnedItemListPtr FAutomatedLCRUnitsList;
    IOwnedItemListPtr FOriginalAutomatedLCRUnitsList;
    IOwnedItemListPtr FAllAutomatedLCRUnitsList;
    mutable std::unique_ptr<TOrvoCompanyList> FCompanies;
    mutable IOwnedItemListPtr FTaskFilters;
    // The charges as loaded, handed back while no charges frame is registered.
    IOwnedItemListPtr FCharges;
    IOwnedItemListPtr FPasswordTypes;
    // The password lengths as loaded: a stored length the spin boxes cannot show (a NULL reads
    // 255) is given back as it was while the box still shows what it was shown as.
    std::optional<int> FLoadedMinPasswordLength, FLoadedMaxPasswordLength;
};
