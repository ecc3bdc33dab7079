#pragma once
// Holiday names.
void RegisterHolidaysDatabasePart();
