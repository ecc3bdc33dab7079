/*
 * Builds the console window around its frame and passes the window's refresh command on to the
 * frame, which does the loading.
 */
#include "fm_AlertsConsole.h"
#include "fr_AlertsConsole.h"
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/un_SecureAction.h"

#include <QToolBar>
#include <QVBoxLayout>

TfmAlertsConsole::TfmAlertsConsole(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmAlertsConsole"));
    setWindowTitle(QStringLiteral("Alerts Console"));
    resize(1000, 640);
    frAlertsConsole = TfrBasic::Create<TfrAlertsConsole>(this);
    MainLayout()->addWidget(frAlertsConsole, 1);
    secaRefresh->OnExecute = [this](TSecureAction&) { frAlertsConsole->RefreshFrameData(); };
    // A negative index means there is no image to show; the action then gets no icon here.
    const int image = ResourceHelper::AddImageListFromBitmapResources(ImageList, QStringLiteral("Customer"));
    if (image >= 0)
        frAlertsConsole->actGoToCustomer->setIcon(ImageList.Icon(image));
    // The frame's pop-up holds this same action object, so both places are enabled and disabled
    // together.
    tbMain->addAction(frAlertsConsole->actGoToCustomer);
}
