#pragma once
// "Line": the modal edit form of one line. The form is the line's interface
// over its controls, so the edit base copies the record in and out with
// CopyOrvoLine. Its own logic: which controls are usable for a new or a
// stored line and its service, the customer history, the tariff periods and
// renewal dates, the trigger number entry, the associated SIMs, the free
// minutes, the hunt-group fields and the operator's temporary trigger tab.
//
//   std::unique_ptr<TfmLine> f(TfmBasic::Create<TfmLine>());
//   f->DataModule()->SetDataMode(TUpdateKind::ukModify);
//   f->SetID(lineID);                          // not for a new line
//   if (f->ShowModal() == ui::ModalResult::mrOk) refresh();
#include "contracts/lines/un_IOrvoLine.h"
#include "core/types/un_Types.h"
#include "shell/base/fm_BasicDBEdit.h"

#include <memory>
#include <optional>

class TOrvoLines;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QGroupBox;
class QMenu;
class TfrSelectLineStatus;
namespace ui { class NullDateTimePicker; }

class TfmLine : public TfmBasicDBEdit, public virtual IOrvoLine {
    Q_OBJECT
public:
    explicit TfmLine(QWidget* AOwner = nullptr);
    ~TfmLine() override;

    TfmBasicDBEditDef GetDefinition() const override;
    void InitControls() override;
    // Fills the service list (active services only for a new line) and
    // marks the free minutes for a refresh.
    void SetID(int Value) override;
    void Load(int ID) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    // The cancellation record takes the chosen status and reference, then
    // the base save, then the temporary trigger's port request.
    void Save() override;

    // Makes the "MTN Temp Trigger" tab current when it is shown.
    void SelectMtnTempTriggerInfoTabIfVisible();
    // Makes the "SIM(s)" tab current.
    void SelectInventoryItemsTab();
    const TStringTable& GetAssociatedStockList();

    // The tariff-period dialog for a new period or the selected one.
    void InsertLineTariffType();
    void EditLineTariffType();
    // The renewal dialog; "Duplicate dates not allowed" for a day already listed.
    void InsertRenewal();
    // The telephone-number dialog with 11 digits and country code 27.
    void EnterTriggerNo();

    // IOrvoLine over the controls.
    INullDateTimePtr GetActiveDate() const override;
    void SetActiveDate(const INullDateTimePtr& Value) override;
    QString GetTriggerNo() const override;
    void SetTriggerNo(const QString& Value) override;
    void SetPorted(bool Value) override;
    bool GetPorted() const override;
    INullDateTimePtr GetDisconDate() const override;
    void SetDisconDate(const INullDateTimePtr& Value) override;
    INullDateTimePtr GetExpiryDate() const override;
    void SetExpiryDate(const INullDateTimePtr& Value) override;
    QString GetLineNo() const override;
    void SetLineNo(const QString& Value) override;
    QString GetNote() const override;
    void SetNote(const QString& Value) override;
    QString GetPhoneSerialNo() const override;
    void SetPhoneSerialNo(const QString& Value) override;
    rtl::TDateTime GetReceivedDate() const override;
    void SetReceivedDate(rtl::TDateTime Value) override;
    int GetServiceID() const override;
    void SetServiceID(int Value) override;
    QString GetSimCardNo() const override;
    void SetSimCardNo(const QString& Value) override;
    INullDateTimePtr GetlastModifiedDate() const override;
    void SetlastModifiedDate(const INullDateTimePtr& Value) override;
    int GetlastModifiedByContactID() const override { return 0; }
    void SetlastModifiedByContactID(int Value) override;
    TOrvoLineRenewalList& GetLineRenewals() const override;
    void SetLineRenewals(const TOrvoLineRenewalList& Value) override;
    TOrvoLineTariffTypeList& GetLineTariffTypes() const override;
    void SetLineTariffTypes(const TOrvoLineTariffTypeList& Value) override;
    int GetStatusID() const override;
    void SetStatusID(int Value) override;
    QString GetStatus() const override;
    void SetStatus(const QString&) override {}
    rtl::Currency GetNetworkCreditLimit() const override;
    void SetNetworkCreditLimit(rtl::Currency Value) override;
    QString GetGrouping() const override;
    void SetGrouping(const QString& Value) override;
    QString GetCrdbPortId() const override;
    void SetCrdbPortId(const QString& Value) override;
    bool GetSoftLocked() const override;
    void SetSoftLocked(bool Value) override;
    TNullBoolean GetMnp() const override { return FMnp; }
    void SetMnp(TNullBoolean Value) override;
    QString GetHuntGroupName() const override;
    void SetHuntGroupName(const QString& Value) override;
    QString GetCallForwardedTo() const override;
    void SetCallForwardedTo(const QString& Value) override;
    qint16 GetForwardedAfterSeconds() const override;
    void SetForwardedAfterSeconds(qint16 Value) override;
    IOrvoHuntGroupCancelPtr GetOrvoHuntGroupCancel() const override { return FOrvoHuntGroupCancel; }
    void SetOrvoHuntGroupCancel(const IOrvoHuntGroupCancelPtr& Value) override;
    bool GetHuntGroupCancelApply() const override { return FHuntGroupCancelApply; }
    void SetHuntGroupCancelApply(bool Value) override { FHuntGroupCancelApply = Value; }
    QString GetNormalisedTriggerNo() const override { return FNormalisedTriggerNo; }
    void SetNormalisedTriggerNo(const QString& Value) override { FNormalisedTriggerNo = Value; }

