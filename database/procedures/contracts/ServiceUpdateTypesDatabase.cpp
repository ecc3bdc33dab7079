/*
 * Registers the excluded update sub-types, their schema first and then their procedures.
 */
#include "ServiceUpdateTypesDatabase.h"

void RegisterServiceUpdateTypesDatabasePart()
{
    RegisterServiceUpdateTypesSchema();
    RegisterServiceUpdateTypesProcedures();
}
