#pragma once
// The wait cursor while the user-interface thread talks to the database: set
// at the first command, restored once control is back in the event loop, so a
// burst of commands costs one cursor change.
#include "platform/rtl/Seam.h"

// In force while the token lives.
[[nodiscard]] rtl::TSeamToken InstallDatabaseWaitCursor();
