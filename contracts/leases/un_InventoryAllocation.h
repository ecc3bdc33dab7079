#pragma once
// A lease of an inventory item (device or SIM card) to a hardware contract,
// and the list such a contract holds.
#include "un_ContractLease.h"

class TOrvoInventoryAllocation : public TOrvoContractLease {
public:
    using TOrvoContractLease::Assign;
    void Assign(const TOrvoItem& Source) override;

    int GetInventoryID() const { return FInventoryID; }
    void SetInventoryID(int Value) { FInventoryID = Value; }
    QString GetSerialNo() const { return FSerialNo; }
    void SetSerialNo(const QString& Value) { FSerialNo = Value; }

private:
    int FInventoryID = 0;
    QString FSerialNo;
};

class TOrvoInventoryAllocationList : public TOrvoContractLeaseList {
public:
    TOrvoInventoryAllocationList() : TOrvoContractLeaseList(TOrvoItemClass::Of<TOrvoInventoryAllocation>()) {}
    TOrvoInventoryAllocation* GetAllocation(int Index) const
    {
        return static_cast<TOrvoInventoryAllocation*>(GetItem(Index));
    }
};
