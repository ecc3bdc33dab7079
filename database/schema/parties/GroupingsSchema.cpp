// Table: dbo.CustomerEntity, the groupings inside one customer (a named
// bucket its contracts and inventory items are sorted into; both carry the
// grouping's ID in their EntityID column).
#include "database/procedures/parties/GroupingsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterGroupingsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("groupings"), QStringLiteral(R"(
        CREATE TABLE CustomerEntity (ID INTEGER PRIMARY KEY, CustID INT NOT NULL, Description NVARCHAR(50) NOT NULL);
        CREATE INDEX ixCustomerEntityCust ON dbo.CustomerEntity (CustID, Description);
    )"));
}
