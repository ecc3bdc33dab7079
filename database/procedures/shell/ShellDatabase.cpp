#include "ShellDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterShellDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("shell")))
        return;
}
