/*
 * Registers the company procedures first, then the office procedures.
 */
#include "CompanyOfficeDatabase.h"

void RegisterCompanyOfficeDatabasePart()
{
    RegisterCompaniesProcedures();
    RegisterOfficesProcedures();
}
