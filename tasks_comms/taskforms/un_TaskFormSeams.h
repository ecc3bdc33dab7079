#pragma once
// What the task forms need of the customers and people, who build on this
// library: the hooks those subsystems fill when they start.
#include <QString>
#include <functional>

struct TTaskFormSeams {
    // The customer's company ID (-1 when unknown).
    // Installed by: the customers' Init (not installed: no company rule).
    static inline std::function<int(int CustID)> CustomerCompanyID;
    // "AcctNo - AcctName" style text the customer selector shows.
    // Installed by: the customers' Init (not installed: the ID as text).
    static inline std::function<QString(int CustID)> CustomerText;
    // The customer picker; the chosen ID, or -1 when cancelled.
    // Installed by: the customers' Init (not installed: the selector does nothing).
    static inline std::function<int()> PickCustomer;
    // "Surname, First" of a person (empty when unknown).
    // Installed by: the customers' Init, over parties/ (not installed: empty names).
    static inline std::function<QString(int ContactID)> PersonFullName;
};
