#pragma once
// "Customer Billing Payment": a payment of the customer's. A new one shows
// the outstanding balance, the amount paid and the new balance; "Pay All"
// pays the whole balance and "List Invoices" takes the amounts of one of the
// customer's invoices. A stored one is shown read-only, without balances.
#include "fm_CustBill.h"

class QFrame;
class QPushButton;
class TRadioGroup;

class TfmCustPayment : public TfmCustBill, public virtual IOrvoCustPayment {
    Q_OBJECT
public:
    explicit TfmCustPayment(QWidget* AOwner = nullptr);

    TRadioGroup* rgPaymentTypes = nullptr;
    QWidget* pnlBalance = nullptr;
    QLabel* lblBalance = nullptr;
    QLineEdit* edtBalance = nullptr;
    QLineEdit* edtLessPayment = nullptr;
    QLabel* lblNewBalance = nullptr;
    QLineEdit* edtNewBalance = nullptr;
    QFrame* bvlBalance = nullptr;
    QFrame* bvlNewBalance = nullptr;
    QPushButton* btnPayAll = nullptr;
    TSecureAction* actPayAll = nullptr;
    TSecureAction* actListInvoices = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    rtl::Currency GetAmountExcl() const override;
    void SetAmountExcl(rtl::Currency Value) override;
    TOrvoCustPaymentType GetPaymentType() const override;
    void SetPaymentType(TOrvoCustPaymentType Value) override;
    void SetTransactionDate(rtl::TDateTime Value) override { SetTransactionDateShown(Value); }
    void Copy_(const IOrvoPersistentObject& Source) override;
    void InitControls() override;
    void DoDataModeAction() override;

    // New Balance := Balance - Amount, the amount rewritten with two decimals.
    void CalcNewBalance();
    void PayAll();
    // ENoInvoices when the customer has none.
    void ListInvoices();

private:
    TOrvoIDStringList FPaymentTypes;
};
