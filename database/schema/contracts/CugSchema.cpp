// Tables: CugDescription, one row per closed user group; CustCug, one row
// per (group, account, CUG service) ever ticked: Selected says whether the
// account takes part with the service now. A CUG service is a service whose
// cug flag is set.
#include "database/procedures/contracts/CugDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCugSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("contracts"), QStringLiteral("cug"), QStringLiteral(R"(
        CREATE TABLE CugDescription (DescriptionId INTEGER PRIMARY KEY, CreatedByContactID INT, CreatedDT DATETIME);
        CREATE TABLE CustCug (id INTEGER PRIMARY KEY, DescriptionId INT NOT NULL, custID INT NOT NULL, ServiceId INT NOT NULL,
            Selected BIT NOT NULL DEFAULT 1, lastModifiedByContactID INT, lastModifiedDate DATETIME,
            UNIQUE (DescriptionId, custID, ServiceId));
        CREATE INDEX ixCustCugCust ON dbo.CustCug (custID);
    )"));
}
