/*
 * Builds the console window as a thin shell: a panel without margins holds the frame, and the
 * Refresh action is passed on to that frame, which does the loading.
 */
#include "fm_OrphanedCallsConsole.h"
#include "fr_OrphanedCallsConsole.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QVBoxLayout>

TfmOrphanedCallsConsole::TfmOrphanedCallsConsole(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmOrphanedCallsConsole"));
    setWindowTitle(QStringLiteral("Orphaned Calls"));
    resize(1000, 640);
    pnlFrame = new QWidget(this);
    pnlFrame->setObjectName(QStringLiteral("pnlFrame"));
    auto* column = new QVBoxLayout(pnlFrame);
    column->setContentsMargins(0, 0, 0, 0);
    frOrphanedCallsConsole = TfrBasic::Create<TfrOrphanedCallsConsole>(pnlFrame);
    column->addWidget(frOrphanedCallsConsole);
    // The stretch factor of 1 lets the panel take the spare height.
    MainLayout()->addWidget(pnlFrame, 1);
    secaRefresh->OnExecute = [this](TSecureAction&) { frOrphanedCallsConsole->RefreshFrameData(); };
}
