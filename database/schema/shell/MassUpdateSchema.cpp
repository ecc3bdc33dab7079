// Table dbo.MassUpdate: the kinds of mass update the "File Importer" offers,
// each with the procedure that applies it, the permission that unlocks it and
// its expected column names (tab-separated).
#include "database/procedures/shell/MassUpdateDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterMassUpdateSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("shell"), QStringLiteral("massupdate"), QStringLiteral(R"(
        CREATE TABLE MassUpdate (id INTEGER PRIMARY KEY, Description NVARCHAR(100) NOT NULL,
            StoredProcName NVARCHAR(128) NOT NULL, ViewPermissionID INT NOT NULL DEFAULT 0, Cols NVARCHAR(MAX));
    )"));
}

// The customer reference update comes with every installation.
void RegisterMassUpdateSeed()
{
    dbengine::RegisterSeedScript(QStringLiteral("shell"), QStringLiteral("massupdate"),
                                 QStringLiteral("INSERT INTO dbo.MassUpdate (id, Description, StoredProcName, ViewPermissionID, Cols) "
                                                "VALUES (1, N'Customer Reference update', N'dbo.spMassUpdateCustomerReference', 0, "
                                                "N'AcctNo\tReference');"));
}
