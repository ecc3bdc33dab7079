// Tables: dbo.TechnicianLog (the technicians' job history per customer, each
// entry with its HTML page; archived entries are listed only on request) and
// dbo.CustBandwidth (a customer's bandwidth records, each with its HTML page).
#include "database/procedures/tasks/TasksDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterTechnicianConsoleSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("tasks"), QStringLiteral("technicianconsole"), QStringLiteral(R"(
        CREATE TABLE TechnicianLog (
            id INTEGER PRIMARY KEY,
            custID INT NOT NULL,
            LogDate DATETIME,
            JobRef NVARCHAR(50),
            BriefSummary NVARCHAR(255),
            HistoryLog NVARCHAR(MAX),
            Archived BIT NOT NULL DEFAULT 0
        );
        CREATE INDEX ixTechnicianLogCust ON dbo.TechnicianLog (custID, LogDate);
        CREATE TABLE CustBandwidth (
            id INTEGER PRIMARY KEY,
            custID INT NOT NULL,
            Network NVARCHAR(100),
            Date DATETIME,
            BandWidth NVARCHAR(MAX)
        );
        CREATE INDEX ixCustBandwidthCust ON dbo.CustBandwidth (custID, Date);
    )"));
}
