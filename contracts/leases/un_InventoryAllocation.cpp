/*
 * Copies an inventory allocation: the contract lease part first, then the item's ID and serial
 * number.
 */
#include "un_InventoryAllocation.h"

void TOrvoInventoryAllocation::Assign(const TOrvoItem& Source)
{
    TOrvoContractLease::Assign(Source);
    if (auto* ia = dynamic_cast<const TOrvoInventoryAllocation*>(&Source)) {
        FInventoryID = ia->FInventoryID;
        FSerialNo = ia->FSerialNo;
    }
}
