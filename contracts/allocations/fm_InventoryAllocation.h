#pragma once
// "Inventory Allocation": the lease dialog for a device leased to a hardware
// contract, with the choice of the item. A new allocation picks among the
// customer's unassigned, allocatable items; a saved one opens the item.
#include "fm_ContractLease.h"
#include "contracts/leases/un_InventoryAllocation.h"

class TkvxLabelEditButtonXID;

class TfmInventoryAllocation : public TfmContractLease {
    Q_OBJECT
public:
    explicit TfmInventoryAllocation(QWidget* AOwner = nullptr);

    TkvxLabelEditButtonXID* lebInventory = nullptr;
    QLabel* lblNote = nullptr;
    TSecureAction* actViewInventories = nullptr;

    std::unique_ptr<TOrvoContractLease> CreateContractLease() const override;
    void LoadFromContractLease(TOrvoContractLease& Lease) override;
    void SaveToContractLease(TOrvoContractLease& Lease) override;
    void ValidateContractLease(TOrvoContractLease& Lease) override;
    void SetID(int Value) override;

    // The item form and the item picker belong to the inventory windows,
    // which fill these; without them the button does nothing. The picker
    // offers the customer's unassigned, allocatable items; true on OK.
    static inline std::function<void(int InventoryID)> ShowItem;
    static inline std::function<bool(int CustID, int& InventoryID, QString& SerialNo)> PickItem;

private:
    void ViewInventories();
};
