// Tables: dbo.Defaults (the settings: one row per key, found by its
// description without regard to case).
#include "database/procedures/core/CoreDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterDefaultsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("core"), QStringLiteral("defaults"), QStringLiteral(R"(
        CREATE TABLE Defaults (DefaultID INTEGER PRIMARY KEY, description NVARCHAR(255) NOT NULL,
            Value NVARCHAR(4000), Notes NVARCHAR(MAX));
        CREATE UNIQUE INDEX uxDefaultsDescription ON dbo.Defaults (description);
    )"));
}
