/*
 * Registers the PABX tables first, then the procedures that query them.
 */
#include "PabxDatabase.h"

void RegisterPabxDatabasePart()
{
    RegisterPabxSchema();
    RegisterPabxProcedures();
}
