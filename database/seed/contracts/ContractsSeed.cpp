// Fixed rows of the contracts subsystem: one contract update type per kind of
// change the client asks sub-types for. The client sends its kind plus one,
// which is the update type's ID: the contract form's signing reasons (kind 0,
// type 1), its disconnection reasons and the ROC window's (kind 2, type 3) and
// its late-disconnection reasons (kind 6, type 7). The reasons themselves, the
// sub-types, are the users' to make under Maintenance > Contract Update Types.
#include "database/procedures/contracts/ContractsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterContractsSeed()
{
    dbengine::RegisterFixedRowsScript(QStringLiteral("contracts"), QStringLiteral("update_types"), QStringLiteral(R"(
        INSERT OR IGNORE INTO dbo.ContractUpdateType (contractUpdateTypeID, description) VALUES
            (1, N'New line reasons'), (3, N'Disconnection reasons'), (7, N'Late disconnection reasons');
    )"));
}
