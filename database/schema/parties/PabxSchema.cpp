// Tables: dbo.PABXManufacturer and dbo.PABXModel (a manufacturer's model with
// the technicians' programming tips; PABXID names the manufacturer).
#include "database/procedures/parties/PabxDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterPabxSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("pabx"), QStringLiteral(R"(
        CREATE TABLE PABXManufacturer (ID INTEGER PRIMARY KEY, Description NVARCHAR(50));
        CREATE TABLE PABXModel (ID INTEGER PRIMARY KEY, Description NVARCHAR(50), Note NVARCHAR(MAX),
            PABXID INT REFERENCES PABXManufacturer (ID));
        CREATE INDEX ixPABXModelManufacturer ON dbo.PABXModel (PABXID);
    )"));
}
