/*
 * Registers the grouping tables first, then the procedures that work on them.
 */
#include "GroupingsDatabase.h"

void RegisterGroupingsDatabasePart()
{
    RegisterGroupingsSchema();
    RegisterGroupingsProcedures();
}
