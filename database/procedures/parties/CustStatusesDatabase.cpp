/*
 * Registers the customer status tables first, then the procedures that query them.
 */
#include "CustStatusesDatabase.h"

void RegisterCustStatusesDatabasePart()
{
    RegisterCustStatusesSchema();
    RegisterCustStatusesProcedures();
}
