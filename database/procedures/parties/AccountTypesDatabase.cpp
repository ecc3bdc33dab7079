/*
 * Registers the account types' schema, then seed rows, then procedures.
 */
#include "AccountTypesDatabase.h"

void RegisterAccountTypesDatabasePart()
{
    RegisterAccountTypesSchema();
    RegisterAccountTypesSeed();
    RegisterAccountTypesProcedures();
}
