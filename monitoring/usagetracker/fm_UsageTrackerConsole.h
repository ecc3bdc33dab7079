#pragma once
// "Usage Tracker Console": the console window over its frame; it opens with
// the filters built and loads on Refresh (F5).
#include "shell/base/fm_UtilViewControlBar.h"

class TfrUsageTrackerConsole;

class TfmUsageTrackerConsole : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmUsageTrackerConsole(QWidget* AOwner = nullptr);

    TfrUsageTrackerConsole* frUsageTrackerConsole = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
