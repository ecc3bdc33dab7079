#pragma once
#include "fm_Basic.h"

class QHBoxLayout;
class QVBoxLayout;

// The toolbar step of the chain: descendants put their toolbars into
// ctrlControlBar and their content under it in MainLayout().
class TfmControlBar : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmControlBar(QWidget* AOwner = nullptr);
    TfmControlBar(QWidget* AOwner, QWidget* AParent);

    QWidget* ctrlControlBar = nullptr;
    QHBoxLayout* ControlBarLayout() const { return FBarLayout; }
    QVBoxLayout* MainLayout() const { return FMainLayout; }

private:
    void BuildControlBar();
    QVBoxLayout* FMainLayout = nullptr;
    QHBoxLayout* FBarLayout = nullptr;
};
