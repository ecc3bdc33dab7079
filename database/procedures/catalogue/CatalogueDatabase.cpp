/*
 * Registers the catalogue's own schema and procedures, then those of its parts, in one fixed
 * sequence behind a module guard.
 */
#include "CatalogueDatabase.h"
#include "CallTypesDatabase.h"
#include "CountriesDatabase.h"
#include "HolidaysDatabase.h"
#include "TariffTypesDatabase.h"
#include "ServiceGroupsDatabase.h"
#include "ServiceLinksDatabase.h"
#include "ServicesDatabase.h"
#include "TariffsDatabase.h"
#include "RatingLocationsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCatalogueDatabase()
{
    // When BeginModule returns false, none of the registrations below run.
    if (!dbengine::BeginModule(QStringLiteral("catalogue")))
        return;
    RegisterCatalogueSchema();
    RegisterCatalogueProcedures();
    // Adds procedures only; dbo.Country comes from the catalogue schema registered above.
    RegisterCountriesDatabasePart();
    RegisterHolidaysDatabasePart();
    RegisterTariffTypesDatabasePart();
    RegisterServiceGroupsDatabasePart();
    RegisterServicesDatabasePart();
    RegisterCallTypesDatabasePart();
    RegisterTariffsDatabasePart();
    RegisterRatingLocationsDatabasePart();
    RegisterServiceLinksDatabasePart();
}
