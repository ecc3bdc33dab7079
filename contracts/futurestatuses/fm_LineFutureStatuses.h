#pragma once
// The future-status editor ("Line Future Status") and the status list ("Line
// future statuses", the menu's "View Future statuses"); new statuses and
// their saves need security ID 344.
#include "un_LineFutureStatus.h"
#include "shell/lookups/fm_Lookup.h"

class TfmLineFutureStatus : public TfmLookupEdit, public virtual ILineFutureStatus {
    Q_OBJECT
public:
    explicit TfmLineFutureStatus(QWidget* AOwner = nullptr);
};

class TfmViewLineFutureStatuses : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewLineFutureStatuses(QWidget* AOwner = nullptr);
};
