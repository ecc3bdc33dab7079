/*
 * Registers one schema part and then its procedures, at most once per process.
 */
#include "CustomerPickersDatabase.h"

void RegisterCustomerPickersDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterCustomerPickersSchema();
    RegisterCustomerPickersProcedures();
}
