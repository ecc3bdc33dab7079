// Tables: dbo.HolidayDescription (the names holidays are given) and
// dbo.Holiday (a dated holiday with its name and the two country flags).
#include "database/procedures/catalogue/HolidaysDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterHolidaysSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("catalogue"), QStringLiteral("holidays"), QStringLiteral(R"(
        CREATE TABLE HolidayDescription (HolidayDescriptionId INTEGER PRIMARY KEY, Description NVARCHAR(50));
        CREATE TABLE Holiday (HolidayID INTEGER PRIMARY KEY, DT DATETIME NOT NULL, HolidayDescriptionId INT NOT NULL,
            Country_SA BIT NOT NULL DEFAULT 0, Country_Nam BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixHolidayDT ON dbo.Holiday (DT);
    )"));
}
