#pragma once
// "Destination Details:": where a transfer sends its items - the reason for
// the move and a grouping of the destination account or, for allocatable
// items, a hardware contract with the allocation's active date. The dialog
// writes nothing; Save closes it with OK.
//
//   std::unique_ptr<TfmChooseCustomerHardwareContract> d(TfmBasic::Create<TfmChooseCustomerHardwareContract>());
//   d->SetCustomerID(dest); d->ReasonForMoveList().Add("Sale", 7); d->SetGroupingOrContractList(list);
//   if (d->ShowModal() == ui::ModalResult::mrOk) use(d->GetReasonForMoveID(), d->GetEntityID());
#include "core/lists/un_IDStringList.h"
#include "inventory/transactions/dm_InventoryTrans.h"
#include "shell/base/fm_BasicEdit.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class TfmChooseCustomerHardwareContract : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmChooseCustomerHardwareContract(QWidget* AOwner = nullptr);

    int GetCustomerID() const { return FCustomerID; }
    // Shows the account number and name in the header.
    void SetCustomerID(int Value);
    bool GetAllocatable() const { return FAllocatable; }
    void SetAllocatable(bool Value);
    void SetGroupingOrContractList(const TCustEntityAndContractList& Value);
    // Filled by the caller; shown in the drop-down list once set.
    void SetReasonForMoveList(const TOrvoIDStringList& Value);
    int GetReasonForMoveID() const;
    void SetReasonForMoveID(int Value);
    QString GetReasonForMoveDescr() const;
    void SetReasonForMoveDescr(const QString& Value);
    int GetEntityID() const;
    void SetEntityID(int Value);
    QString GetEntityDescr() const;
    void SetEntityDescr(const QString& Value);
    int GetContractID() const;
    void SetContractID(int Value);
    QString GetContractDescr() const;
    void SetContractDescr(const QString& Value);
    rtl::TDateTime GetActiveDate() const;
    void SetActiveDate(rtl::TDateTime Value);

    QLabel* lblAccount = nullptr;
    QComboBox* cboReasonForMove = nullptr;
    QTreeWidget* eltGroupingOrContract = nullptr;
    QWidget* pnlBottom = nullptr;
    QDateTimeEdit* dtpActiveDate = nullptr;

private:
    void UpdateSave();
    void SelectRow(int Column, const std::function<bool(const QTreeWidgetItem&)>& Match);
    int FCustomerID = -1;
    bool FAllocatable = false;
    TCustEntityAndContractList FList;
};
