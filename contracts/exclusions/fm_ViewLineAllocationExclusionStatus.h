#pragma once
// "Line allocation Exclusion Status and Detail": the window over the
// exclusion catalogue; the frame fills it, loaded when the window is built
// and again on Refresh.
#include "shell/base/fm_UtilViewControlBar.h"

class TfrViewLineAllocationExclusionStatus;

class TfmViewLineAllocationExclusionStatus : public TfmUtilViewControlBar {
    Q_OBJECT
public:
    explicit TfmViewLineAllocationExclusionStatus(QWidget* AOwner = nullptr);

    TfrViewLineAllocationExclusionStatus* frViewLineAllocationExclusionStatus = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

protected:
    void AfterConstruction() override;
};
