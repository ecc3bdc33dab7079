/*
 * Registers the charges schema, then the procedures that use it.
 */
#include "ChargesDatabase.h"

void RegisterChargesDatabasePart()
{
    RegisterChargesSchema();
    RegisterChargesProcedures();
}
