#pragma once
// Countries: the row of one country and the country list (table dbo.Country
// is made with the catalogue's tables).
void RegisterCountriesDatabasePart();

// Parts of it, called by RegisterCountriesDatabasePart.
void RegisterCountriesProcedures();
