/*
 * Puts a read-only strip with the customer's account number and name into the main layout, above
 * whatever descendants add. Each show that the program itself causes reads the header again
 * through a customers front made on first use. Hiding or showing the strip changes the window
 * height by the strip's height.
 */
#include "fm_BasicDBEditCust.h"
#include "customers/front/un_OrvoCustomers.h"
#include "platform/ui/ui_Layout.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

TfmBasicDBEditCust::TfmBasicDBEditCust(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    using namespace ui::layout;
    Panel{&pnlTop, "pnlTop",
          Row{Label{&lblAcctNo, "lblAcctNo", "Account No:"}.Buddy(&edtAccountNo),
              Edit{&edtAccountNo, "edtAccountNo"}.ReadOnly(),
              Label{&lblAccountName, "lblAccountName", "Registered Business Name:"}.Buddy(&edtAccountName),
              Edit{&edtAccountName, "edtAccountName"}.ReadOnly().Grow(1)}
              .Margins(4)}
        .Setup([](QWidget& Panel) { Panel.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); })
        .AddTo(MainLayout(), 0);
    Widget{&bvlTop, "bvlTop"}
        .Setup([](QFrame& Bevel) {
            Bevel.setFrameShape(QFrame::HLine);
            Bevel.setFrameShadow(QFrame::Sunken);
        })
        .AddTo(MainLayout(), 1);
}

TfmBasicDBEditCust::~TfmBasicDBEditCust()
{
    FCustomerInterface.reset();
}

void TfmBasicDBEditCust::SetCustomerID(int Value)
{
    if (Value != FCustID)
        FCustID = Value;
}

TOrvoCustomers& TfmBasicDBEditCust::CustomerInterface()
{
    if (!FCustomerInterface)
        FCustomerInterface = std::make_unique<TOrvoCustomers>();
    return *FCustomerInterface;
}

void TfmBasicDBEditCust::LoadCustomerHeader()
{
    QString acctNo, acctName;
    CustomerInterface().GetAcctNoAcctName(GetCustomerID(), acctNo, acctName);
    // One of the two texts is enough to keep the strip. A strip hidden earlier is filled here but
    // not shown again; that takes ShowCustomerHeader.
    if (!acctNo.isEmpty() || !acctName.isEmpty()) {
        edtAccountNo->setText(acctNo);
        edtAccountName->setText(acctName);
    } else {
        HideCustomerHeader();
    }
}

int TfmBasicDBEditCust::HeaderHeight() const
{
    // The strip keeps this height (fixed vertically), also before the first show.
    return pnlTop->sizeHint().height();
}

void TfmBasicDBEditCust::HideCustomerHeader()
{
    // isHidden reports an explicit hide rather than visibility on screen, so the test also works
    // before the form is first shown.
    if (pnlTop->isHidden())
        return;
    const int header = HeaderHeight();
    bvlTop->hide();
    pnlTop->hide();
    // The layout's minimum still counts the strip until it is redone.
    if (layout())
        layout()->activate();
    // With a 30 px strip, a 400 px form becomes 370 px high, and ShowCustomerHeader adds the same
    // 30 px back.
    resize(width(), height() - header);
}

void TfmBasicDBEditCust::ShowCustomerHeader()
{
    if (!pnlTop->isHidden())
        return;
    const int header = HeaderHeight();
    bvlTop->show();
    pnlTop->show();
    resize(width(), height() + header);
}

void TfmBasicDBEditCust::showEvent(QShowEvent* event)
{
    TfmBasicDBEdit::showEvent(event);
    // The window system sends spontaneous shows, for example when a minimised window is restored;
    // they must not read the header again.
    if (event->spontaneous())
        return;
    // Qt does not support exceptions leaving an event handler, so a failed read is reported here
    // and the form stays open.
    try {
        LoadCustomerHeader();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}
