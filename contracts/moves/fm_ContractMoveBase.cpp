/*
 * Builds the tool bar and the closing behaviour that the contract move dialogs inherit. "Move!"
 * runs the derived Move, which calls the server through Contracts() and then finishes with
 * MoveCompleted. An exception on the way skips MoveCompleted, so the dialog never reports a move
 * that failed.
 */
#include "fm_ContractMoveBase.h"
#include "contracts/contract/dm_Contracts.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QToolBar>

TfmContractMoveBase::TfmContractMoveBase(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setWindowTitle(QStringLiteral("Move Contract"));
    secaMove = NewSecureAction(this, "secaMove", QStringLiteral("Move!"), QStringLiteral("Move the contract"), [this] { Move(); });
    secaClose = NewSecureAction(this, "secaClose", QStringLiteral("Close"), QStringLiteral("Close form"),
                                [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    secaClose->setShortcut(QKeySequence(Qt::Key_Escape));
    ResourceHelper::AddActionImages(ImageList)(secaMove, QStringLiteral("Go"))(secaClose, QStringLiteral("Close"));
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addActions({secaMove, secaClose});
    ControlBarLayout()->addWidget(tbMain);
}

// Defined here because the header only forward declares TOrvoContracts, and unique_ptr needs the
// complete type to delete it.
TfmContractMoveBase::~TfmContractMoveBase() = default;

TOrvoContracts& TfmContractMoveBase::Contracts()
{
    if (!FContracts)
        FContracts = std::make_unique<TOrvoContracts>();
    return *FContracts;
}

void TfmContractMoveBase::MoveCompleted()
{
    // The message is modal, so the dialog closes only after the user has acknowledged it.
    ui::MessageDlg(CompletedText, ui::MsgDlgType::mtInformation, {ui::MsgDlgBtn::mbOK});
    CloseWithResult(ui::ModalResult::mrOk);
}
