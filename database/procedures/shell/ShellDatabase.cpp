/*
 * Registers the shell module once: when BeginModule reports a repeat it returns at once, otherwise
 * schema, seed and procedures follow in that order, then the other parts.
 */
#include "ShellDatabase.h"
#include "LookupsDatabase.h"
#include "ViewPermissionProcedures.h"
#include "MassUpdateDatabase.h"
#include "DataTreesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterShellDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("shell")))
        return;
    RegisterShellSchema();
    RegisterShellSeed();
    RegisterShellProcedures();
    RegisterViewPermissionProcedures();
    RegisterLookupsDatabasePart();
    RegisterMassUpdateDatabasePart();
    RegisterDataTreesDatabasePart();
}
