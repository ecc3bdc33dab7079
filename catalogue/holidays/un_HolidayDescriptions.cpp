/*
 * Defines the holiday name as a lookup of an ID and a description, by passing field names and
 * statements to the generic lookup classes. The domain class and its data module each name the
 * other.
 */
#include "un_HolidayDescriptions.h"

TOrvoHolidayDescription::TOrvoHolidayDescription()
    : TOrvoLookupID(DataModuleClassOf<TdmHolidayDescriptions>(), {QStringLiteral("Description"), true, QString()})
{
}

// The key column is given separately from the statement that selects one name, and has to match
// the column and parameter in it.
TdmHolidayDescriptions::TdmHolidayDescriptions()
    : TdmLookup({LookupClassOf<TOrvoHolidayDescription>(), QStringLiteral("HolidayDescription"),
                 QStringLiteral("select HolidayDescriptionId, Description from dbo.HolidayDescription "
                                "where HolidayDescriptionId = :HolidayDescriptionId"),
                 QStringLiteral("HolidayDescriptionId"),
                 QStringLiteral("exec dbo.spViewHolidayDescriptions @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmHolidayDescriptions")})
{
}
