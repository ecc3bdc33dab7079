#include "PersonsDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterPersonsDatabasePart()
{
    RegisterPersonsSchema();
    RegisterPersonsProcedures();
}
