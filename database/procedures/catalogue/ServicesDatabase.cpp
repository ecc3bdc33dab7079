/*
 * Sets up the services part, schema first and then its procedures.
 */
#include "ServicesDatabase.h"

void RegisterServicesDatabasePart()
{
    RegisterServicesSchema();
    RegisterServicesProcedures();
}
