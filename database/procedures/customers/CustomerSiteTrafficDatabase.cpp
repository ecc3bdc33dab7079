/*
 * Registers the schema before the procedures; the static flag makes repeat calls do nothing.
 */
#include "CustomerSiteTrafficDatabase.h"

void RegisterCustomerSiteTrafficDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterCustomerSiteTrafficSchema();
    RegisterCustomerSiteTrafficProcedures();
}
