#pragma once
// The account selector: a read-only box showing the chosen customer as
// "name(number)" (the name alone without a number), "X" clears the choice and
// "..." picks a customer from the customer list.
//
// Customers belong to a later subsystem, which installs the two seams:
//   TfrSelectAccount::LoadCustomer = [](int CustID) { ...load...; return TSelectAccountCustomer{id, name, no}; };
//   TfrSelectAccount::PickCustomer = [](int& CustID) { ...show the customer list modally...; return ok; };
#include "shell/base/fr_basic.h"

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

struct TSelectAccountCustomer {
    int CustID = -1;
    QString AcctName;
    QString AcctNo;
};

class TfrSelectAccount : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrSelectAccount(QWidget* AOwner = nullptr);

    // Loads one customer by ID; its errors (an unknown customer) pass through.
    // Installed by: the customers' Init (customers/front/un_OrvoCustomers).
    static inline std::function<TSelectAccountCustomer(int CustID)> LoadCustomer;
    // Shows the customer list modally; true with the chosen ID on OK.
    // Installed by: the customers' Init (customers/list/fm_ViewCustomers).
    static inline std::function<bool(int& CustID)> PickCustomer;

    // -1 clears the choice.
    void LoadCust(int CustID);
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    QString GetAcctName() const { return FAcctName; }
    void SetAcctName(const QString& Value);
    QString GetAcctNo() const { return FAcctNo; }
    void SetAcctNo(const QString& Value);

    // The two buttons, as a click runs them.
    void ClearClick();
    void SelectClick();

    QLabel* lblCustomer = nullptr;
    QLineEdit* elBtnEditAccount = nullptr;
    QToolButton* btnClear = nullptr;
    QToolButton* btnSelect = nullptr;

private:
    void UpdateText();
    int FCustID = -1;
    QString FAcctName;
    QString FAcctNo;
};
