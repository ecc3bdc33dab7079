#pragma once
// Rating locations with their dialling codes, location groups and group types,
// and the rate tables the server's rating reads (rate set types, rate sets,
// rates), shown read-only by the rates viewer.
void RegisterRatingLocationsDatabasePart();

// Parts of it, called by RegisterRatingLocationsDatabasePart.
void RegisterRatingLocationsSchema();
void RegisterRatingLocationsProcedures();
void RegisterRatesProcedures();
