/*
 * Runs the schema, seed and procedure registrations in that order on every call.
 */
#include "MassUpdateDatabase.h"

void RegisterMassUpdateDatabasePart()
{
    RegisterMassUpdateSchema();
    RegisterMassUpdateSeed();
    RegisterMassUpdateProcedures();
}
