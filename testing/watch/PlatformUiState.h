#pragma once
// Written by scripts/watch_lists.py from the headers of platform/ui/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PlatformDataState.h"
#include "platform/ui/ui_Modal.h"

namespace orvotest::watch {

inline void PlatformUi()
{
    PlatformData();
    Watch("the modal responders", [] { return detail::HookText<const void*>::Of(ui::CurrentResponder()); });
}

} // namespace orvotest::watch
