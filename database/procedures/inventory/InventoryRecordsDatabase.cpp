/*
 * Registers the procedures of the inventory records by calling one registration function per
 * group; a new group takes effect once its call is added.
 */
#include "InventoryRecordsDatabase.h"

void RegisterInventoryRecordsDatabasePart()
{
    RegisterInventoryItemProcedures();
    RegisterInventoryTranProcedures();
    RegisterStockProcedures();
    RegisterStockCatalogueProcedures();
    RegisterInventoryReportProcedures();
    RegisterInventoryWriteOffProcedures();
    RegisterInventoryTransferProcedures();
    RegisterInventorySimProcedures();
    RegisterInventoryBulkProcedures();
}
