/*
 * Builds the console window around a single frame and points the window's refresh action at that
 * frame. The frame does the loading and holds the filters; nothing is loaded from here at
 * construction.
 */
#include "fm_UnallocatedLinesConsole.h"
#include "fr_UnallocatedLinesConsole.h"
#include "shell/base/un_SecureAction.h"

#include <QVBoxLayout>

TfmUnallocatedLinesConsole::TfmUnallocatedLinesConsole(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmUnallocatedLinesConsole"));
    setWindowTitle(QStringLiteral("Unallocated Lines Console"));
    resize(1000, 640);
    frUnallocatedLinesConsole = TfrBasic::Create<TfrUnallocatedLinesConsole>(this);
    MainLayout()->addWidget(frUnallocatedLinesConsole, 1);
    secaRefresh->OnExecute = [this](TSecureAction&) { frUnallocatedLinesConsole->RefreshFrameData(); };
}
