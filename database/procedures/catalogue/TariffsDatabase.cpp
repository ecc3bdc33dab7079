/*
 * Sets up the tariffs part, schema first and then its procedures.
 */
#include "TariffsDatabase.h"

void RegisterTariffsDatabasePart()
{
    RegisterTariffsSchema();
    RegisterTariffsProcedures();
}
