// Tables: dbo.HolidayDescription (the names holidays are given).
#include "database/procedures/catalogue/HolidaysDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterHolidaysSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("catalogue"), QStringLiteral("holidays"), QStringLiteral(R"(
        CREATE TABLE HolidayDescription (HolidayDescriptionId INTEGER PRIMARY KEY, Description NVARCHAR(50));
    )"));
}
