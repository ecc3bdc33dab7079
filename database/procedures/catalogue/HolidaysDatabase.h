#pragma once
// Holiday names.
void RegisterHolidaysDatabasePart();

// Parts of it, called by RegisterHolidaysDatabasePart.
void RegisterHolidaysSchema();
void RegisterHolidaysProcedures();
