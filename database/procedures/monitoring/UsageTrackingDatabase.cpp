/*
 * Registers the usage-tracking schema, then its procedures and the hunt-group cancellation ones.
 */
#include "UsageTrackingDatabase.h"

void RegisterUsageTrackingDatabasePart()
{
    RegisterUsageTrackingSchema();
    RegisterUsageTrackingProcedures();
    RegisterHuntGroupCancelProcedures();
}
