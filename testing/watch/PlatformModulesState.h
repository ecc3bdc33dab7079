#pragma once
// Written by scripts/watch_lists.py from the headers of platform/modules/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "platform/modules/un_ModuleLoader.h"

namespace orvotest::watch {

inline void PlatformModules()
{
    WatchHook("TOrvoModules::FoldersOverride", TOrvoModules::FoldersOverride);
}

} // namespace orvotest::watch
