// Tables of the inventory subsystem read by the lookup registry:
//   StockClassification, with its many-to-many links to the stock types
//   (StockClassificationLink);
// the inventory items with their per-channel IMEIs:
//   Inventory, InventoryIMEI;
// the transactions that move items between accounts, their entries and the
// reasons for a move:
//   InventoryTran, InventoryTranEntry, InventoryTranEntryDesc;
// the stock groups, the hardware suppliers of a stock type and its hold and
// reorder levels per office:
//   GroupStock, StockSupplier, StockOfficeLevel.
#include "database/procedures/inventory/InventoryDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;

void RegisterInventorySchema()
{
    const QString module = QStringLiteral("inventory");
    RegisterSchemaScript(module, QStringLiteral("stock_classification"), QStringLiteral(R"(
        CREATE TABLE StockClassification (stockClassificationID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL,
            Note NVARCHAR(1000));
        CREATE TABLE StockClassificationLink (StockID INT NOT NULL, stockClassificationID INT NOT NULL,
            PRIMARY KEY (stockClassificationID, StockID));
        CREATE INDEX ixStockClassificationLinkStock ON dbo.StockClassificationLink (StockID);
    )"));
    // Timestamped: when the item last moved. CurrentCustID, EntityID and
    // InTransit follow the transactions; the client never writes CurrentCustID.
    // Pin/Puk codes arrive sealed. WriteOffStatusID 2: written off.
    RegisterSchemaScript(module, QStringLiteral("inventory"), QStringLiteral(R"(
        CREATE TABLE Inventory (InventoryID INTEGER PRIMARY KEY, SerialNo NVARCHAR(50), StockID INT, EntityID INT,
            CurrentCustID INT, Timestamped DATETIME, IMEI NVARCHAR(20), CompanyID INT, faulty BIT NOT NULL DEFAULT 0,
            InTransit BIT NOT NULL DEFAULT 0, ActualCost MONEY, PurchaseDate DATETIME, InvoiceNo NVARCHAR(50),
            miscNumber NVARCHAR(30), HTbarcodeNumber NVARCHAR(20), imsi NVARCHAR(15), ProvisioningGrouping NVARCHAR(15),
            ProvisioningPosition TINYINT, Pin1 NVARCHAR(200), Puk1 NVARCHAR(200), Pin2 NVARCHAR(200), Puk2 NVARCHAR(200),
            LineID INT, WriteOffStatusID INT, WriteOffReasonID INT, WriteOffNote NVARCHAR(MAX), WrittenOffDate DATETIME,
            WrittenOffByContactID INT);
        CREATE UNIQUE INDEX ixInventorySerialNo ON dbo.Inventory (SerialNo);
        CREATE INDEX ixInventoryCurrentCust ON dbo.Inventory (CurrentCustID);
        CREATE INDEX ixInventoryEntity ON dbo.Inventory (EntityID);
        CREATE INDEX ixInventoryLine ON dbo.Inventory (LineID);
    )"));
    RegisterSchemaScript(module, QStringLiteral("inventory_imei"), QStringLiteral(R"(
        CREATE TABLE InventoryIMEI (id INTEGER PRIMARY KEY, InventoryID INT NOT NULL, Channel TINYINT NOT NULL,
            IMEI NVARCHAR(20), SIMserialNo NVARCHAR(50), MSISDN NVARCHAR(20), LastCdrDT DATETIME, Status NVARCHAR(50),
            CdrAccountNo NVARCHAR(20), UNIQUE (InventoryID, Channel));
    )"));
    // Reason 4 is the opening move of a new item from its supplier.
    RegisterSchemaScript(module, QStringLiteral("inventory_tran"), QStringLiteral(R"(
        CREATE TABLE InventoryTranEntryDesc (DescID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE InventoryTran (InvTranID INTEGER PRIMARY KEY, TransactionNo NVARCHAR(100) NOT NULL,
            SrcCustID INT, DestCustID INT, contactID INT, Timestamped DATETIME);
        CREATE UNIQUE INDEX ixInventoryTranNo ON dbo.InventoryTran (TransactionNo);
        CREATE INDEX ixInventoryTranSrcCust ON dbo.InventoryTran (SrcCustID);
        CREATE INDEX ixInventoryTranDestCust ON dbo.InventoryTran (DestCustID);
        CREATE TRIGGER trInventoryTranStamp AFTER INSERT ON InventoryTran
        BEGIN
            UPDATE InventoryTran SET Timestamped = getdate() WHERE InvTranID = new.InvTranID;
        END;
        CREATE TABLE InventoryTranEntry (InvTranEntryID INTEGER PRIMARY KEY, InvTranID INT NOT NULL, InventoryID INT NOT NULL,
            DescID INT, EntityID INT, HardwareContractID INT, CtrLeaseActiveDT DATETIME, InTransit BIT NOT NULL DEFAULT 0,
            Faulty BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixInventoryTranEntryTran ON dbo.InventoryTranEntry (InvTranID);
        CREATE INDEX ixInventoryTranEntryItem ON dbo.InventoryTranEntry (InventoryID);
        CREATE TABLE InventoryTranNumber (No INTEGER PRIMARY KEY AUTOINCREMENT);
        CREATE TABLE GroupStock (GroupID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL, Tagged BIT NOT NULL DEFAULT 0);
        CREATE TABLE StockSupplier (StockID INT NOT NULL, CustID INT NOT NULL, PRIMARY KEY (StockID, CustID));
        CREATE INDEX ixStockSupplierCust ON dbo.StockSupplier (CustID);
        CREATE TABLE StockOfficeLevel (ID INTEGER PRIMARY KEY, StockID INT NOT NULL, OfficeID INT NOT NULL, CompanyID INT,
            HoldLevel INT NOT NULL DEFAULT 0, ReorderLevel INT NOT NULL DEFAULT 0);
        CREATE INDEX ixStockOfficeLevelStock ON dbo.StockOfficeLevel (StockID);
    )"));
    // Who may move items from and to an account. An account with rows here
    // is guarded: only its users with the right move items from or to it.
    // The view: where each item is now, for the transfer form's scans.
    RegisterSchemaScript(module, QStringLiteral("inventory_transfer_access"), QStringLiteral(R"(
        CREATE TABLE InventoryTransferAccess (CustID INT NOT NULL, ContactID INT NOT NULL, AllowFrom BIT NOT NULL DEFAULT 0,
            AllowTo BIT NOT NULL DEFAULT 0, PRIMARY KEY (CustID, ContactID));
        CREATE VIEW vCustCurrentInventoryAllocated AS
            SELECT i.CurrentCustID AS custID, i.InventoryID, cu.AcctName AS Account, i.SerialNo, s.description AS StockDescr,
                i.InTransit, coalesce(s.Allocatable, 0) AS allocatable, i.faulty, i.StockID, i.EntityID
            FROM Inventory i JOIN Customer cu ON cu.CustID = i.CurrentCustID LEFT JOIN Stock s ON s.stockID = i.StockID
            WHERE coalesce(i.WriteOffStatusID, 0) <> 2;
    )"));
    // Who revealed an item's SIM codes, and when.
    RegisterSchemaScript(module, QStringLiteral("inventory_write_off"), QStringLiteral(R"(
        CREATE TABLE WriteOffReason (id INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE InventoryPinPukReveal (id INTEGER PRIMARY KEY, InventoryID INT NOT NULL, ContactID INT,
            RevealedDT DATETIME NOT NULL);
    )"));
    RegisterSeedScript(module, QStringLiteral("write_off_reasons"), QStringLiteral(R"(
        INSERT INTO WriteOffReason (id, Description) VALUES (1, 'Damaged'), (2, 'Lost'), (3, 'Stolen'), (4, 'Obsolete');
    )"));
    RegisterSeedScript(module, QStringLiteral("inventory_tran_reasons"), QStringLiteral(R"(
        INSERT INTO InventoryTranEntryDesc (DescID, Description) VALUES (4, 'New stock from supplier');
    )"));
}
