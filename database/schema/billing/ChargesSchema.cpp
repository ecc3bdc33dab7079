// Tables: dbo.ServiceDefaultCharge (the charges an OUT service offers, with
// their default amount; MasterStatusID null = for every master status),
// dbo.CustOutServiceCharge (a customer's chosen charges: a row is a ticked
// charge) and dbo.CustPrepayment (prepayment transactions per service).
// The stock items are dbo.Stock of the inventory schema.
#include "database/procedures/billing/ChargesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterChargesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("billing"), QStringLiteral("charges"), QStringLiteral(R"(
        CREATE TABLE ServiceDefaultCharge (ID INTEGER PRIMARY KEY, ServiceID INT NOT NULL, StockID INT NOT NULL,
            MasterStatusID INT, DefaultCharge MONEY NOT NULL DEFAULT 0, Preselected BIT NOT NULL DEFAULT 0,
            AllowEdit BIT NOT NULL DEFAULT 1);
        CREATE INDEX ixServiceDefaultChargeService ON dbo.ServiceDefaultCharge (ServiceID);
        CREATE TABLE CustOutServiceCharge (CustID INT NOT NULL, ServiceID INT NOT NULL, StockID INT NOT NULL,
            Charge MONEY NOT NULL, ForDealer BIT NOT NULL DEFAULT 0, LastModified DATETIME, LastModifiedByID INT,
            PRIMARY KEY (CustID, ServiceID, StockID));
        CREATE TABLE CustPrepayment (ID INTEGER PRIMARY KEY, CustID INT NOT NULL, ServiceID INT NOT NULL,
            TransactionAmount MONEY NOT NULL, Timestamped DATETIME);
        CREATE INDEX ixCustPrepaymentCust ON dbo.CustPrepayment (CustID);
    )"));
}
