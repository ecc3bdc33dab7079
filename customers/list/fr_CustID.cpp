/*
 * Shows one customer's account number and name in read-only boxes and keeps the ID in the name
 * box. A change made by the caller and one made through the "..." button both end in SetCustID,
 * which loads the customer, fills the boxes and then notifies the owner through OnChangeCustID.
 */
#include "fr_CustID.h"
#include "fm_ViewCustomers.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/record/un_Customers.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

namespace {

void MakeBold(QLabel& Caption)
{
    QFont font = Caption.font();
    font.setBold(true);
    Caption.setFont(font);
}

} // namespace

TfrCustID::TfrCustID(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCustID"));
    actGetCustomer = new TSecureAction(QStringLiteral("..."), this);
    actGetCustomer->setObjectName(QStringLiteral("actGetCustomer"));
    actGetCustomer->SetHint(QStringLiteral("Select a customer"));
    actGetCustomer->OnExecute = [this](TSecureAction&) { GetCustomer(); };

    using namespace ui::layout;
    Column{Panel{&pnlTop, "pnlTop",
                 Grid{{Label{&lblAcctNo, "lblAcctNo", "Account No:"}.Buddy(&edtAcctNo).Setup(MakeBold),
                       Label{&lblAcctName, "lblAcctName", "Registered Business Name:"}.Setup(MakeBold)},
                      {Edit{&edtAcctNo, "edtAcctNo"}.ReadOnly(), Widget{&lebAcctName, "lebAcctName"}}}}}
        .Margins(0)
        .AttachTo(this);
    lebAcctName->LabelControl().SetCaption(QString());
    // The control's own label would stand beside lblAcctName, which already titles the box.
    lebAcctName->Label()->hide();
    lebAcctName->EditControl().SetReadOnly(true);
    lebAcctName->SetAction(actGetCustomer);
    lebAcctName->OnButtonClick = [this](QObject*) { ExecuteAction(actGetCustomer); };
    // Enter or a double-click in the name box would pick too.
    lebAcctName->SetEditControlKeyDownReturn(false);
}

int TfrCustID::GetCustID() const { return lebAcctName->GetID(); }

void TfrCustID::SetCustID(int Value)
{
    if (Value == GetCustID())
        return;
    if (Value == -1) {
        lebAcctName->SetID(-1);
        lebAcctName->EditControl().SetText(QString());
        edtAcctNo->clear();
    } else {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        // Loaded before any box is written, so a failing load cannot leave a new ID beside an old
        // name.
        customer->Load(Value);
        lebAcctName->SetID(Value);
        lebAcctName->EditControl().SetText(customer->GetAcctName());
        edtAcctNo->setText(customer->GetAcctNo());
    }
    // Called last, so the handler already sees the new ID and texts; clearing a customer fires it
    // too.
    if (OnChangeCustID)
        OnChangeCustID(this);
}

bool TfrCustID::GetCanChangeCustID() const { return actGetCustomer->GetEnabled(); }

// Limits the user only: SetCustID does not ask for this state. The action holds it for the getter,
// and the button is set along with it.
void TfrCustID::SetCanChangeCustID(bool Value)
{
    actGetCustomer->SetEnabled(Value);
    lebAcctName->SpeedButton()->setEnabled(Value);
}

void TfrCustID::GetCustomer()
{
    int chosen = -1;
    if (PickCustomerFromCustomerList(chosen))
        SetCustID(chosen);
}
