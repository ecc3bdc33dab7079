// Tables: ContractTerm (the terms a contract may run in, with their length in
// months), DealSheet (the deal sheets a renewal may name) and ContractRenewal
// (one row per renewal of a contract; the contract's activation values live
// on the contract itself).
#include "database/procedures/contracts/RenewalsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterContractRenewalsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("contracts"), QStringLiteral("contract_renewals"), QStringLiteral(R"(
        CREATE TABLE ContractTerm (id INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL, months INT NOT NULL,
            isActive BIT NOT NULL DEFAULT 1);
        CREATE TABLE DealSheet (id INTEGER PRIMARY KEY, description NVARCHAR(100) NOT NULL);
        CREATE TABLE ContractRenewal (ContractRenewalID INTEGER PRIMARY KEY, ContractID INT NOT NULL,
            RenewalDate DATETIME, SignedDate DATETIME, SalesDate DATETIME, ExpiryDate DATETIME,
            ContractTermId INT, DealSheetId INT);
        CREATE INDEX ixContractRenewalContract ON dbo.ContractRenewal (ContractID, RenewalDate);
    )"));
}
