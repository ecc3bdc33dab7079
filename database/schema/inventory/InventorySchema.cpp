// Tables of the inventory subsystem read by the lookup registry:
//   StockClassification;
// and the inventory item as far as the groupings of a customer read and move it:
//   Inventory.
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
    // The least of the item row that groupings need; the inventory record adds
    // its columns here. Timestamped: when the item last moved.
    RegisterSchemaScript(module, QStringLiteral("inventory"), QStringLiteral(R"(
        CREATE TABLE Inventory (InventoryID INTEGER PRIMARY KEY, SerialNo NVARCHAR(50), StockID INT, EntityID INT,
            CurrentCustID INT, Timestamped DATETIME);
        CREATE INDEX ixInventoryCurrentCust ON dbo.Inventory (CurrentCustID);
        CREATE INDEX ixInventoryEntity ON dbo.Inventory (EntityID);
    )"));
}
