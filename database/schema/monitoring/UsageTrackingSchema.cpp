// Tables: dbo.CustomerTracking_Usage (one row per customer and outbound
// service: what the reseller tracks of that relationship; a second row for
// the same pair is refused as a duplicate key) and dbo.MtnHuntGroupQueue
// (the hunt-group trigger numbers queued for provisioning).
#include "database/procedures/monitoring/UsageTrackingDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterUsageTrackingSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("monitoring"), QStringLiteral("usage_tracking"), QStringLiteral(R"(
        CREATE TABLE CustomerTracking_Usage (ID INTEGER PRIMARY KEY, CustID INT NOT NULL, ServiceID INT NOT NULL,
            AvgTurnover MONEY, EstimatedTurnover MONEY, LastModifiedDate DATETIME, LastModifiedByContactID INT,
            PABXPickupCode NVARCHAR(50), SignedDate DATETIME, InstalledDate DATETIME, ServiceLevelAgreement FLOAT,
            OwnerContactID INT, minBillingAmount MONEY, PortedOutToCRBD NVARCHAR(50), UNIQUE (CustID, ServiceID));
        CREATE TABLE MtnHuntGroupQueue (id INTEGER PRIMARY KEY, CustTrackingUsageID INT NOT NULL,
            TriggerNo NVARCHAR(20) NOT NULL, Queued DATETIME NOT NULL, QueuedByContactID INT, Processed DATETIME);
        CREATE INDEX ixMtnHuntGroupQueueUsage ON dbo.MtnHuntGroupQueue (CustTrackingUsageID, TriggerNo);
    )"));
}
