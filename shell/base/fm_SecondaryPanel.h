#pragma once
// A panel under the control bar where list windows put their filters.
#include "fm_ControlBar.h"

class TfmSecondaryPanel : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmSecondaryPanel(QWidget* AOwner = nullptr);
    QWidget* SecondaryPanel() const { return pnlSecondary; }

    QWidget* pnlSecondary = nullptr;
};
