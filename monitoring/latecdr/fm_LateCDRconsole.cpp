/*
 * Places the console frame in the window's main layout and points the Refresh action at it, so
 * that loading is left to the frame.
 */
#include "fm_LateCDRconsole.h"
#include "fr_LateCDRconsole.h"
#include "shell/base/un_SecureAction.h"

#include <QVBoxLayout>

TfmLateCDRconsole::TfmLateCDRconsole(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmLateCDRconsole"));
    setWindowTitle(QStringLiteral("Late CDR console"));
    resize(1000, 640);
    frLateCDRconsole = TfrBasic::Create<TfrLateCDRconsole>(this);
    MainLayout()->addWidget(frLateCDRconsole, 1);
    secaRefresh->OnExecute = [this](TSecureAction&) { frLateCDRconsole->RefreshFrameData(); };
}
