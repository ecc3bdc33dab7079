/*
 * Registers the customer form's procedures once per process through a static flag.
 */
#include "CustomerFormDatabase.h"

void RegisterCustomerFormDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterCustomerFormProcedures();
}
