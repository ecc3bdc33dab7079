#include "BillingDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterBillingDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("billing")))
        return;
    RegisterBillingSchema();
    RegisterBillingProcedures();
}
