/*
 * Builds a modal dialog round one service-picking frame and keeps no copy of the choice: the OK
 * check and both getters ask the frame each time, so the dialog object must outlive the reading of
 * its result.
 */
#include "fm_SelectInboundService.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QPushButton>

TfmSelectInboundService::TfmSelectInboundService(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmSelectInboundService"));
    setWindowTitle(QStringLiteral("Select inbound service"));
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    // OK only with a service chosen.
    actOk = NewSecureAction(ActionList1, "actOk", "&OK", {}, [this] {
        // With no service chosen the ID is -1, so OK does nothing and the dialog stays open.
        if (SelectedID() >= 1)
            CloseWithResult(ui::ModalResult::mrOk);
    });
    actCancel = NewSecureAction(ActionList1, "actCancel", "&Cancel", {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    frSelectInService = TfrBasic::Create<TfrSelectInService>(this);
    frSelectInService->SetIncludeAllServices(false);
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    using namespace ui::layout;
    // Default makes Enter press OK, which still runs through actOk and its check.
    Column{frSelectInService, Row{Stretch(), Button{&btnOk, "btnOk", actOk}.Default(), Button{&btnCancel, "btnCancel", actCancel}}}
        .Margins(8)
        .AddTo(MainLayout());
}

int TfmSelectInboundService::SelectedID() const
{
    return frSelectInService->GetItems()->GetSelectedID();
}

QString TfmSelectInboundService::SelectedText() const
{
    return frSelectInService->GetItems()->GetSelectedDescription();
}
