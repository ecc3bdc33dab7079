#include "InventoryDatabase.h"
#include "InventoryRecordsDatabase.h"
#include "ServiceStockDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterInventoryDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("inventory")))
        return;
    RegisterInventorySchema();
    RegisterServiceStockDatabasePart();
    RegisterInventoryRecordsDatabasePart();
}
