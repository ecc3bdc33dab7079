// Tables of the contracts subsystem read by the lookup registry:
//   ContractUpdateType, ContractUpdateSubType;
// the contract row: Contract; and what a contract carries besides its
// tariff periods and renewals: ContractCharge, ContractActiveLeaseCount,
// ContractOutTariffTypeVAS, CottCdrComm (the call-rate routes of a tariff
// period), ContractCdrExtension.
#include "database/procedures/contracts/ContractsDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;

// Four scripts go to the engine under one module name, each with a script name of its own. None of
// their tables declares a foreign key, so ContractID, StockID and the other ids are not checked by
// the database, and deleting a contract does not by itself remove its charges, lease counts or
// leases. Code that deletes or renumbers a row has to deal with the rows that name it.
void RegisterContractsSchema()
{
    const QString module = QStringLiteral("contracts");
    // A sub-type must carry a type id, but nothing checks that the type exists. The obsolete flag
    // starts at 0 and lets a sub-type be marked without deleting its row, so ids held elsewhere,
    // as in ContractUpdateSubTypeExcludedService, still find their description.
    RegisterSchemaScript(module, QStringLiteral("contract_update_types"), QStringLiteral(R"(
        CREATE TABLE ContractUpdateType (contractUpdateTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE ContractUpdateSubType (contractUpdateSubTypeID INTEGER PRIMARY KEY,
            contractUpdateTypeID INT NOT NULL, description NVARCHAR(100) NOT NULL, obsolete BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixContractUpdateSubTypeType ON dbo.ContractUpdateSubType (contractUpdateTypeID);
    )"));
    // Only the key, CustID and blockChurn are guaranteed a value; every date may be null, so a
    // comparison on DisconDate or ExpiryDate silently drops contracts without one unless null is
    // handled. termId and dealSheetId belong to the contract's activation, while each later
    // renewal keeps its own pair in ContractRenewal.
    RegisterSchemaScript(module, QStringLiteral("contract"), QStringLiteral(R"(
        CREATE TABLE Contract (ContractID INTEGER PRIMARY KEY, CustID INT NOT NULL, OutServiceID INT, EntityID INT,
            ActiveDate DATETIME, DisconDate DATETIME, AdditionalDisconReason NVARCHAR(200), BPSalesRep NVARCHAR(50),
            ComparativeTariffTypeID INT, ComparativeGroupTariffTypeID INT, DisconSalesDate DATETIME, ExpiryDate DATETIME,
            FutureCancellationDate DATETIME, LateDisconTypeID INT, NewLineTypeID INT, DisconTypeID INT, OwnerContactID INT,
            RetentionContactId INT, SalesDate DATETIME, SignedDate DATETIME, termId INT, TrialDate DATETIME,
            blockChurn BIT NOT NULL DEFAULT 0, dealSheetId INT, lastModifiedByContactID INT, lastModifiedDate DATETIME);
        CREATE INDEX ixContractCust ON dbo.Contract (CustID);
        CREATE INDEX ixContractEntity ON dbo.Contract (EntityID);
    )"));
    // The keys decide what may repeat. A charge is unique per contract and stock item: three units
    // of stock 12 on contract 7 are one row (7, 12) with Qty 3, and a second insert of that pair
    // fails. CottCdrComm likewise holds one rate per tariff period and route, beside the route's
    // own rate in CommsRouting. Lease counts and VAS periods have their own ids, so a contract can
    // have several, even with the same ActiveDate. ContractCdrExtension has no column but its key,
    // so the presence of the row is all it records.
    RegisterSchemaScript(module, QStringLiteral("contract_children"), QStringLiteral(R"(
        CREATE TABLE ContractCharge (ContractID INT NOT NULL, StockID INT NOT NULL, Qty INT NOT NULL DEFAULT 1,
            Charge MONEY, upsell MONEY, ForDealer BIT NOT NULL DEFAULT 0, OnceOffCompleted DATETIME,
            lastModifiedByContactID INT, lastModifiedDT DATETIME, ChargeComments NVARCHAR(200),
            PRIMARY KEY (ContractID, StockID));
        CREATE TABLE ContractActiveLeaseCount (id INTEGER PRIMARY KEY, ContractID INT NOT NULL, ActiveDate DATETIME NOT NULL,
            ActiveLeaseCount INT, EnteredByContactID INT, Timestamped DATETIME);
        CREATE INDEX ixContractActiveLeaseCountContract ON dbo.ContractActiveLeaseCount (ContractID);
        CREATE TABLE CottCdrComm (cottId INT NOT NULL, commsRoutingId INT NOT NULL, rate MONEY, upsell MONEY,
            PRIMARY KEY (cottId, commsRoutingId));
        CREATE TABLE CommsRouting (commsRoutingId INTEGER PRIMARY KEY, tariffTypeID INT, Route NVARCHAR(100), rate MONEY);
        CREATE TABLE ContractOutTariffTypeVAS (ID INTEGER PRIMARY KEY, ContractID INT NOT NULL, TariffTypeID INT NOT NULL,
            ActiveDate DATETIME NOT NULL, DisconDate DATETIME, LastModifiedByContactID INT, LastModifiedDate DATETIME);
        CREATE INDEX ixContractOutTariffTypeVASContract ON dbo.ContractOutTariffTypeVAS (ContractID);
        CREATE TABLE ContractCdrExtension (ContractID INTEGER PRIMARY KEY);
    )"));
    // Every kind of lease in one table: a line allocation names its line, an
    // inventory allocation its item. A gateway account keeps its password
    // sealed as the client sends it.
    RegisterSchemaScript(module, QStringLiteral("contract_leases"), QStringLiteral(R"(
        CREATE TABLE ContractLease (Id INTEGER PRIMARY KEY, ContractID INT NOT NULL, ActiveDate DATETIME NOT NULL,
            DisconDate DATETIME, DisconCutoffDate DATETIME, Description NVARCHAR(150), LineID INT, InventoryID INT,
            Roaming BIT NOT NULL DEFAULT 0, LastModifiedDate DATETIME, LastModifiedByContactID INT);
        CREATE INDEX ixContractLeaseContract ON dbo.ContractLease (ContractID);
        CREATE INDEX ixContractLeaseLine ON dbo.ContractLease (LineID);
        CREATE INDEX ixContractLeaseInventory ON dbo.ContractLease (InventoryID);
        CREATE TABLE GatewayAccount (LineAllocationID INTEGER PRIMARY KEY, Password NVARCHAR(255), Prepaid BIT NOT NULL DEFAULT 0,
            CreditAmount MONEY, CellNo NVARCHAR(30), Name NVARCHAR(100), EmailAddr NVARCHAR(100));
        CREATE TABLE LineAllocationThreshold (id INTEGER PRIMARY KEY, LineAllocationID INT NOT NULL, Threshold MONEY,
            contactID INT, softLock BIT NOT NULL DEFAULT 0, LastUpdated DATETIME);
        CREATE INDEX ixLineAllocationThresholdAllocation ON dbo.LineAllocationThreshold (LineAllocationID);
        CREATE TABLE LineAllocationExclusion (id INTEGER PRIMARY KEY, LineAllocationID INT NOT NULL,
            LineAllocExclDetailID INT, ContactID INT, Timestamped DATETIME);
        CREATE INDEX ixLineAllocationExclusionAllocation ON dbo.LineAllocationExclusion (LineAllocationID);
    )"));
}
