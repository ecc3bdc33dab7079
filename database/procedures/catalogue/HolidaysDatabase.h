#pragma once
// Holiday names and holidays.
void RegisterHolidaysDatabasePart();

// Parts of it, called by RegisterHolidaysDatabasePart.
void RegisterHolidaysSchema();
void RegisterHolidaysProcedures();
