/*
 * Registers the tables of the persons first, then their procedures.
 */
#include "PersonsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterPersonsDatabasePart()
{
    RegisterPersonsSchema();
    RegisterPersonsProcedures();
}
