/*
 * Registers the PABX links' schema first, then their procedures.
 */
#include "CustPabxDatabase.h"

void RegisterCustPabxDatabasePart()
{
    RegisterCustPabxSchema();
    RegisterCustPabxProcedures();
}
