#pragma once
// A panel under the control bar where list windows put their filters; a
// descendant adds its own with a layout tree:
//
//   Row{Label{&lblDept, "lblDept", "Department:"}.Buddy(&cboDept), Combo{&cboDept, "cboDept"}}.AddTo(SecondaryLayout());
#include "fm_ControlBar.h"

class QHBoxLayout;

class TfmSecondaryPanel : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmSecondaryPanel(QWidget* AOwner = nullptr);
    QWidget* SecondaryPanel() const { return pnlSecondary; }
    // The panel's row of controls.
    QHBoxLayout* SecondaryLayout() const { return FSecondaryLayout; }

    QWidget* pnlSecondary = nullptr;

private:
    QHBoxLayout* FSecondaryLayout = nullptr;
};
