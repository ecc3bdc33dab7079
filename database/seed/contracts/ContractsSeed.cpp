// Fixed rows of the contracts subsystem: one contract update type per kind of
// change the client asks sub-types for. The client sends its kind plus one,
// which is the update type's ID: the contract form's signing reasons (kind 0,
// type 1), its disconnection reasons and the ROC window's (kind 2, type 3) and
// its late-disconnection reasons (kind 6, type 7). The reasons themselves, the
// sub-types, are the users' to make under Maintenance > Contract Update Types.
// The contract terms a contract and its renewals run in: the contract form and
// the renewal dialog offer term 3 first, so it is the usual 24 months.
#include "database/procedures/contracts/ContractsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterContractsSeed()
{
    dbengine::RegisterFixedRowsScript(QStringLiteral("contracts"), QStringLiteral("update_types"), QStringLiteral(R"(
        INSERT OR IGNORE INTO dbo.ContractUpdateType (contractUpdateTypeID, description) VALUES
            (1, N'New line reasons'), (3, N'Disconnection reasons'), (7, N'Late disconnection reasons');
    )"));
    dbengine::RegisterFixedRowsScript(QStringLiteral("contracts"), QStringLiteral("contract_terms"), QStringLiteral(R"(
        INSERT OR IGNORE INTO dbo.ContractTerm (id, description, months) VALUES
            (1, N'12 months', 12), (2, N'18 months', 18), (3, N'24 months', 24), (4, N'36 months', 36);
    )"));
}
