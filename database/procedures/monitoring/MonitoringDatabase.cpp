/*
 * Registers the monitoring module's parts in turn, then its seed rows.
 */
#include "MonitoringDatabase.h"
#include "CallsDatabase.h"
#include "CdrExportFtpDatabase.h"
#include "TempTriggerDatabase.h"
#include "UsageTrackingDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterMonitoringDatabase()
{
    // A repeated call stops here, so nothing is registered twice.
    if (!dbengine::BeginModule(QStringLiteral("monitoring")))
        return;
    RegisterCdrExportFtpDatabasePart();
    RegisterTempTriggerDatabasePart();
    RegisterCallsDatabasePart();
    RegisterUsageTrackingDatabasePart();
    RegisterMonitoringSeed();
}
