/*
 * Sets up the tariff types part, schema first and then its procedures.
 */
#include "TariffTypesDatabase.h"

void RegisterTariffTypesDatabasePart()
{
    RegisterTariffTypesSchema();
    RegisterTariffTypesProcedures();
}
