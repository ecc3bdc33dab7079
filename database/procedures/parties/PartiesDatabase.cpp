#include "PartiesDatabase.h"
#include "PersonsDatabase.h"
#include "ProfileDataDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterPartiesDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("parties")))
        return;
    RegisterPartiesSchema();
    RegisterPersonsDatabasePart();
    RegisterPartiesProcedures();
    RegisterProfileDataDatabasePart();
}
