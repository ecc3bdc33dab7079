/*
 * Registers the schema before the two parts, and does nothing when BeginModule refuses the
 * module's name.
 */
#include "InventoryDatabase.h"
#include "InventoryRecordsDatabase.h"
#include "ServiceStockDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterInventoryDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("inventory")))
        return;
    RegisterInventorySchema();
    RegisterServiceStockDatabasePart();
    RegisterInventoryRecordsDatabasePart();
}
