/*
 * Registers the schema of the service stock tables first, then the procedures that query them.
 */
#include "ServiceStockDatabase.h"

void RegisterServiceStockDatabasePart()
{
    RegisterServiceStockSchema();
    RegisterServiceStockProcedures();
}
