#pragma once
// "Unratable and Unrated Calls Console": an MDI child over its frame, which
// carries its own Refresh and Close; it opens empty.
#include "shell/base/fm_Basic.h"

class TfrUnratedCallsConsole;

class TfmUnratedCallsConsole : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmUnratedCallsConsole(QWidget* AOwner = nullptr);

    TfrUnratedCallsConsole* frUnratedCallsConsole = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
