#include "inventory/un_InventoryInit.h"
#include "inventory/cart/dm_InventoyCart.h"
#include "inventory/classifications/un_StockClassifications.h"
#include "inventory/import/dm_InventoryImport.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/items/dm_InventoryIMEIs.h"
#include "inventory/reasons/un_InventoryTranEntryDescs.h"
#include "inventory/reportdata/dm_InventoryLocation.h"
#include "inventory/reportdata/un_Inventory.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stockgroups/un_StockGroups.h"
#include "inventory/transactions/dm_InventoryTrans.h"
#include "inventory/transfers/dm_InventoryTransfer.h"
#include "inventory/viewex/dm_ViewInventoryEx.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterInventoryBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmInventoyCart>(QStringLiteral("TdmInventoyCart"), QStringLiteral("dm_InventoyCart"));
    TTestBenchClasses::RegisterDataModule<TdmStockClassifications>(QStringLiteral("TdmStockClassifications"), QStringLiteral("un_StockClassifications"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryImport>(QStringLiteral("TdmInventoryImport"), QStringLiteral("dm_InventoryImport"));
    TTestBenchClasses::RegisterDataModule<TdmInventories>(QStringLiteral("TdmInventories"), QStringLiteral("dm_Inventories"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryIMEIs>(QStringLiteral("TdmInventoryIMEIs"), QStringLiteral("dm_InventoryIMEIs"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryTranEntryDescs>(QStringLiteral("TdmInventoryTranEntryDescs"), QStringLiteral("un_InventoryTranEntryDescs"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryLocation>(QStringLiteral("TdmInventoryLocation"), QStringLiteral("dm_InventoryLocation"));
    TTestBenchClasses::RegisterDataModule<un_Inventory::TdmInventory>(QStringLiteral("TdmInventory"), QStringLiteral("un_Inventory"));
    TTestBenchClasses::RegisterDataModule<TdmStocks>(QStringLiteral("TdmStocks"), QStringLiteral("dm_Stocks"));
    TTestBenchClasses::RegisterDataModule<TdmStockGroups>(QStringLiteral("TdmStockGroups"), QStringLiteral("un_StockGroups"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryTrans>(QStringLiteral("TdmInventoryTrans"), QStringLiteral("dm_InventoryTrans"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryTranEntries>(QStringLiteral("TdmInventoryTranEntries"), QStringLiteral("dm_InventoryTrans"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryTransfer>(QStringLiteral("TdmInventoryTransfer"), QStringLiteral("dm_InventoryTransfer"));
    TTestBenchClasses::RegisterDataModule<TdmViewInventoryEx>(QStringLiteral("TdmViewInventoryEx"), QStringLiteral("dm_ViewInventoryEx"));
}
