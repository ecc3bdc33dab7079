#pragma once
// The customer form's "Recurring Charges" page: the customer's charges under
// their services, ticked where they apply, the filters that hide unused
// services and unticked charges, and the charge dialog. It edits the charges
// of the billing collections Billing answers (the form owns them; none, and
// the page stays empty).
//
//   frCharges->Billing = [this] { return Billing(); };
//   frCharges->Load(GetID() <= 0, GetID() <= 0 && GetMasterStatusID() == 9);
#include "shell/base/fr_basic.h"
#include <functional>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TCustBillingCollections;

class TfrCustCharges : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustCharges(QWidget* AOwner = nullptr);

    std::function<TCustBillingCollections*()> Billing;

    // Rebuilds the tree from the charges: every charge tickable for a new
    // customer (IsNew), only those it may edit otherwise; Untick clears every
    // charge's tick first.
    void Load(bool IsNew, bool Untick);
    // Unticks every listed charge, on the page and in the collections.
    void UntickAll();
    void ApplyFilters();
    // Every charge row tickable.
    void UnlockCharges();
    // The charge dialog for a charge row; a locked row of a stored customer
    // (Stored) is left alone. Its amount and dealer flag tick the charge.
    void EditCharge(QTreeWidgetItem* Item, bool Stored);

    QLabel* lblChargesNotice = nullptr;
    QCheckBox* chkHideUnusedServices = nullptr;
    QCheckBox* chkHideUncheckedCharges = nullptr;
    QTreeWidget* tvCharges = nullptr;

private:
    TCustBillingCollections* Collections() const { return Billing ? Billing() : nullptr; }
};
