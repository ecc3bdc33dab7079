/*
 * Registers the locations' schema, then the location and rate procedures.
 */
#include "RatingLocationsDatabase.h"

void RegisterRatingLocationsDatabasePart()
{
    RegisterRatingLocationsSchema();
    RegisterRatingLocationsProcedures();
    RegisterRatesProcedures();
}
