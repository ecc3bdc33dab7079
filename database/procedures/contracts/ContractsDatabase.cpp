#include "ContractsDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterContractsDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("contracts")))
        return;
    RegisterContractsSchema();
    RegisterContractsProcedures();
}
