/*
 * Registers the inventory hooks with the state watch, after those of the catalogue and the
 * parties. Contracts() and Custbills() both call Inventory(), so a run that includes the two makes
 * its entries more than once.
 */
#pragma once
// Written by scripts/watch_lists.py from the headers of inventory/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/CatalogueState.h"
#include "testing/watch/PartiesState.h"
#include "inventory/itemform/un_InventoryFormSeams.h"
#include "inventory/itemlist/fm_ViewInventories.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "inventory/viewex/un_ViewInventoryExSeams.h"

namespace orvotest::watch {

inline void Inventory()
{
    // Catalogue() already runs Parties(), which the next line runs again. Swapping the two would
    // change the order of the entries but not which hooks are covered.
    Catalogue();
    Parties();
    WatchHook("TfmViewInventories::PrintInventoryLocation", TfmViewInventories::PrintInventoryLocation);
    WatchHook("TInventoryFormSeams::PickLine", TInventoryFormSeams::PickLine);
    WatchHook("TInventoryFormSeams::LoadHuntGroupCancel", TInventoryFormSeams::LoadHuntGroupCancel);
    WatchHook("TInventoryFormSeams::SaveHuntGroupCancel", TInventoryFormSeams::SaveHuntGroupCancel);
    WatchHook("TInventoryFormSeams::ShowInventoryTran", TInventoryFormSeams::ShowInventoryTran);
    WatchHook("TViewInventoryExSeams::AddToInventoryTran", TViewInventoryExSeams::AddToInventoryTran);
    WatchHook("TInventoryTranSeams::PrintNote", TInventoryTranSeams::PrintNote);
}

} // namespace orvotest::watch
