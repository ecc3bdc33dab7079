#pragma once
// "Link Tariff Types": the window over the inbound-to-outbound tariff type
// links. Refresh (run once when the window is built) reads the trees again
// with the "Active only?" tick.
#include "shell/base/fm_UtilViewControlBar.h"

class QCheckBox;
class QLabel;
class TfrLinkTariffTypes;

class TfmLinkTariffTypes : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmLinkTariffTypes(QWidget* AOwner = nullptr);

    QCheckBox* chkActiveOnly = nullptr;
    QLabel* lblInfo = nullptr;
    TfrLinkTariffTypes* frLinkTariffTypes = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

protected:
    void AfterConstruction() override;

private:
    void RefreshTrees();
};
