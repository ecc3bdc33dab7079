#pragma once
// What the extended inventory view needs of the inventory transfer form.
#include "inventory/transactions/un_IOrvoInventoryTran.h"
#include <functional>

struct TViewInventoryExSeams {
    // Shows a new transaction from SrcCustID (no destination) with Entries,
    // modally, after its server-side transfer check.
    // Installed by: the inventory transfer form's init.
    static inline std::function<void(int SrcCustID, const TInventoryTranItemEntries& Entries)> AddToInventoryTran;
};
