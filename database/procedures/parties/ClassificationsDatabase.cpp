/*
 * Registers the classification lookups' schema, then the procedures over it.
 */
#include "ClassificationsDatabase.h"

void RegisterClassificationsDatabasePart()
{
    RegisterClassificationsSchema();
    RegisterClassificationsProcedures();
}
