/*
 * Shows one detail page, e-mail or fax, under a bar with Send and Cancel. The page is made when
 * the form type is set, filled for the customer when the dialog is shown, and asked to validate
 * itself on Send. CustID must therefore be set before the dialog is shown. A failed validation
 * keeps the dialog open; otherwise the callback runs and the dialog ends with OK.
 */
#include "fm_BasicSend.h"
#include "fm_Email.h"
#include "fm_Fax.h"
#include "core/domain/un_Exceptions.h"
#include "shell/base/un_SecureAction.h"

#include <QLabel>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

TfmBasicSend::TfmBasicSend(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmBasicSend"));
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ControlBarLayout()->addWidget(tbMain);
    secActSend = NewSecureAction(this, "secActSend", QStringLiteral("&Send"), QStringLiteral("Send e-mail / fax"), -1,
                                 [this] { Send(); });
    actCancel = NewSecureAction(this, "actCancel", QStringLiteral("&Cancel"), QStringLiteral("Close form"),
                                [this] { SetModalResult(ui::ModalResult::mrCancel); });
    tbMain->addAction(secActSend);
    tbMain->addAction(actCancel);

    lblInternalUse = new QLabel(QString::fromLatin1(InternalUseText), this);
    lblInternalUse->setObjectName(QStringLiteral("lblInternalUse"));
    QFont bold = lblInternalUse->font();
    bold.setBold(true);
    lblInternalUse->setFont(bold);
    lblInternalUse->setStyleSheet(QStringLiteral("color: red;"));
    lblInternalUse->setAlignment(Qt::AlignCenter);
    lblInternalUse->setVisible(false);
    MainLayout()->addWidget(lblInternalUse);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    MainLayout()->addWidget(pnlClient, 1);
    // The page is placed in pnlClient, so that panel must exist by now.
    SetFormType(TFormType::ftEMail);
}

void TfmBasicSend::AfterConstruction()
{
    TfmControlBar::AfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(secActSend, QStringLiteral("Email"))(actCancel, QStringLiteral("Cancel"));
}

void TfmBasicSend::SetFormType(TFormType Value)
{
    if (Value != TFormType::ftEMail && Value != TFormType::ftFax)
        throw EOrvoException(QStringLiteral("Unknown fm_BasicSend.TFormType"));
    // An unknown value has already thrown, so the old page survives it. Otherwise the old page
    // goes with everything typed in it, and pointers obtained from it are no longer valid.
    delete FDetailForm;
    FDetailForm = nullptr;
    FFormType = Value;
    if (Value == TFormType::ftEMail) {
        FDetailForm = new TfmEmail(this, pnlClient);
        setWindowTitle(QStringLiteral("Email"));
    } else {
        FDetailForm = new TfmFax(this, pnlClient);
        setWindowTitle(QStringLiteral("Fax"));
    }
}

TfmEmail* TfmBasicSend::EmailForm() const { return qobject_cast<TfmEmail*>(FDetailForm); }
TfmFax* TfmBasicSend::FaxForm() const { return qobject_cast<TfmFax*>(FDetailForm); }

void TfmBasicSend::SetForInternalUse(bool Value)
{
    FForInternalUse = Value;
    lblInternalUse->setVisible(Value);
}

void TfmBasicSend::showEvent(QShowEvent* event)
{
    TfmControlBar::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising; filling
    // again then could overwrite what the user typed.
    if (event->spontaneous() || !FDetailForm) return;
    const QSize page = FDetailForm->sizeHint().expandedTo(FDetailForm->size());
    // A page of 560 by 380 under a bar with a height hint of 40 gives a dialog of 560 by 420.
    resize(page.width(), page.height() + ctrlControlBar->sizeHint().height());
    FDetailForm->FillDetails(CustID);
    FDetailForm->show();
}

void TfmBasicSend::Send()
{
    try {
        FDetailForm->Validate();
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    // This stands outside the try: an exception from the callback goes on to the caller of Send,
    // and the OK result is not set.
    if (OnSend) OnSend(*this);
    SetModalResult(ui::ModalResult::mrOk);
}
