// Tables of the contracts subsystem read by the lookup registry:
//   ContractUpdateType, ContractUpdateSubType;
// and the contract row as far as the groupings of a customer read and move it:
//   Contract.
// Later parts of the subsystem add their tables and columns beside these.
#include "database/procedures/contracts/ContractsDatabase.h"
#include "database/engine/EngineApi.h"

using namespace dbengine;

void RegisterContractsSchema()
{
    const QString module = QStringLiteral("contracts");
    RegisterSchemaScript(module, QStringLiteral("contract_update_types"), QStringLiteral(R"(
        CREATE TABLE ContractUpdateType (contractUpdateTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE ContractUpdateSubType (contractUpdateSubTypeID INTEGER PRIMARY KEY,
            contractUpdateTypeID INT NOT NULL, description NVARCHAR(100) NOT NULL, obsolete BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixContractUpdateSubTypeType ON dbo.ContractUpdateSubType (contractUpdateTypeID);
    )"));
    // The least of the contract row that groupings need; the contract record
    // adds its columns here.
    RegisterSchemaScript(module, QStringLiteral("contract"), QStringLiteral(R"(
        CREATE TABLE Contract (ContractID INTEGER PRIMARY KEY, CustID INT NOT NULL, OutServiceID INT, EntityID INT,
            ActiveDate DATETIME, DisconDate DATETIME);
        CREATE INDEX ixContractCust ON dbo.Contract (CustID);
        CREATE INDEX ixContractEntity ON dbo.Contract (EntityID);
    )"));
}
