// Tables: LineAllocationExclusionStatus and LineAllocationExclusionDetail,
// the two levels of the exclusion catalogue, each ordered by displayOrder
// among its siblings.
#include "database/procedures/contracts/LineAllocationExclusionsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterLineAllocationExclusionsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("contracts"), QStringLiteral("line_allocation_exclusions"), QStringLiteral(R"(
        CREATE TABLE LineAllocationExclusionStatus (id INTEGER PRIMARY KEY, Description NVARCHAR(50),
            displayOrder INT NOT NULL DEFAULT 0);
        CREATE TABLE LineAllocationExclusionDetail (id INTEGER PRIMARY KEY, Description NVARCHAR(50),
            LineAllocationExclusionStatusID INT NOT NULL REFERENCES LineAllocationExclusionStatus (id),
            displayOrder INT NOT NULL DEFAULT 0);
        CREATE INDEX ixLineAllocationExclusionDetailStatus ON dbo.LineAllocationExclusionDetail (LineAllocationExclusionStatusID);
    )"));
}
