/*
 * Registers the allowed service changes, their schema first and then their procedures.
 */
#include "ServiceChangesDatabase.h"

void RegisterServiceChangesDatabasePart()
{
    RegisterServiceChangesSchema();
    RegisterServiceChangesProcedures();
}
