// Table: dbo.BusinessPartnerBillingCustomise, one row per dealer customer;
// it goes with its customer.
#include "database/procedures/billing/DealerBillingDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterDealerBillingSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("billing"), QStringLiteral("dealer_billing_customise"), QStringLiteral(R"(
        CREATE TABLE BusinessPartnerBillingCustomise (
            CustID INT NOT NULL PRIMARY KEY REFERENCES Customer (CustID) ON DELETE CASCADE,
            FooterLogoName NVARCHAR(100), ShowPoweredByLable BIT NOT NULL DEFAULT 0,
            LowerFooterLogo BIT NOT NULL DEFAULT 0);
    )"));
}
