#pragma once
// Written by scripts/watch_lists.py from the headers of platform/net/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PlatformRtlState.h"
#include "platform/net/net_Rest.h"

namespace orvotest::watch {

inline void PlatformNet()
{
    PlatformRtl();
    WatchHook("net::WhileTransferWaits", net::WhileTransferWaits);
}

} // namespace orvotest::watch
