// Tables: Stock (the stock types, as far as services and charges read them:
// description, classification, charge type when the item is a charge, the
// out-service and once-off flag of a charge item), ChargeType,
// ServiceRequiredStock (stock a service's lines may carry) and ServiceCharge
// (the charges offered for a service, with their two flags).
#include "database/procedures/inventory/ServiceStockDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterServiceStockSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("inventory"), QStringLiteral("service_stock"), QStringLiteral(R"(
        CREATE TABLE ChargeType (chargeTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE Stock (stockID INTEGER PRIMARY KEY, description NVARCHAR(100) NOT NULL, stockClassificationID INT,
            chargeTypeID INT, isActive BIT NOT NULL DEFAULT 1, OutServiceID INT, OnceOffCharge BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixStockClassification ON dbo.Stock (stockClassificationID);
        CREATE TABLE ServiceRequiredStock (ServiceID INT NOT NULL, StockID INT NOT NULL, MinRequired INT NOT NULL DEFAULT 0,
            MaxAllowed INT NOT NULL DEFAULT 0, PRIMARY KEY (ServiceID, StockID));
        CREATE TABLE ServiceCharge (ServiceID INT NOT NULL, StockID INT NOT NULL, DefaultChecked BIT NOT NULL DEFAULT 0,
            IsManagementFee BIT NOT NULL DEFAULT 0, PRIMARY KEY (ServiceID, StockID));
    )"));
}
