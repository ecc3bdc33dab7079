#pragma once
// "Late CDR console": the console window over its frame; it opens empty and
// loads on Refresh (F5).
#include "shell/base/fm_UtilViewControlBar.h"

class TfrLateCDRconsole;

class TfmLateCDRconsole : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmLateCDRconsole(QWidget* AOwner = nullptr);

    TfrLateCDRconsole* frLateCDRconsole = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
