/*
 * Countries have no schema step here, so this only forwards to their procedures.
 */
#include "CountriesDatabase.h"

void RegisterCountriesDatabasePart() { RegisterCountriesProcedures(); }
