// Table: dbo.Import_Cust, a customer's further account numbers, one row per
// account under an inbound service (dbo.Service).
#include "database/procedures/billing/AdditionalAccountsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterAdditionalAccountsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("billing"), QStringLiteral("additional_accounts"), QStringLiteral(R"(
        CREATE TABLE Import_Cust (ID INTEGER PRIMARY KEY, CustID INT NOT NULL, ServiceID INT,
            AcctNo NVARCHAR(16), Password NVARCHAR(200), UserName NVARCHAR(50));
        CREATE INDEX ixImportCustCust ON dbo.Import_Cust (CustID);
    )"));
}
