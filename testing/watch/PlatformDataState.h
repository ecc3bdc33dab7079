#pragma once
// Written by scripts/watch_lists.py from the headers of platform/data/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PlatformRtlState.h"
#include "testing/ConnectionsWatch.h"

namespace orvotest::watch {

inline void PlatformData()
{
    PlatformRtl();
    // The connections and pools, and the hook every command calls.
    WatchConnections();
}

} // namespace orvotest::watch
