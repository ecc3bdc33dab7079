/*
 * Registers the contract form's lookup procedures by passing the call on.
 */
#include "ContractFormDatabase.h"

void RegisterContractFormDatabasePart() { RegisterContractFormProcedures(); }
