// Tables: the rest of dbo.TariffType (its first columns are in the catalogue
// schema), dbo.VASTariffTypeGroup and dbo.InOutTariffTypeLink.
// The rating-option columns hold the IDs the client maps (null reads as the
// default option); MaximumDiscount is null for "no maximum".
#include "database/procedures/catalogue/TariffTypesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterTariffTypesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("catalogue"), QStringLiteral("tarifftypes"), QStringLiteral(R"(
        ALTER TABLE dbo.TariffType ADD COLUMN SalesPoints MONEY;
        ALTER TABLE dbo.TariffType ADD COLUMN BillingPeriodStartDay INT;
        ALTER TABLE dbo.TariffType ADD COLUMN VASTariffTypeGroupID INT;
        ALTER TABLE dbo.TariffType ADD COLUMN CmpLossAlertPercent TINYINT;
        ALTER TABLE dbo.TariffType ADD COLUMN AllowedRouterCodes NVARCHAR(200);
        ALTER TABLE dbo.TariffType ADD COLUMN CHKRateOptionID INT;
        ALTER TABLE dbo.TariffType ADD COLUMN CHKRoundingTypeID INT;
        ALTER TABLE dbo.TariffType ADD COLUMN CUSTRateOptionID INT;
        ALTER TABLE dbo.TariffType ADD COLUMN CUSTRoundingTypeID INT;
        ALTER TABLE dbo.TariffType ADD COLUMN PreferredCallTypeID INT;
        CREATE TABLE VASTariffTypeGroup (VASTariffTypeGroupID INTEGER PRIMARY KEY, Description NVARCHAR(50));
        CREATE TABLE InOutTariffTypeLink (InTariffTypeId INT NOT NULL, OutTariffTypeId INT NOT NULL,
            PRIMARY KEY (InTariffTypeId, OutTariffTypeId));
    )"));
}
