#pragma once
// "Contract": the modal edit form of one contract. The form is the contract's
// interface over its controls, so the edit base copies the record in and out
// with CopyOrvoContract. It hosts the allocation frame of the contract's
// service, the tariff and VAS periods (through their dialogs), the renewals
// tab, the term and grouping pickers and the recurring charges, and applies
// the locks of a stored contract (un_ContractFormRules).
//
//   std::unique_ptr<TfmContract> f(TfmBasic::Create<TfmContract>());
//   const bool saved = f->ShowInMode(TUpdateKind::ukInsert, -1, [&] {   // or ukModify with the ID
//       f->SetCustomerID(custID); f->SetEntityID(groupingID); f->SetOutServiceID(serviceID);
//   });
#include "un_ContractFormRules.h"
#include "contracts/contract/un_IOrvoContract.h"
#include "customers/bases/fm_BasicDBEditCust.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TElDTPNullDateTime;
class TfrContractDisconBillingStatus;
class TfrContractLeases;
class TfrContractTerms;
class TfrSelectContractTerm;
class TfrSelectEntity;
class TfmVASContractTariffType;
class TOrvoContractTariffTypeElXTreeItem;
namespace ui {
class NullDateTimePicker;
class GridTreeControl;
class TreeControl;
class TreeItem;
} // namespace ui

class TfmContract : public TfmBasicDBEditCust, public virtual IOrvoContract {
    Q_OBJECT
public:
    static constexpr int SaveSecurityID = 101;
    static constexpr int EditChargeSecurityID = 416;
    static constexpr int UnlockChargesSecurityID = 415;
    static constexpr int ClearOnceOffCompletedSecurityID = 479;
    // The charges tree's "Once Off Completed" cell, which "Clear Once Off Completed" marks.
    static constexpr int OnceOffCompletedColumn = 6;
    static constexpr int AllowChangeZavTariffSecurityID = 228;
    static constexpr int ChangeOwnerSecurityID = 250;
    static constexpr int UnlockDisconSecurityID = 406;
    static constexpr int UnlockDisconCountry2SecurityID = 407;
    // "Unlock Term" and "Allow change expiry date" share one right.
    static constexpr int UnlockTermSecurityID = 360;
    static constexpr int UnlockSavedFieldsSecurityID = 413;
    static constexpr int SmsGatewayServiceID = 52;

    explicit TfmContract(QWidget* AOwner = nullptr);
    ~TfmContract() override;

    TfmBasicDBEditDef GetDefinition() const override;
    void SetID(int Value) override;
    void Load(int ID) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    // The form's checks, the pending edit committed, a typed grouping
    // created, then the base save.
    void Save() override;
    void DoDataModeAction() override;

