/*
 * Registers the call types' schema first, then their procedures.
 */
#include "CallTypesDatabase.h"

void RegisterCallTypesDatabasePart()
{
    RegisterCallTypesSchema();
    RegisterCallTypesProcedures();
}
