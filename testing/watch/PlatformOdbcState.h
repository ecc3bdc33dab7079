#pragma once
// Written by scripts/watch_lists.py from the headers of platform/odbc/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PlatformDataState.h"

namespace orvotest::watch {

inline void PlatformOdbc()
{
    PlatformData();
}

} // namespace orvotest::watch
