#pragma once
// Written by scripts/watch_lists.py from the headers of platform/office/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PlatformRtlState.h"

namespace orvotest::watch {

inline void PlatformOffice()
{
    PlatformRtl();
}

} // namespace orvotest::watch
