#include "MonitoringDatabase.h"
#include "CdrExportFtpDatabase.h"
#include "TempTriggerDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterMonitoringDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("monitoring")))
        return;
    RegisterCdrExportFtpDatabasePart();
    RegisterTempTriggerDatabasePart();
}
