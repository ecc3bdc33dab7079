/*
 * Registers the temporary-trigger schema, then the procedures that work on it.
 */
#include "TempTriggerDatabase.h"

void RegisterTempTriggerDatabasePart()
{
    RegisterTempTriggerSchema();
    RegisterTempTriggerProcedures();
}
