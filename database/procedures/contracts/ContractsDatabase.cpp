/*
 * Puts the contracts module together behind one entry point, which runs the registration of the
 * schema, the seed, the procedures and then each further part in a fixed order. A new part needs
 * its call added here, after whatever it builds on.
 */
#include "ContractsDatabase.h"
#include "BillingPresentationDatabase.h"
#include "ContractFormDatabase.h"
#include "ContractMovesDatabase.h"
#include "CugDatabase.h"
#include "LineAllocationExclusionsDatabase.h"
#include "LineAllocationsToContractsDatabase.h"
#include "LinesDatabase.h"
#include "RenewalsDatabase.h"
#include "ServiceChangesDatabase.h"
#include "ServiceUpdateTypesDatabase.h"
#include "UpdateTypesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterContractsDatabase()
{
    // A false result ends the call before anything is registered, which is what keeps a second
    // call from registering the same parts twice.
    if (!dbengine::BeginModule(QStringLiteral("contracts")))
        return;
    RegisterContractsSchema();
    RegisterContractsSeed();
    RegisterContractsProcedures();
    RegisterContractRecordProcedures();
    RegisterLeasesProcedures();
    RegisterServiceUpdateTypesDatabasePart();
    RegisterLineAllocationExclusionsDatabasePart();
    RegisterContractUpdateTypesDatabasePart();
    RegisterContractRenewalsDatabasePart();
    RegisterLinesDatabasePart();
    RegisterServiceChangesDatabasePart();
    RegisterBillingPresentationDatabasePart();
    RegisterLineAllocationsToContractsDatabasePart();
    RegisterCugDatabasePart();
    RegisterContractMovesDatabasePart();
    RegisterContractFormDatabasePart();
}
