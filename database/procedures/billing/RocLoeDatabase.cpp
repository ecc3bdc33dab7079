/*
 * Registers schema, seed data and procedures in that order, once only.
 */
#include "RocLoeDatabase.h"

void RegisterRocLoeDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterRocLoeSchema();
    RegisterRocLoeSeed();
    RegisterRocLoeProcedures();
}
