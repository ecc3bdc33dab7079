// Tables: dbo.Tariff (the dated money records of a tariff type, written by
// the client's generic save) and dbo.CustTariffTypeMaxDiscount (a customer's
// own maximum discount per tariff type, one row per pair).
#include "database/procedures/catalogue/TariffsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterTariffsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("catalogue"), QStringLiteral("tariffs"), QStringLiteral(R"(
        CREATE TABLE Tariff (TariffID INTEGER PRIMARY KEY, TariffTypeID INT, StartDate DATETIME, EndDate DATETIME,
            FreeMinutes INT, MinMonthlyCharge MONEY, MinUsageDiscount MONEY, MonthlyRental MONEY, SetupCost MONEY,
            channelManagementFee MONEY, maxChannelManagementFeeDisc MONEY, supplierCallDiscount MONEY,
            supplierSubsDiscount MONEY);
        CREATE INDEX ixTariffTariffType ON dbo.Tariff (TariffTypeID, StartDate);
        CREATE TABLE CustTariffTypeMaxDiscount (custID INT NOT NULL, tariffTypeID INT NOT NULL, maximumDiscount MONEY,
            PRIMARY KEY (custID, tariffTypeID));
    )"));
}
