// Tables: dbo.CallType (written back by the client's generic save),
// dbo.GroupCallType and dbo.RouteCdrType (read only by the client).
#include "database/procedures/catalogue/CallTypesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCallTypesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("catalogue"), QStringLiteral("calltypes"), QStringLiteral(R"(
        CREATE TABLE GroupCallType (id INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE RouteCdrType (id INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE CallType (CallTypeID INTEGER PRIMARY KEY, Description NVARCHAR(50),
            GroupCallTypeId INT, RouteCdrTypeId INT);
    )"));
}
