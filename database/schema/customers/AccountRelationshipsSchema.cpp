// Table: dbo.CustAccountRelationship, the history of who pays for a
// customer's account: one time-stamped row per change, a null master when the
// account pays for itself again; the latest row of a slave names its current
// payer. The account types' dealer relationship reads it.
#include "database/procedures/customers/CustomersDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterAccountRelationshipsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("customers"), QStringLiteral("accountrelationships"), QStringLiteral(R"(
        CREATE TABLE CustAccountRelationship (
            ID INTEGER PRIMARY KEY,
            SlaveCustID INT NOT NULL,
            MasterCustID INT,
            ModifiedByID INT,
            Timestamped DATETIME NOT NULL);
        CREATE INDEX ixCustAccountRelationshipSlave ON dbo.CustAccountRelationship (SlaveCustID, Timestamped);
    )"));
}
