#pragma once
// What the office form needs of subsystems built after this one: the bank
// account type picker of billing and the customer list of the customers,
// reached through hooks they fill at start-up. Until a hook is filled the
// form has no "Account Type: " picker (the office's type passes through
// unchanged), the regional stock account shows only "<not selected>" or the
// account's ID, and its "..." does nothing.
// Tests set a hook through orvotest::ScopedHook.
#include <QString>
#include <functional>

class QWidget;
class TfrSelectFromComboBox;

class TOfficeFormSeams {
public:
    // A new bank account type picker owned by Parent, listing the types
    // valid for its company (none given: company 0).
    // Installed by: billing (billing/), at its start-up step.
    static inline std::function<TfrSelectFromComboBox*(QWidget* Parent)> BankAccountTypeFrame;

    // A customer's account name and number (raises the record's not-found
    // error when no customer has the ID).
    // Installed by: the customers' Init (customers/), at its start-up step.
    static inline std::function<void(int CustID, QString& AcctName, QString& AcctNo)> CustomerNameAndNo;
    // Shows the customer list modally with its office filter on OfficeID and
    // its account-type filter on the stock accounts, under Caption; true on
    // OK with the picked customer's ID.
    // Installed by: the customers' Init (customers/), with its customer list.
    static inline std::function<bool(int OfficeID, const QString& Caption, int& CustID)> PickStockAccount;
};
