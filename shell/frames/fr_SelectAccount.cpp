#include "fr_SelectAccount.h"
#include "core/domain/un_Exceptions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfrSelectAccount::TfrSelectAccount(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frSelectAccount"));
    lblCustomer = new QLabel(QStringLiteral("Account:"), this);
    lblCustomer->setObjectName(QStringLiteral("lblCustomer"));
    elBtnEditAccount = new QLineEdit(this);
    elBtnEditAccount->setObjectName(QStringLiteral("elBtnEditAccount"));
    elBtnEditAccount->setReadOnly(true);
    QPalette pal = elBtnEditAccount->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    elBtnEditAccount->setPalette(pal);
    elBtnEditAccount->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lblCustomer->setBuddy(elBtnEditAccount);
    auto button = [this](const char* Name, const QString& Text, const QString& Hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(Name));
        b->setText(Text);
        b->setToolTip(Hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnClear = button("btnClear", QStringLiteral("X"), QStringLiteral("Clear"));
    btnSelect = button("btnSelect", QStringLiteral("..."), QStringLiteral("Select Account"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(lblCustomer);
    layout->addWidget(elBtnEditAccount, 1);
    layout->addWidget(btnClear);
    layout->addWidget(btnSelect);
    connect(btnClear, &QToolButton::clicked, this, [this] { ClearClick(); });
    connect(btnSelect, &QToolButton::clicked, this, [this] { SelectClick(); });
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
    const TSelectAccountCustomer customer = LoadCustomer(CustID);
    FCustID = customer.CustID;
    FAcctName = customer.AcctName;
    FAcctNo = customer.AcctNo;
    UpdateText();
}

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
    elBtnEditAccount->setText(FAcctNo.isEmpty() ? FAcctName : FAcctName + QLatin1Char('(') + FAcctNo + QLatin1Char(')'));
}

void TfrSelectAccount::ClearClick() { LoadCust(-1); }

void TfrSelectAccount::SelectClick()
{
    if (!PickCustomer)
        return;
    int chosen = -1;
    if (PickCustomer(chosen))
        LoadCust(chosen);
}
