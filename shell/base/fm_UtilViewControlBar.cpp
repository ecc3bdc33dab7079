#include "fm_UtilViewControlBar.h"
#include "un_SecureAction.h"

#include <QHBoxLayout>
#include <QToolBar>

TfmUtilViewControlBar::TfmUtilViewControlBar(QWidget* AOwner) : TfmControlBar(AOwner)
{
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    ActionList1->setProperty("Tag", 120);
    secaRefresh = NewSecureAction(ActionList1, "secaRefresh", "Refresh");
    secaRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // The key belongs to this console: in the main window's area to the child
    // window the user is in, and not to a console a modal dialog covers.
    secaRefresh->setShortcutContext(Qt::WindowShortcut);
    addAction(secaRefresh);
    secaClose = NewSecureAction(ActionList1, "secaClose", "Close", {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ControlBarLayout()->addWidget(tbMain);
    tbMain->addAction(secaRefresh);
    tbMain->addSeparator();
    tbMain->addAction(secaClose);
    ResourceHelper::AddActionImages(ImageList)(secaRefresh, QStringLiteral("Refresh"))(secaClose, QStringLiteral("Close"));
}
