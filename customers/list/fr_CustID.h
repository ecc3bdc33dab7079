#pragma once
// Holds one chosen customer: its account number and registered business
// name, with "..." picking another from "View Customers".
//
//   auto* fr = TfrBasic::Create<TfrCustID>(this);
//   fr->OnChangeCustID = [this](QObject*) { CustomerChanged(); };
//   fr->SetCustID(custID);           // -1 clears; an unknown ID raises EDataSetIsEmpty
//   fr->SetCanChangeCustID(false);   // the user may not pick another
#include "shell/base/fr_basic.h"

#include <functional>

class QLabel;
class QLineEdit;
class TkvxLabelEditButtonXID;
class TSecureAction;

class TfrCustID : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustID(QWidget* AOwner = nullptr);

    QWidget* pnlTop = nullptr;
    QLabel* lblAcctNo = nullptr;
    QLineEdit* edtAcctNo = nullptr;
    QLabel* lblAcctName = nullptr;
    TkvxLabelEditButtonXID* lebAcctName = nullptr;
    TSecureAction* actGetCustomer = nullptr;

    // -1 when empty.
    int GetCustID() const;
    // Nothing happens for the current ID. Otherwise the customer is loaded
    // (an ID without a row raises and keeps the frame as it was), shown, and
    // OnChangeCustID fires.
    void SetCustID(int Value);
    bool GetCanChangeCustID() const;
    void SetCanChangeCustID(bool Value);

    // Fired after the customer changed.
    std::function<void(QObject* Sender)> OnChangeCustID;

private:
    void GetCustomer();
};
