// Tables: dbo.MtnTempTrigger (at most one temporary-trigger record per line,
// with its hunt group, processing dates and port state) and
// dbo.MtnPortRequest (the queued number port requests).
#include "database/procedures/monitoring/TempTriggerDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterTempTriggerSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("monitoring"), QStringLiteral("mtn_temp_trigger"), QStringLiteral(R"(
        CREATE TABLE MtnTempTrigger (Id INTEGER PRIMARY KEY, LineID INT NOT NULL UNIQUE, Office NVARCHAR(50),
            tempTriggerNo NVARCHAR(20), TriggerNo NVARCHAR(20), filename NVARCHAR(200), huntGroupName NVARCHAR(50),
            ModifiedBy NVARCHAR(100), modified DATETIME, processed DATETIME, error DATETIME, broadsoft DATETIME,
            ported DATETIME, Applicable BIT, Comments NVARCHAR(MAX), readyForPort DATETIME, SubmittedPortBy NVARCHAR(100),
            ReadyForPortBy NVARCHAR(100), SubmittedPort DATETIME, PortSubmitable BIT, IsMnp BIT,
            TempTriggerReleasable BIT, CanCancelHuntGroup BIT, HuntGroupDetails NVARCHAR(MAX));
        CREATE TABLE MtnPortRequest (ID INTEGER PRIMARY KEY, triggerNo NVARCHAR(20) NOT NULL, PortType BIT NOT NULL,
            contactID INT, requested DATETIME NOT NULL);
    )"));
}
