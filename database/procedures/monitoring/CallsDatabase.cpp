#include "CallsDatabase.h"

void RegisterCallsDatabasePart()
{
    RegisterCallsSchema();
    RegisterCallsProcedures();
    RegisterCdrConsolesProcedures();
}