    // IOrvoContract over the controls.
    INullDateTimePtr GetActiveDate() const override;
    void SetActiveDate(const INullDateTimePtr& Value) override;
    QString GetAdditionalDisconReasons() const override;
    void SetAdditionalDisconReasons(const QString& Value) override;
    TOrvoChargeList& GetCharges() const override;
    void SetCharges(const TOrvoChargeList& Value) override;
    int GetComparativeTariffTypeID() const override;
    void SetComparativeTariffTypeID(int Value) override;
    TOrvoContractRenewalList& GetContractRenewals() const override;
    void SetContractRenewals(const TOrvoContractRenewalList& Value) override;
    TOrvoContractActiveLeaseCountList& GetContractActiveLeaseCounts() const override;
    void SetContractActiveLeaseCounts(const TOrvoContractActiveLeaseCountList& Value) override;
    int GetCustomerID() const override { return TfmBasicDBEditCust::GetCustomerID(); }
    void SetCustomerID(int Value) override;
    TOrvoContractLeaseList* GetContractLeases() const override;
    void SetContractLeases(const TOrvoContractLeaseList* Value) override;
    INullDateTimePtr GetDisconDate() const override;
    void SetDisconDate(const INullDateTimePtr& Value) override;
    INullDateTimePtr GetDisconSalesDate() const override;
    void SetDisconSalesDate(const INullDateTimePtr& Value) override;
    int GetEntityID() const override;
    void SetEntityID(int Value) override;
    rtl::TDateTime GetSalesDate() const override;
    void SetSalesDate(rtl::TDateTime Value) override;
    INullDateTimePtr GetExpiryDate() const override;
    void SetExpiryDate(const INullDateTimePtr& Value) override;
    int GetOutServiceID() const override { return FOutServiceID; }
    void SetOutServiceID(int Value) override;
    INullDateTimePtr GetTrialEndDate() const override;
    void SetTrialEndDate(const INullDateTimePtr& Value) override;
    IOrvoContractTariffTypeListPtr GetContractTariffTypes() const override;
    void SetContractTariffTypes(const IOrvoContractTariffTypeListPtr& Value) override;
    rtl::TDateTime GetSignedDate() const override;
    void SetSignedDate(rtl::TDateTime Value) override;
    int GetNewLineType() const override;
    void SetNewLineType(int Value) override;
    int GetDisconType() const override;
    void SetDisconType(int Value) override;
    TOrvoVASContractTariffTypeList& GetVASContractTariffTypes() const override;
    void SetVASContractTariffTypes(const TOrvoVASContractTariffTypeList& Value) override;
    bool getCdrExtensionData() const override;
    void setCdrExtensionData(bool Value) override;
    int GetOwnerContactID() const override { return FOwnerContactID; }
    void SetOwnerContactID(int Value) override;
    int GetTermId() const override;
    void SetTermId(int Value) override;
    QString GetBPSalesRep() const override;
    void SetBPSalesRep(const QString& Value) override;
    INullDateTimePtr GetFutureCancellationDate() const override;
    void SetFutureCancellationDate(const INullDateTimePtr& Value) override;
    int GetRetentionContactID() const override;
    void SetRetentionContactId(int Value) override;
    int GetLateDisconType() const override;
    void SetLateDisconType(int Value) override;

    // The actions' steps (also run by their menu entries).
    void InsertTariffType();
    void EditTariffType();
    void AddVASTariff();
    void EditVASTariff();
    void EditCharge();
    void UnlockCharges();
    void ClearOnceOffCompleted();
    void ChooseOwner();
    void UnlockTerm();
    void EditActiveLeaseCounts();
    // A user's tick or untick of "Disconnected:": refused with
    // "You are not allowed to disconnect this contract" where the rules say so.
    void DisconnectionTicked();
    // The term picker's choice sets "Expiry Date:".
    void TermChosen();
    void CheckNoAllocationWarning();
    void ApplyLocks();
    // The billing-status message (short beside the date, long on save).
    QString BillingStatusMessage(bool Short) const;
    const contractform::TSavedFields& SavedFields() const { return FSaved; }
    TfrContractLeases* AllocationFrame() const { return FAllocationFrame; }
    TfrContractDisconBillingStatus* BillingStatus();
    TfrContractTerms* TermsFrame() const { return frContractTerms; }
    // True when the user's permission set allows the action (no right needed: -1).
    static bool Permitted(const TSecureAction* Action);

    QLabel* lblOwner = nullptr;
    QToolButton* btnOwner = nullptr;
    QLineEdit* edtOwner = nullptr;
    QLabel* lblNoAllocationWarning = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsGeneral = nullptr;
    QScrollArea* sbGeneral = nullptr;
    QWidget* pnlGeneral = nullptr;   // the General fields, in sbGeneral
    QWidget* tsAllocations = nullptr;
    QWidget* tsRenewals = nullptr;
    QLineEdit* edtService = nullptr;
    TfrSelectEntity* frSelectEntity = nullptr;
    QLineEdit* edtNoOfSipTrunks = nullptr;
    ui::NullDateTimePicker* dtpSigned = nullptr;
    QComboBox* frNewlineReason = nullptr;
    QCheckBox* chkCdrExtension = nullptr;
    ui::NullDateTimePicker* dtpFutureCancellation = nullptr;
    ui::NullDateTimePicker* dtpTrialEnd = nullptr;
    ui::NullDateTimePicker* dtpSalesDate = nullptr;
    QComboBox* cboLateDisconReason = nullptr;
    QToolButton* btnClearLateDisconReason = nullptr;
    ui::NullDateTimePicker* dtpActive = nullptr;
    ui::NullDateTimePicker* dtpDisconSalesDate = nullptr;
    QWidget* pnlBillingStatus = nullptr;
    ui::NullDateTimePicker* dtpDiscon = nullptr;
    QComboBox* frDisconReason = nullptr;
    QLabel* lblDisconMessage = nullptr;
    TfrSelectContractTerm* frSelectContractTerm = nullptr;
    QLabel* lblDetails = nullptr;
    QPlainTextEdit* memDetails = nullptr;
    ui::NullDateTimePicker* dtpExpiry = nullptr;
    QLineEdit* edtSalesRepCode = nullptr;
    QComboBox* cboRetention = nullptr;
    QToolButton* btnClearRetention = nullptr;
    ui::TreeControl* tvCharges = nullptr;
    QLabel* lblAllocationsPlaceholder = nullptr;
    QWidget* pnlAllocations = nullptr;
    QComboBox* cboComparativeTariff = nullptr;
    ui::GridTreeControl* tvTariffTypes = nullptr;
    QTreeWidget* lvVASTariffs = nullptr;
    TfrContractTerms* frContractTerms = nullptr;
    QMenu* pmGeneral = nullptr;
    QMenu* pmCharges = nullptr;
    QMenu* pmTariffs = nullptr;
    QMenu* pmVAS = nullptr;

