/*
 * Registers the schema, then the bill and account code procedures.
 */
#include "BillsDatabase.h"

void RegisterBillsDatabasePart()
{
    RegisterBillsSchema();
    RegisterBillsProcedures();
    RegisterAccountCodesProcedures();
}
