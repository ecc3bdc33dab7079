/*
 * Registers the customer record's schema before its procedures, at most once.
 */
#include "CustomerRecordDatabase.h"

void RegisterCustomerRecordDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterCustomerRecordSchema();
    RegisterCustomerRecordProcedures();
}
