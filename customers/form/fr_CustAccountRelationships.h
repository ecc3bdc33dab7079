#pragma once
// The customer form's "Account Relationships" page: the accounts that pay
// (or paid) for this one, and those it pays for, kept as the record's list.
// "&Add" takes customers of the customer's company from the customer list,
// "&Remove" ends the selected one; both stay unsaved until the form saves.
#include "customers/record/un_Customers.h"
#include "shell/base/fr_basic.h"
#include <memory>

class QTreeWidget;

class TfrCustAccountRelationships : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustAccountRelationships(QWidget* AOwner = nullptr);
    ~TfrCustAccountRelationships() override;

    TOrvoCustAccountRelationshipList& GetAccountRelationships();
    void SetAccountRelationships(const TOrvoCustAccountRelationshipList& Value);
    // The accounts that pay for the stored customer.
    void ShowPaidBy(const TOrvoCustAccountRelationshipList& PaidBy);
    // The customers chosen in the customer list of the company become accounts CustID pays for.
    void AddAccountRelationships(int CustID, int CompanyID);
    void RemoveAccountRelationship();

    QTreeWidget* lvPaidBy = nullptr;
    QTreeWidget* lvPaysFor = nullptr;

private:
    std::unique_ptr<TOrvoCustAccountRelationshipList> FAccountRelationships;
};
