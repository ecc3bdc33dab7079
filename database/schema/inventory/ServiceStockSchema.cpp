// Tables: Stock (the stock types: description, charge type
// when the item is a charge, prices, group, out-service and the handling
// flags), ChargeType,
// ServiceRequiredStock (stock a service's lines may carry) and ServiceCharge
// (the charges offered for a service, with their two flags).
#include "database/procedures/inventory/ServiceStockDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterServiceStockSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("inventory"), QStringLiteral("service_stock"), QStringLiteral(R"(
        CREATE TABLE ChargeType (chargeTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE Stock (stockID INTEGER PRIMARY KEY, description NVARCHAR(100) NOT NULL, chargeTypeID INT,
            isActive BIT NOT NULL DEFAULT 1, OutServiceID INT, OnceOffCharge BIT NOT NULL DEFAULT 0,
            StockCode NVARCHAR(15), Price MONEY, CostPrice MONEY, VAT BIT NOT NULL DEFAULT 1, Commission MONEY,
            Commissionable BIT NOT NULL DEFAULT 0, SalesPoints DECIMAL(6, 2), LeadTime INT, GroupID INT,
            Allocatable BIT NOT NULL DEFAULT 0, Obsolete BIT NOT NULL DEFAULT 0, Trackable BIT NOT NULL DEFAULT 0,
            Prorata BIT NOT NULL DEFAULT 0, autoSerialNo BIT NOT NULL DEFAULT 0, MandatoryIMEI BIT NOT NULL DEFAULT 0,
            IMEIcount TINYINT, SerialNoPattern NVARCHAR(100), SerialNoPatternDescription NVARCHAR(500),
            VoicePathSVC MONEY, VoicePathRVC MONEY, ProgrammingInformation NVARCHAR(MAX));
        CREATE TABLE ServiceRequiredStock (ServiceID INT NOT NULL, StockID INT NOT NULL, MinRequired INT NOT NULL DEFAULT 0,
            MaxAllowed INT NOT NULL DEFAULT 0, PRIMARY KEY (ServiceID, StockID));
        CREATE TABLE ServiceCharge (ServiceID INT NOT NULL, StockID INT NOT NULL, DefaultChecked BIT NOT NULL DEFAULT 0,
            IsManagementFee BIT NOT NULL DEFAULT 0, PRIMARY KEY (ServiceID, StockID));
    )"));
}
