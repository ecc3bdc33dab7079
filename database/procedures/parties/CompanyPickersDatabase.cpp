/*
 * Registers the company pickers' schema first, then their procedures.
 */
#include "CompanyPickersDatabase.h"

void RegisterCompanyPickersDatabasePart()
{
    RegisterCompanyPickersSchema();
    RegisterCompanyPickersProcedures();
}
