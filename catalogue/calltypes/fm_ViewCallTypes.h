#pragma once
// "View Call Types": the call type list, also the call type picker.
#include "un_CallTypes.h"
#include "shell/lookups/fm_Lookup.h"

class TfmViewCallTypes : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewCallTypes(QWidget* AOwner = nullptr);
};
