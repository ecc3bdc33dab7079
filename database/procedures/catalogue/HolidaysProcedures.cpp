// The list of holiday names (the name row itself is read with plain SQL).
#include "HolidaysDatabase.h"
#include "database/engine/ProcToolkit.h"

using namespace dbengine::proc;

void RegisterHolidaysProcedures()
{
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewHolidayDescriptions"),
                        .Select = QStringLiteral("select HolidayDescriptionId, Description from dbo.HolidayDescription where 1 = 1"),
                        .Columns = {{QStringLiteral("HolidayDescriptionId"), QStringLiteral("HolidayDescriptionId")},
                                    {QStringLiteral("Description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description")});
}
