#pragma once
// What the company and office pickers read beyond the company and office
// rows: the office-company links under the name the office picker queries,
// and the companies of the orphaned-calls console. Registered from
// RegisterPartiesDatabase().
void RegisterCompanyPickersDatabasePart();

// Parts of it, called by RegisterCompanyPickersDatabasePart.
void RegisterCompanyPickersSchema();
void RegisterCompanyPickersProcedures();
