#pragma once
// "CDR Write-Off Console": the console window over its frame; it opens empty
// and loads on Refresh (F5). Closing with unsaved completions asks first.
#include "shell/base/fm_UtilViewControlBar.h"

class TfrCdrWriteOffConsole;

class TfmCdrWriteOffConsole : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmCdrWriteOffConsole(QWidget* AOwner = nullptr);

    TfrCdrWriteOffConsole* frCdrWriteOffConsole = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

protected:
    void closeEvent(QCloseEvent* event) override;
};
