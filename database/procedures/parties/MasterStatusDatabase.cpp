/*
 * Registers the master status tables, then the procedures that read and write them.
 */
#include "MasterStatusDatabase.h"

void RegisterMasterStatusDatabasePart()
{
    RegisterMasterStatusSchema();
    RegisterMasterStatusProcedures();
}
