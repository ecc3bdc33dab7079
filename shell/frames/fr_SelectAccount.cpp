/*
 * Holds the chosen customer's ID, name and number and shows the last two in a read-only box. Both
 * buttons end in LoadCust, which gets the customer through the installed LoadCustomer function and
 * redraws the box. An ID of -1 stands for no choice and needs no loader.
 */
#include "fr_SelectAccount.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfrSelectAccount::TfrSelectAccount(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frSelectAccount"));
    // The buttons are for the mouse: Tab goes from the box to the next control.
    const auto mouseOnly = [](QToolButton& Button) { Button.setFocusPolicy(Qt::NoFocus); };
    using namespace ui::layout;
    Row{Label{&lblCustomer, "lblCustomer", "Account:"}.Buddy(&elBtnEditAccount),
        Edit{&elBtnEditAccount, "elBtnEditAccount"}
            .ReadOnly()
            .Setup([this](QLineEdit& Box) {
                QPalette pal = Box.palette();
                pal.setColor(QPalette::Base, palette().color(QPalette::Button));
                Box.setPalette(pal);
                Box.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            })
            .Grow(1),
        ToolButton{&btnClear, "btnClear", "X", [this] { ClearClick(); }}.Hint("Clear").Setup(mouseOnly),
        ToolButton{&btnSelect, "btnSelect", "...", [this] { SelectClick(); }}.Hint("Select Account").Setup(mouseOnly)}
        .Margins(0)
        .Spacing(2)
        .AttachTo(this);
}

void TfrSelectAccount::LoadCust(int CustID)
{
    if (CustID == -1) {
        FCustID = -1;
        FAcctName.clear();
        FAcctNo.clear();
        UpdateText();
        return;
    }
    if (!LoadCustomer)
        throw EOrvoException(QStringLiteral("TfrSelectAccount: no customer loader is installed."));
    // Fetched into a local first, so when the loader throws, the previous customer stays in the
    // fields and on screen.
    const TSelectAccountCustomer customer = LoadCustomer(CustID);
    FCustID = customer.CustID;
    FAcctName = customer.AcctName;
    FAcctNo = customer.AcctNo;
    UpdateText();
}

// Changes only the name and the text shown; the customer ID stays as it was.
void TfrSelectAccount::SetAcctName(const QString& Value)
{
    FAcctName = Value;
    UpdateText();
}

void TfrSelectAccount::SetAcctNo(const QString& Value)
{
    FAcctNo = Value;
    UpdateText();
}

void TfrSelectAccount::UpdateText()
{
    // "Smith" with number "1001" shows as "Smith(1001)", and without a number as "Smith".
    elBtnEditAccount->setText(FAcctNo.isEmpty() ? FAcctName : FAcctName + QLatin1Char('(') + FAcctNo + QLatin1Char(')'));
}

void TfrSelectAccount::ClearClick() { LoadCust(-1); }

void TfrSelectAccount::SelectClick()
{
    // Without an installed picker the button does nothing, whereas LoadCust throws when its loader
    // is missing.
    if (!PickCustomer)
        return;
    // Cancelling keeps the present customer. A picker that returns true without setting an ID
    // leaves -1, which clears the choice.
    int chosen = -1;
    if (PickCustomer(chosen))
        LoadCust(chosen);
}
