// The list of holiday names (the name row itself is read with plain SQL).
#include "HolidaysDatabase.h"
#include "database/procedures/core/SearchViews.h"

void RegisterHolidaysProcedures()
{
    dbviews::RegisterSearchView({QStringLiteral("dbo.spViewHolidayDescriptions"),
                                 QStringLiteral("select HolidayDescriptionId, Description from dbo.HolidayDescription where 1 = 1"),
                                 {{QStringLiteral("HolidayDescriptionId"), QStringLiteral("HolidayDescriptionId")},
                                  {QStringLiteral("Description"), QStringLiteral("Description")}},
                                 QStringLiteral("order by Description")});
}
