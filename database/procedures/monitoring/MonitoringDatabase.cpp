#include "MonitoringDatabase.h"
#include "CdrExportFtpDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterMonitoringDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("monitoring")))
        return;
    RegisterCdrExportFtpDatabasePart();
}
