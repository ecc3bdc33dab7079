#pragma once
// The dialog "Line Allocation Threshold": the threshold frame with Save and
// Cancel. It stores nothing; the caller saves through the lease data module:
//
//   std::unique_ptr<TfmLineAllocationThresshold> dlg(TfmBasic::Create<TfmLineAllocationThresshold>());
//   dlg->SetCustID(custID);                        // before the copy: fills the person lists
//   CopyLineAllocationThreshold(allocation, *dlg->GetLineAllocationThreshold());
//   if (dlg->ShowModal() == ui::ModalResult::mrOk) {
//       TdmContractLeases leases;
//       leases.SaveLineAllocationThresholds(allocation.GetID(), *dlg->GetLineAllocationThreshold());
//       leases.LoadLineAllocationThresholds(allocation);
//   }
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_Basic.h"

class QPushButton;
class TSecureAction;
class TfrLineAllocationThreshold;
class ILineAllocationThreshold;

class TfmLineAllocationThresshold : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmLineAllocationThresshold(QWidget* AOwner = nullptr);
    ~TfmLineAllocationThresshold() override;

    TfrLineAllocationThreshold* frLineAllocationThreshold = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    TSecureAction* actOK = nullptr;
    TImageList ImageList;

    int GetCustID() const;
    void SetCustID(int Value);
    ILineAllocationThreshold* GetLineAllocationThreshold() const;

private:
    // EOrvoException when both thresholds have a person and their amounts
    // are not both above zero and rising.
    void CheckThresholds() const;
};
