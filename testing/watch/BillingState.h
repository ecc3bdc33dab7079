#pragma once
// Written by scripts/watch_lists.py from the headers of billing/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PartiesState.h"
#include "testing/watch/CatalogueState.h"
#include "billing/addaccounts/fm_AdditionalAccNos.h"

namespace orvotest::watch {

inline void Billing()
{
    Parties();
    Catalogue();
    WatchHook("TfmAdditionalAccNos::LoadCustomerHeader", TfmAdditionalAccNos::LoadCustomerHeader);
}

} // namespace orvotest::watch
