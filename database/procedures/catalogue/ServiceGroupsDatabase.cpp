/*
 * Passes registration on to the service group procedures, without a schema step.
 */
#include "ServiceGroupsDatabase.h"

void RegisterServiceGroupsDatabasePart() { RegisterServiceGroupsProcedures(); }
