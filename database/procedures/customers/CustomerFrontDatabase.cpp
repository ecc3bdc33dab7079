/*
 * Registers the customer front's procedures once per process through a static flag.
 */
#include "CustomerFrontDatabase.h"

void RegisterCustomerFrontDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterCustomerFrontProcedures();
}
