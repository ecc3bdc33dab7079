#include "LineAllocationsToContractsDatabase.h"

void RegisterLineAllocationsToContractsDatabasePart()
{
    RegisterLineAllocationsToContractsProcedures();
}
