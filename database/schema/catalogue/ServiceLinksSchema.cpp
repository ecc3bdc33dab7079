// Table: ServiceTariffType, the tariff types each service may use, one row
// per (service, tariff type) pair.
#include "database/procedures/catalogue/ServiceLinksDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterServiceLinksSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("catalogue"), QStringLiteral("service_tariff_types"), QStringLiteral(R"(
        CREATE TABLE ServiceTariffType (serviceId INT NOT NULL, TariffTypeID INT NOT NULL, PRIMARY KEY (serviceId, TariffTypeID));
        CREATE INDEX ixServiceTariffTypeTariffType ON dbo.ServiceTariffType (TariffTypeID);
    )"));
}
