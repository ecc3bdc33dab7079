#pragma once
// The member accounts of one customer group ("Acct. No.", "Acct. Name."):
// "Add" appends the accounts picked from the customer list (no duplicate
// check), "Remove" takes out the selected row's account. Only the frame's
// list changes; the group's save writes it.
#include "shell/trees/fr_OrvoBaseELTree.h"

class TfrCustGroupCustomers : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrCustGroupCustomers(QWidget* AOwner = nullptr);

    // The frame's own list of IOrvoCust; setting empties it, adds every
    // reference of Value and redisplays.
    IListPtr GetCustomers() const;
    void SetCustomers(const IListPtr& Value);
    // One row per reference in list order: account number, then name.
    void DisplayCustomers();

    TSecureAction* secaAddCustomer = nullptr;
    TSecureAction* secaRemoveCustomer = nullptr;

private:
    void AddCustomers();
    void RemoveCustomer();
    void UpdateRemove();

    mutable IListPtr FCustomers;
};
