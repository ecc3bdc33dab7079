#include "CatalogueDatabase.h"
#include "HolidaysDatabase.h"
#include "TariffTypesDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterCatalogueDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("catalogue")))
        return;
    RegisterCatalogueSchema();
    RegisterCatalogueProcedures();
    RegisterHolidaysDatabasePart();
    RegisterTariffTypesDatabasePart();
}
