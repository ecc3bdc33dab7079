#include "HolidaysDatabase.h"

void RegisterHolidaysDatabasePart()
{
}
