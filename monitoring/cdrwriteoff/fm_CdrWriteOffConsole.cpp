/*
 * Wraps one frame in a window and leaves the work to it: the refresh action reloads the frame, and
 * closing first lets the frame ask about unsaved ticks.
 */
#include "fm_CdrWriteOffConsole.h"
#include "fr_CdrWriteOffConsole.h"
#include "shell/base/un_SecureAction.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TfmCdrWriteOffConsole::TfmCdrWriteOffConsole(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmCdrWriteOffConsole"));
    setWindowTitle(QStringLiteral("CDR Write-Off Console"));
    resize(1000, 640);
    frCdrWriteOffConsole = TfrBasic::Create<TfrCdrWriteOffConsole>(this);
    MainLayout()->addWidget(frCdrWriteOffConsole, 1);
    secaRefresh->OnExecute = [this](TSecureAction&) { frCdrWriteOffConsole->RefreshFrameData(); };
}

void TfmCdrWriteOffConsole::closeEvent(QCloseEvent* event)
{
    // False means the user cancelled, so ignoring the event keeps the window open.
    if (!frCdrWriteOffConsole->AskSaveUnsaved()) {
        event->ignore();
        return;
    }
    TfmUtilViewControlBar::closeEvent(event);
}
