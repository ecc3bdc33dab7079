#pragma once
// The modal dialog "Contract Active Lease Count": one entry of a contract's
// active-lease limit (activation date-time and count, or not applicable). It
// stores nothing; the list dialog copies its entry on OK.
#include "un_ContractActiveLeaseCount.h"
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_ControlBar.h"

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QToolBar;
class TSecureAction;

class TfmContractActiveLeaseCount : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmContractActiveLeaseCount(QWidget* AOwner = nullptr);

    QDateTimeEdit* dtpActive = nullptr;
    QLineEdit* edtActiveLeaseCount = nullptr;
    QCheckBox* chkNotApplicable = nullptr;
    QToolBar* tbMain = nullptr;
    TSecureAction* actSave = nullptr;
    TSecureAction* actCancel = nullptr;
    TImageList ImageList;

    // Reading copies the controls into the dialog's entry first.
    TOrvoContractActiveLeaseCount* GetContractActiveLeaseCount();
    void SetContractActiveLeaseCount(const TOrvoContractActiveLeaseCount& Value);
    // The activation of the next older entry; null when there is none.
    INullDateTimePtr GetPrevActiveDate() const { return FPrevActiveDate; }
    int GetContractId() const { return FContractId; }
    void SetContractId(int Value) { FContractId = Value; }

private:
    void Save();
    rtl::TDateTime PickedActiveDate() const;
    void ShowNotApplicable(bool NotApplicable);

    TOrvoContractActiveLeaseCount FEntry;
    INullDateTimePtr FPrevActiveDate;
    int FContractId = -1;
};
