#pragma once
// "Unallocated Lines Console": the console window over its frame; it opens
// empty and loads on Refresh (F5).
#include "shell/base/fm_UtilViewControlBar.h"

class TfrUnallocatedLinesConsole;

class TfmUnallocatedLinesConsole : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmUnallocatedLinesConsole(QWidget* AOwner = nullptr);

    TfrUnallocatedLinesConsole* frUnallocatedLinesConsole = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
