/*
 * Registers the contract update types part, which consists of procedures alone.
 */
#include "UpdateTypesDatabase.h"

void RegisterContractUpdateTypesDatabasePart()
{
    RegisterContractUpdateTypesProcedures();
}
