/*
 * Hosts the access rights frame in a window and keeps its Save action in step with the frame's
 * modified rows. The frame reports each change through OnModifiedChanged, and the form answers by
 * asking AnyModified again. Loading waits for AfterConstruction, when the callbacks are in place.
 */
#include "fm_InventoryTransferAccessRights.h"
#include "fr_InventoryTransferAccessRights.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QToolBar>

TfmInventoryTransferAccessRights::TfmInventoryTransferAccessRights(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmInventoryTransferAccessRights"));
    setWindowTitle(QStringLiteral("Inventory Transfer Access Rights"));
    resize(800, 500);
    using namespace ui::layout;
    Column{Widget<TfrInventoryTransferAccessRights>{&frInventoryTransferAccessRights, "frInventoryTransferAccessRights"}}.AddTo(MainLayout());
    secaSave = NewSecureAction(ActionList1, "secaSave", QStringLiteral("Save"), {}, [this] {
        frInventoryTransferAccessRights->Save();
        // Asks the frame again instead of simply disabling, so the action follows what is really
        // left unsaved.
        secaSave->SetEnabled(frInventoryTransferAccessRights->AnyModified());
    });
    ResourceHelper::AddActionImages(ImageList)(secaSave, QStringLiteral("Save"));
    tbMain->insertAction(tbMain->actions().value(0), secaSave);
    secaSave->SetEnabled(false);
    secaRefresh->OnExecute = [this](TSecureAction&) {
        frInventoryTransferAccessRights->LoadData();
        // The reload replaces ticks not yet saved with the stored values, so nothing remains to be
        // saved.
        secaSave->SetEnabled(false);
    };
    frInventoryTransferAccessRights->OnModifiedChanged = [this] { secaSave->SetEnabled(frInventoryTransferAccessRights->AnyModified()); };
}

void TfmInventoryTransferAccessRights::AfterConstruction()
{
    TfmUtilViewControlBar::AfterConstruction();
    frInventoryTransferAccessRights->LoadData();
}