    QTreeWidget* lvCustHistory = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsTariffType = nullptr;
    QWidget* tsInventoryItems = nullptr;
    QWidget* tsFreeMinutes = nullptr;
    QWidget* tsMtnTempTrigger = nullptr;
    QComboBox* cboService = nullptr;
    QLabel* lblLineNo = nullptr;
    QLineEdit* edtLineNo = nullptr;
    QLabel* lblAutoLineNo = nullptr;
    ui::NullDateTimePicker* dtpRecDate = nullptr;
    ui::NullDateTimePicker* dtpActiveDate = nullptr;
    ui::NullDateTimePicker* dtpDisconDate = nullptr;
    ui::NullDateTimePicker* dtpExpiryDate = nullptr;
    TfrSelectLineStatus* frSelectLineStatus = nullptr;
    QLabel* lblNetworkCreditLimit = nullptr;
    QLineEdit* edtNetworkCreditLimit = nullptr;
    QCheckBox* chkPorted = nullptr;
    QLineEdit* edtSimCardNo = nullptr;
    QLineEdit* edtPhoneSerialNo = nullptr;
    QLineEdit* edtTriggerNo = nullptr;
    QToolButton* btnClearTriggerNo = nullptr;
    QToolButton* btnEnterTriggerNo = nullptr;
    QLineEdit* edMNP = nullptr;
    QLineEdit* edtCrdbPortId = nullptr;
    QLineEdit* edtGrouping = nullptr;
    QCheckBox* chkSoftLocked = nullptr;
    QLineEdit* edLastModifiedBy = nullptr;
    QLineEdit* edLastModifiedDate = nullptr;
    QLineEdit* eledtCallForwardedTo = nullptr;
    QSpinBox* elspeForwardedAfterSeconds = nullptr;
    QGroupBox* gbHuntGroup = nullptr;
    QLineEdit* eledtHuntGroupName = nullptr;
    QCheckBox* chkHuntGroupCancel = nullptr;
    QComboBox* elcboHuntGroupCancelStatus = nullptr;
    QToolButton* btnClearHuntGroupCancelStatus = nullptr;
    QLineEdit* eledHuntGroupCancelRefNo = nullptr;
    QPlainTextEdit* memNote = nullptr;
    QTreeWidget* lvTariffTypes = nullptr;
    QTreeWidget* lvLineRenewals = nullptr;
    QTreeWidget* eltAssociatedInventoryItems = nullptr;
    QTreeWidget* eltFreeMinutes = nullptr;
    // Null while usage monitoring has not registered its frame.
    QWidget* frMtnTempTriggerInfo = nullptr;
    QMenu* pmTariffTypes = nullptr;
    QMenu* pmRenewals = nullptr;
    QMenu* pmHuntGroupName = nullptr;

    TSecureAction* secaViewFutureStatus = nullptr;
    TSecureAction* secaChangeFutureStatus = nullptr;
    TSecureAction* secaHuntGroupCancellation = nullptr;
    TSecureAction* secaUnlockHuntGroupName = nullptr;
    TSecureAction* actInsertLineTariffType = nullptr;
    TSecureAction* actEditLineTariffType = nullptr;
    TSecureAction* actInsertRenewal = nullptr;

    void CheckViewPerm() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool IsNewLine() const { return GetID() <= 0; }
    // The form's own data module.
    TOrvoLines& Lines();
    static bool Holds(int SecurityID);
    // Date proposals, SIMs, temporary trigger and hunt-group cancellation.
    void AfterLoad();
    // Line number, automatic-number label, credit limit and soft lock by the service.
    void ApplyServiceRules();
    void LoadCustomerHistory();
    void LoadAssociatedStock();
    void LoadFreeMinutes();
    void SetUpHuntGroupCancel();
    // The expiry from the open periods' standard contract months.
    void ProposeExpiryDate();
    void ServiceChanged();
    bool KeyAllowed(QObject* Watched, const QString& Text, int Key, Qt::KeyboardModifiers Modifiers) const;

    mutable INullDateTimePtr FActiveDate, FDisconDate, FExpiryDate;
    INullDateTimePtr FLastModifiedDate;
    IOrvoHuntGroupCancelPtr FOrvoHuntGroupCancel;
    bool FHuntGroupCancelApply = false;
    QString FNormalisedTriggerNo;
    TNullBoolean FMnp{-1};
    std::unique_ptr<TOrvoLineRenewalList> FLineRenewals;
    mutable std::unique_ptr<TOrvoLineTariffTypeList> FLineTariffTypes;
    std::unique_ptr<TStringTable> FCustHistory;
    std::unique_ptr<TStringTable> FAssociatedStock;
    bool FFreeMinutesNeedRefresh = false;
    bool FHistoryHidden = false;
    bool FFilling = false;
};
