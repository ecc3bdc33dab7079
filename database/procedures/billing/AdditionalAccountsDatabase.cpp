/*
 * Registers the schema first, then the procedures that use it.
 */
#include "AdditionalAccountsDatabase.h"

void RegisterAdditionalAccountsDatabasePart()
{
    RegisterAdditionalAccountsSchema();
    RegisterAdditionalAccountsProcedures();
}
