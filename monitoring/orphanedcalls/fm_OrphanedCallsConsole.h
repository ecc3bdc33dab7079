#pragma once
// "Orphaned Calls": the console window over its frame; it opens empty and
// loads on Refresh (F5).
#include "shell/base/fm_UtilViewControlBar.h"

class TfrOrphanedCallsConsole;

class TfmOrphanedCallsConsole : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmOrphanedCallsConsole(QWidget* AOwner = nullptr);

    QWidget* pnlFrame = nullptr;
    TfrOrphanedCallsConsole* frOrphanedCallsConsole = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
