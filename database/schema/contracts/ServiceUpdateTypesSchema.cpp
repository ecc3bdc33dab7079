// Table: ContractUpdateSubTypeExcludedService, the (sub-type, outbound
// service) pairs whose sub-type a contract of the service may not use.
#include "database/procedures/contracts/ServiceUpdateTypesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterServiceUpdateTypesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("contracts"), QStringLiteral("service_update_types"), QStringLiteral(R"(
        CREATE TABLE ContractUpdateSubTypeExcludedService (ContractUpdateSubTypeID INT NOT NULL, OutServiceID INT NOT NULL,
            PRIMARY KEY (ContractUpdateSubTypeID, OutServiceID));
    )"));
}
