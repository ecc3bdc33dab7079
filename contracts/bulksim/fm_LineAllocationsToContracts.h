#pragma once
// "Allocate SIMs to Contracts": SIM serial numbers are scanned one after
// another, each matched on the server to a stocked SIM and its line; "Allocate
// Line(s)" then hands the customer's unallocated contracts of one service out,
// one per row, and allocates line and SIM to each in one transaction. Nothing
// is written before that step, and the step is all or nothing:
//
//   std::unique_ptr<TfmLineAllocationsToContracts> f(TfmBasic::Create<TfmLineAllocationsToContracts>());
//   f->SetCustID(custID);
//   f->SetOutServiceID(serviceID);
//   f->SetOutService(serviceDescription);
//   if (f->ShowModal() == ui::ModalResult::mrOk) ...refresh
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_ControlBar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class TSecureAction;
class TfrMessageList;
struct TBulkSimMatch;
namespace ui {
class GridTreeControl;
class NullDateTimePicker;
} // namespace ui

class TfmLineAllocationsToContracts : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmLineAllocationsToContracts(QWidget* AOwner = nullptr);
    ~TfmLineAllocationsToContracts() override;

    // Grid columns.
    enum { colNo, colSerialNo, colStockDescr, colInService, colLineNo, colTriggerNo, colPorted, colStockAcct, colCount };

    QLineEdit* LabeledEdit_Service = nullptr;
    QLineEdit* LabeledEdit_ContractCount = nullptr;
    QLineEdit* ElEdit_SN = nullptr;
    QLineEdit* LabeledEdit_Matches = nullptr;
    ui::NullDateTimePicker* ElDateTimePicker_ActiveDT = nullptr;
    QCheckBox* chkAllowBackDatedActivation = nullptr;
    QCheckBox* CheckBox_CUG = nullptr;
    QComboBox* ComboBoxEx_CUG = nullptr;
    QComboBox* elcboTriggerNo = nullptr;
    QToolButton* sbtnEdit = nullptr;
    QToolButton* sbtnClear = nullptr;
    QLabel* lblTrigNoExplanation = nullptr;
    TfrMessageList* frMessageList = nullptr;
    ui::GridTreeControl* ElXTreeLines = nullptr;
    QToolBar* tbMain = nullptr;
    QMenu* pmLines = nullptr;
    QTimer* tmrSerialNo = nullptr;
    TImageList ImageList;

    TSecureAction* SecureAction_Save = nullptr;
    TSecureAction* SecureAction_Cancel = nullptr;
    TSecureAction* secaAllowBackdatedActivation = nullptr;
    TSecureAction* secaAllowCUG = nullptr;
    TSecureAction* secaClearTriggerNo = nullptr;
    TSecureAction* secaEditTriggerNo = nullptr;
    TSecureAction* secaCopyTree = nullptr;
    TSecureAction* actDelete = nullptr;

    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    int GetOutServiceID() const { return FOutServiceID; }
    void SetOutServiceID(int Value);
    QString GetOutService() const;
    void SetOutService(const QString& Value);
    QString GetSerialNo() const;
    void SetSerialNo(const QString& Value);
    bool GetIsCUG() const;
    void SetIsCUG(bool Value);
    // Of the chosen CUG rate set; -1 outside CUG mode or with none chosen.
    int GetCugRateSetTypeId() const;
    int GetCugLocId() const;
    QString GetCUGname() const;
    int GetContractCount() const { return FContractCount; }

    // What the serial-number timer runs when it fires: the server's match of
    // the typed text, a row added (or found) for a single match.
    void MatchSerialNo();

protected:
    void AfterConstruction() override;

private:
    void RecountContracts();
    void SetContractCount(int Value);
    void CustOrServiceChanged();
    void LoadCugRateSetsAndTriggerNos();
    void UpdateSerialNoEnabled();
    void UpdateValidation();
    void UpdateRowActions();
    void ActivationChanged();
    void CugModeChanged();
    void AddOrSelectRow(const TBulkSimMatch& Match);
    void RenumberRows();
    void EnterTriggerNo();
    void EditRowTriggerNo();
    void ClearRowTriggerNo();
    void DeleteRow();
    void CopyAll();
    void AllocateLines();
    bool ActivationBeforeToday() const;
    // The first trigger message that applies to the rows; empty when none.
    QString TriggerNoMessage() const;

    int FCustID = -1;
    int FOutServiceID = -1;
    int FContractCount = 0;
    QMetaObject::Connection FFocusWatch;
};
