#pragma once
// The dialog "Charge" that edits one charge of a contract: quantity, amount
// per unit (the total follows both), the upsell and whether the charge is
// for the dealer. Each of quantity, upsell and dealer needs its own right
// (482, 436, 444). OK refuses an amount above a ticked upsell with "Amount
// must be <= Upsell" and stays open.
//
//   auto* dlg = TfmBasic::Create<TfmCharge>();
//   dlg->SetQty(charge->GetQty()); dlg->SetCharge(charge->GetCharge());
//   dlg->SetUpsell(charge->GetUpsell()); dlg->SetForDealer(charge->GetForDealer());
//   if (dlg->ShowModal() == ui::ModalResult::mrOk) { charge->SetQty(dlg->GetQty()); ... }
//   delete dlg;
#include "platform/rtl/Currency.h"
#include "shell/base/fm_Basic.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmCharge : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmCharge(QWidget* AOwner = nullptr);

    QObject* ActionList1 = nullptr;
    QLabel* lblQty = nullptr;
    QSpinBox* spnQty = nullptr;
    QLabel* lblCharge = nullptr;
    QLineEdit* edtCharge = nullptr;
    QLabel* lblTotal = nullptr;
    QLineEdit* edtTotal = nullptr;
    QCheckBox* chkUpsell = nullptr;
    QLineEdit* edtUpsell = nullptr;
    QCheckBox* chkForDealer = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    TSecureAction* secaChangeQty = nullptr;
    TSecureAction* secaEditUpsell = nullptr;
    TSecureAction* secaForDealer = nullptr;

    int GetQty() const;
    void SetQty(int Value);
    // The amount per unit; 0 when it is not a number.
    rtl::Currency GetCharge() const;
    void SetCharge(rtl::Currency Value);
    rtl::Currency GetUpsell() const;
    void SetUpsell(rtl::Currency Value);
    bool GetUpsellChecked() const;
    void SetUpsellChecked(bool Value);
    bool GetForDealer() const;
    void SetForDealer(bool Value);
    rtl::Currency GetTotal() const;

    // EOrvoException "Amount must be <= Upsell" for an amount above a ticked upsell.
    void ValidateCharge() const;
    // Validates; closes with OK, or shows the error and stays open.
    void btnOKClick();

private:
    void CalculateTotal();
};
