#include "ContractsDatabase.h"
#include "LineAllocationExclusionsDatabase.h"
#include "ServiceUpdateTypesDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterContractsDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("contracts")))
        return;
    RegisterContractsSchema();
    RegisterContractsProcedures();
    RegisterServiceUpdateTypesDatabasePart();
    RegisterLineAllocationExclusionsDatabasePart();
}
