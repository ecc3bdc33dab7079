// Tables of a service's child lists, each replaced whole by its save
// procedure: ServiceAutomatedLCRStock (the stock types the service's LCR
// units are), ServiceCompany (the companies it applies to),
// ServiceAlertFilter (task sub-categories of customer service alerts disabled
// for it); the password types; LinkService (inbound, outbound) pairs; and
// the service's soft-lock permission for its lines. The service row itself
// (dbo.Service) is in the catalogue schema.
#include "database/procedures/catalogue/ServicesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterServicesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("catalogue"), QStringLiteral("services"), QStringLiteral(R"(
        CREATE TABLE ServiceAutomatedLCRStock (ServiceID INT NOT NULL, StockID INT NOT NULL, PRIMARY KEY (ServiceID, StockID));
        CREATE TABLE ServiceCompany (ServiceID INT NOT NULL, CompanyID INT NOT NULL, PRIMARY KEY (ServiceID, CompanyID));
        CREATE TABLE ServiceAlertFilter (ServiceID INT NOT NULL, TaskSubCategoryID INT NOT NULL,
            PRIMARY KEY (ServiceID, TaskSubCategoryID));
        CREATE TABLE ServicePasswordType (id INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE LinkService (INServiceID INT NOT NULL, OUTServiceID INT NOT NULL, PRIMARY KEY (INServiceID, OUTServiceID));
        CREATE INDEX ixLinkServiceOut ON dbo.LinkService (OUTServiceID);
        ALTER TABLE Service ADD COLUMN AllowSoftLock BIT;
    )"));
}
