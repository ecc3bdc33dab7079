// Fixed rows of monitoring that no window creates: the status a new
// hunt-group cancellation request starts in (1) and the attachment type its
// workbook is filed under (27).
#include "database/procedures/monitoring/MonitoringDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterMonitoringSeed()
{
    dbengine::RegisterFixedRowsScript(QStringLiteral("monitoring"), QStringLiteral("hunt_group_cancel"), QStringLiteral(R"(
        INSERT OR IGNORE INTO dbo.HuntGroupCancelStatus (Id, Description, seq) VALUES (1, N'Requested', 1);
        INSERT OR IGNORE INTO dbo.AttachmentType (id, Description) VALUES (27, N'Hunt Group Cancellation');
    )"));
}
