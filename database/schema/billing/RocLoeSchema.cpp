// Tables: dbo.RocBillReason and dbo.LoeReason (why a remainder is not billed,
// why equipment is billed), dbo.BillingRun (a billing run of an account code
// with its start and end), dbo.RocLoeRequestAudit, dbo.QueuedLoeRocInvoice
// (what a request leaves to invoice), dbo.Quote and dbo.QuoteItem.
#include "database/procedures/billing/RocLoeDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterRocLoeSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("billing"), QStringLiteral("roc_loe"), QStringLiteral(R"(
        CREATE TABLE RocBillReason (id INTEGER PRIMARY KEY, Description NVARCHAR(100) NOT NULL);
        CREATE TABLE LoeReason (id INTEGER PRIMARY KEY, Description NVARCHAR(100) NOT NULL);
        CREATE TABLE BillingRun (ID INTEGER PRIMARY KEY, accID INT NOT NULL, CompanyID INT,
            billingStartedDT DATETIME NOT NULL, billingDoneDT DATETIME);
        CREATE INDEX ixBillingRunStarted ON dbo.BillingRun (billingStartedDT);
        CREATE TABLE RocLoeRequestAudit (ID INTEGER PRIMARY KEY, CustID INT, contactId INT, xmlStr NVARCHAR(MAX),
            Timestamped DATETIME);
        CREATE INDEX ixRocLoeRequestAuditCust ON dbo.RocLoeRequestAudit (CustID);
        CREATE TABLE QueuedLoeRocInvoice (id INTEGER PRIMARY KEY, CustID INT NOT NULL, ServiceID INT,
            ChargeFor NVARCHAR(3) NOT NULL, StockID INT, ContractID INT, InventoryID INT, Price MONEY NOT NULL,
            Description NVARCHAR(200), Desc2 NVARCHAR(200), ReasonID INT, contactID INT, timeStamped DATETIME);
        CREATE INDEX ixQueuedLoeRocInvoiceCust ON dbo.QueuedLoeRocInvoice (CustID);
        CREATE TABLE Quote (id INTEGER PRIMARY KEY, CustID INT NOT NULL, ServiceID INT, QuoteNo NVARCHAR(20),
            QuoteNoLabel NVARCHAR(50), Description NVARCHAR(200), Message NVARCHAR(MAX), ExtraMessage NVARCHAR(MAX),
            QuoteDate DATETIME, ExpiryDate DATETIME, contactID INT, TimeStamped DATETIME);
        CREATE INDEX ixQuoteCust ON dbo.Quote (CustID);
        CREATE TABLE QuoteItem (id INTEGER PRIMARY KEY, QuoteID INT NOT NULL REFERENCES Quote (id) ON DELETE CASCADE,
            Description NVARCHAR(100), desc2 NVARCHAR(200), qty INT, price MONEY, VAT MONEY, Total MONEY);
        CREATE INDEX ixQuoteItemQuote ON dbo.QuoteItem (QuoteID);
    )"));
}

// The two reason lists have no window of their own: staff keep them in "Common tables".
void RegisterRocLoeSeed()
{
    dbengine::RegisterSeedScript(QStringLiteral("billing"), QStringLiteral("roc_loe_reasons"), QStringLiteral(R"(
        INSERT INTO dbo.IdDescrTable (id, TableName, IdentityColName, DescriptionColName, Description) VALUES
            (4, N'RocBillReason', N'id', N'Description', N'ROC No Bill Reasons'),
            (5, N'LoeReason', N'id', N'Description', N'LOE Reasons');
    )"));
}
