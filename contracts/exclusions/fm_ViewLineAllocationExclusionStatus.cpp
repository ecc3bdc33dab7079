/*
 * Lays out a window around a single frame that does the catalogue work itself; the window only
 * tells it when to load.
 */
#include "fm_ViewLineAllocationExclusionStatus.h"
#include "fr_ViewLineAllocationExclusionStatus.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

TfmViewLineAllocationExclusionStatus::TfmViewLineAllocationExclusionStatus(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmViewLineAllocationExclusionStatus"));
    setWindowTitle(QStringLiteral("Line allocation Exclusion Status and Detail"));
    resize(480, 560);
    using namespace ui::layout;
    Column{Widget{&frViewLineAllocationExclusionStatus, "frViewLineAllocationExclusionStatus"}.Grow(1)}.AddTo(MainLayout());
    // The pointer is read when the action runs, by which time the layout above has filled it.
    secaRefresh->OnExecute = [this](TSecureAction&) { frViewLineAllocationExclusionStatus->RefreshFrameData(); };
}

void TfmViewLineAllocationExclusionStatus::AfterConstruction()
{
    TfmUtilViewControlBar::AfterConstruction();
    // Loading waits until here so that it does not run inside the constructor.
    frViewLineAllocationExclusionStatus->RefreshFrameData();
}
