// Tables of the inventory subsystem read by the lookup registry:
//   StockClassification.
// Later parts of the subsystem add their tables and columns beside these.
#include "database/procedures/inventory/InventoryDatabase.h"
#include "database/engine/EngineApi.h"

using namespace dbengine;

void RegisterInventorySchema()
{
    const QString module = QStringLiteral("inventory");
    RegisterSchemaScript(module, QStringLiteral("stock_classification"), QStringLiteral(R"(
        CREATE TABLE StockClassification (stockClassificationID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL,
            Note NVARCHAR(1000));
    )"));
}
