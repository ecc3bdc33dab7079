/*
 * Sets up the calls data by running its parts' registrations, schema first.
 */
#include "CallsDatabase.h"

void RegisterCallsDatabasePart()
{
    RegisterCallsSchema();
    RegisterCallsProcedures();
    RegisterCdrImportStatsProcedures();
    RegisterCdrConsolesProcedures();
    RegisterAlertsConsoleProcedures();
    RegisterUsageSummaryProcedures();
}
