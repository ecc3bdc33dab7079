#pragma once
// "Alerts Console": the console window over its frame; it opens empty and
// loads on Refresh (F5). Its toolbar also holds the frame's "=> Customer".
#include "shell/base/fm_UtilViewControlBar.h"

class TfrAlertsConsole;

class TfmAlertsConsole : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmAlertsConsole(QWidget* AOwner = nullptr);

    TfrAlertsConsole* frAlertsConsole = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
