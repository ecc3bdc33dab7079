/*
 * Registers the holidays' schema first, then the procedures that query it.
 */
#include "HolidaysDatabase.h"

void RegisterHolidaysDatabasePart()
{
    RegisterHolidaysSchema();
    RegisterHolidaysProcedures();
}
