#pragma once
// Data modules that may load in the background: load flags and a notification.
#include "dm_Basic.h"

class TdmThreaded : public TdmBasic {
public:
    bool IsLoaded = false;
    bool IsThreaded = false;
    std::function<void()> OnLoaded;
};
