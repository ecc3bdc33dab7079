#pragma once
// "Customer Billing Adjustment": a credit, debit or debit rejection of the
// customer's. A new one works its amounts out both ways (excluding amount
// and VAT percentage to the including amount, or back), each rounded to
// cents on every recalculation; "Debit Rejected" takes its amounts from one
// of the customer's direct debits ("List Debits"). A stored one is shown
// read-only with the VAT percentage its amounts carry.
#include "fm_CustBill.h"

class QFrame;
class TRadioGroup;

class TfmCustAdjustment : public TfmCustBill, public virtual IOrvoCustAdjustment {
    Q_OBJECT
public:
    explicit TfmCustAdjustment(QWidget* AOwner = nullptr);

    TRadioGroup* rgAdjustment = nullptr;
    QLineEdit* edtAmountExcl = nullptr;
    QLineEdit* edtVatPercent = nullptr;
    QLineEdit* edtAmountIncl = nullptr;
    QLabel* lblBalance = nullptr;
    QLineEdit* edtBalance = nullptr;
    QLabel* lblNewBalance = nullptr;
    QLineEdit* edtNewBalance = nullptr;
    QFrame* bvlBalance = nullptr;
    QFrame* bvlNewBalance = nullptr;
    TSecureAction* actListDebits = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    rtl::Currency GetAmountExcl() const override;
    void SetAmountExcl(rtl::Currency Value) override;
    rtl::Currency GetAmountIncl() const override;
    rtl::Currency GetVAT() const override { return GetAmountIncl() - GetAmountExcl(); }
    void SetVAT(rtl::Currency Value) override;
    TOrvoCustAdjustmentType GetAdjustmentType() const override;
    void SetAdjustmentType(TOrvoCustAdjustmentType Value) override;
    void SetTransactionDate(rtl::TDateTime Value) override { SetTransactionDateShown(Value); }
    void Copy_(const IOrvoPersistentObject& Source) override;
    void InitControls() override;
    void DoDataModeAction() override;

    rtl::Currency GetVatPercent() const;
    // From the excluding amount or the percentage (FromIncl false), or from
    // the including amount; only while the bill is new.
    void Recalculate(bool FromIncl);
    // The type's rule: List Debits and the date for "Debit Rejected", which
    // lists the debits at once (back to "Debit" when there are none).
    void AdjustmentTypeClick();
    // ENoDebitRejections when the customer has no debit to reject.
    void ListDebits();

private:
    void ShowNewBalance();
    TOrvoIDStringList FAdjustmentTypes;
};
