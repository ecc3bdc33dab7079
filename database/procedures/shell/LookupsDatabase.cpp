/*
 * Registers the schema, then the seed, then the two procedure groups; a static flag makes every
 * later call return at once.
 */
#include "LookupsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterLookupsDatabasePart()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterLookupsSchema();
    RegisterLookupsSeed();
    RegisterLookupsProcedures();
    RegisterIdDescrTableProcedures();
}