    TSecureAction* actEditCharge = nullptr;
    TSecureAction* secaUnlockCharges = nullptr;
    TSecureAction* secaClearOnceOffCompleted = nullptr;
    TSecureAction* actInsertTariffType = nullptr;
    TSecureAction* actEditTariffType = nullptr;
    TSecureAction* secaAllowChangeZavContractTariff = nullptr;
    TSecureAction* actVASTariffAdd = nullptr;
    TSecureAction* actVASTariffEdit = nullptr;
    TSecureAction* secaChooseOwner = nullptr;
    TSecureAction* secaAllowChangeContractOwner = nullptr;
    TSecureAction* secaDisconnectContract = nullptr;
    TSecureAction* secaUnlockTerm = nullptr;
    TSecureAction* secaAllowChangeTerm = nullptr;
    TSecureAction* actUnlockSavedFields = nullptr;
    TSecureAction* actEditContractActiveLeaseCounts = nullptr;

    void CheckViewPerm() override;

protected:
    void AfterConstruction() override;
    // The terms frame ends an open deal-sheet edit first.
    void done(int Result) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool IsNewContract() const { return GetID() <= 0; }
    void SetDefaults();
    void RebuildReasonLists();
    void SelectReason(QComboBox& Combo, int ID, bool LookUpObsolete);
    void LoadRetentionList();
    void LoadComparativeList();
    void ReloadTerms();
    void OutTariffTypeToFrame();
    int LatestOpenOutTariffTypeID() const;
    void DisconnectionChanged(bool FromBox);
    void RefreshBillingMessage();
    void UpdateChargeActions();
    void UpdateTariffActions();
    void StyleOnceOffCell(ui::TreeItem& Row, bool Marked);
    bool FTermUnlocked = false;
    bool FSavedFieldsUnlocked = false;
    bool FDisconUnlocked = false;
    void ShowOwnerName();
    void WriteVASRow(QTreeWidgetItem& Row, TfmVASContractTariffType& Dialog);
    // Purple while the period has a disconnection.
    void ColourVASRow(QTreeWidgetItem& Row);
    TOrvoContractTariffTypeElXTreeItem* TariffRow(int Index) const;
    void RunGuarded(const std::function<void()>& Step);

    int FOutServiceID = -1;
    int FOwnerContactID = -1;
    bool FChargesUnlocked = false;
    bool FFilling = false;
    contractform::TSavedFields FSaved;
    TfrContractLeases* FAllocationFrame = nullptr;
    TfrContractDisconBillingStatus* FBillingStatus = nullptr;
    mutable std::shared_ptr<TElDTPNullDateTime> FActiveDate, FDisconDate, FDisconSalesDate, FExpiryDate, FTrialEndDate,
        FFutureCancellationDate;
    mutable std::unique_ptr<TOrvoChargeList> FCharges;
    std::unique_ptr<TOrvoContractRenewalList> FRenewals;
    mutable std::unique_ptr<TOrvoVASContractTariffTypeList> FVASTariffTypes;
    mutable std::unique_ptr<TOrvoContractActiveLeaseCountList> FNoLeaseCounts;
};
