#pragma once
// The dialog "Charge" that edits one charge of a customer: the amount and
// whether the charge is for the dealer (only holders of right 445 may change
// that).
//
//   auto* dlg = TfmBasic::Create<TfmCustCharge>();
//   dlg->SetCharge(charge->GetCharge()); dlg->SetForDealer(charge->GetForDealer());
//   if (dlg->ShowModal() == ui::ModalResult::mrOk) { charge->SetCharge(dlg->GetCharge()); ... }
//   delete dlg;
#include "platform/rtl/Currency.h"
#include "shell/base/fm_Basic.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmCustCharge : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmCustCharge(QWidget* AOwner = nullptr);

    QObject* ActionList1 = nullptr;
    QLabel* lblCharge = nullptr;
    QLineEdit* edtCharge = nullptr;
    QCheckBox* chkForDealer = nullptr;
    TSecureAction* secaForDealer = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The amount typed; 0 when it is not a number.
    rtl::Currency GetCharge() const;
    void SetCharge(rtl::Currency Value);
    bool GetForDealer() const;
    void SetForDealer(bool Value);
};
