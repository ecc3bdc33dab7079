/*
 * Registers the dealer billing schema and procedures once, however often called.
 */
#include "DealerBillingDatabase.h"

void RegisterDealerBillingDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterDealerBillingSchema();
    RegisterDealerBillingProcedures();
}
