// Table: dbo.CustCatStatGroup, the (master status, user group) pairs: a
// customer may be moved into a status with pairs only by members of its
// groups; a status without pairs has no restriction. The statuses themselves
// (dbo.CustCategoryStatus) are in the parties schema.
#include "database/procedures/parties/MasterStatusDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterMasterStatusSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("masterstatus"), QStringLiteral(R"(
        CREATE TABLE CustCatStatGroup (
            CustCatStatID INT NOT NULL REFERENCES CustCategoryStatus (custCategoryStatusID) ON DELETE CASCADE,
            GroupID INT NOT NULL REFERENCES GroupContactControl (GroupID) ON DELETE CASCADE,
            PRIMARY KEY (CustCatStatID, GroupID));
        CREATE INDEX ixCustCatStatGroupGroup ON dbo.CustCatStatGroup (GroupID);
    )"));
}
