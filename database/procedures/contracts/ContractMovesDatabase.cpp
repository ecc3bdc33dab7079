/*
 * Registers the contract move and service change procedures in one call.
 */
#include "ContractMovesDatabase.h"

void RegisterContractMovesDatabasePart() { RegisterContractMovesProcedures(); }
