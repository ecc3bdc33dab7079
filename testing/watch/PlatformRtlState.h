#pragma once
// Written by scripts/watch_lists.py from the headers of platform/rtl/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"

namespace orvotest::watch {

inline void PlatformRtl()
{
}

} // namespace orvotest::watch
