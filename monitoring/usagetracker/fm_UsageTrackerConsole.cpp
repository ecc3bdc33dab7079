/*
 * Hosts one console frame in a utility window and wires the inherited refresh action to that
 * frame's RefreshFrameData, so filters, loading and results all stay in the frame.
 */
#include "fm_UsageTrackerConsole.h"
#include "fr_UsageTrackerConsole.h"
#include "shell/base/un_SecureAction.h"

#include <QVBoxLayout>

TfmUsageTrackerConsole::TfmUsageTrackerConsole(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmUsageTrackerConsole"));
    setWindowTitle(QStringLiteral("Usage Tracker Console"));
    resize(1000, 640);
    frUsageTrackerConsole = TfrBasic::Create<TfrUsageTrackerConsole>(this);
    MainLayout()->addWidget(frUsageTrackerConsole, 1);
    secaRefresh->OnExecute = [this](TSecureAction&) { frUsageTrackerConsole->RefreshFrameData(); };
}
