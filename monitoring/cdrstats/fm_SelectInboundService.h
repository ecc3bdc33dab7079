#pragma once
// "Select inbound service": a modal picker of one active inbound service;
// after OK its frame gives the chosen ID (-1 for none) and text.
//
//   std::unique_ptr<TfmSelectInboundService> d(TfmBasic::Create<TfmSelectInboundService>());
//   if (d->ShowModal() == ui::ModalResult::mrOk) use(d->SelectedID(), d->SelectedText());
#include "shell/base/fm_ControlBar.h"

class TfrSelectInService;
class TSecureAction;

class TfmSelectInboundService : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmSelectInboundService(QWidget* AOwner = nullptr);

    int SelectedID() const;
    QString SelectedText() const;

    TfrSelectInService* frSelectInService = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* actOk = nullptr;
    TSecureAction* actCancel = nullptr;
};
