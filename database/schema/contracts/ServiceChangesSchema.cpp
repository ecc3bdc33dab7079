// Table: ContractServiceValidChange, the (from, to) pairs of outbound
// services: a contract of the first may be changed to the second.
#include "database/procedures/contracts/ServiceChangesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterServiceChangesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("contracts"), QStringLiteral("service_changes"), QStringLiteral(R"(
        CREATE TABLE ContractServiceValidChange (ServiceIdFrom INT NOT NULL, ServiceIdTo INT NOT NULL, ViewPermissionId INT,
            PRIMARY KEY (ServiceIdFrom, ServiceIdTo));
    )"));
}
