/*
 * Shows and edits the banking details through two pickers and two digit edits. The account number
 * lives in two places, and the access level says which one counts: the edit while editing is
 * allowed, FBankAccountNo otherwise. SetAccessLevel moves the number between them and
 * ShowAccountNo writes it to the edit, masked or whole. A bank chosen by the user can fill in the
 * branch number; one set from code does not.
 */
#include "fr_BankingDetails.h"
#include "fr_SelectBank.h"
#include "fr_SelectBankAccountType.h"
#include "un_DigitsOnlyEdit.h"
#include "core/domain/un_Identity.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "platform/ui/ui_Layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace BankingDetailsRules {
constexpr int BranchNoLength = 6;
constexpr int AccountNoLength = 19;
} // namespace BankingDetailsRules

TfrBankingDetails::TfrBankingDetails(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frBankingDetails"));
    frSelectBank = TfrBasic::Create<TfrSelectBank>(this);
    frSelectBankAccountType = TfrBasic::Create<TfrSelectBankAccountType>(this);
    using namespace ui::layout;
    Column{Row{frSelectBank,
               ToolButton{&sbtnClearBank, "sbtnClearBank", "X", [this] { setBankId(-1); }}.Hint("Clear the bank")}
               .Margins(0),
           Form{{Label{&lblBranchNo, "lblBranchNo", "Branch No:"}.Buddy(&edtBranchNo),
                 Edit{&edtBranchNo, "edtBranchNo"}.Setup(
                     [](QLineEdit& Edit) { AcceptDigitsOnly(Edit, BankingDetailsRules::BranchNoLength); })}},
           frSelectBankAccountType,
           Form{{Label{&lblBankAccNo, "lblBankAccNo", "A/c No:"}.Buddy(&edtBankAccNo),
                 Edit{&edtBankAccNo, "edtBankAccNo"}.Setup(
                     [](QLineEdit& Edit) { AcceptDigitsOnly(Edit, BankingDetailsRules::AccountNoLength); })}}}
        .Margins(0)
        .AttachTo(this);
    frSelectBank->OnChange = [this](QObject*) { BankChanged(); };
    // Puts the starting level into effect on the controls, so it must come after all of them are
    // made.
    SetAccessLevel(FAccessLevel);
}

QString TfrBankingDetails::MaskedAccountNo(const QString& AccountNo)
{
    // The number of X is fixed and does not follow the length of the number: 12345678 becomes
    // XXXXXXXXX5678. At 13 characters the mask fits the edit's limit of 19.
    return QString(9, QLatin1Char('X')) + AccountNo.right(4);
}

int TfrBankingDetails::getBankId() { return frSelectBank->GetItems()->GetSelectedID(); }

void TfrBankingDetails::setBankId(int Value)
{
    // Only the user's choice offers the bank's branch code: a stored bank
    // shown again leaves the stored branch number as it is.
    QSignalBlocker quiet(frSelectBank->FComboBox);
    IIdentityDescriptionPtr item;
    frSelectBank->GetItems()->SelectID(Value, item);
}

QString TfrBankingDetails::getBankBranchNo() const { return edtBranchNo->text(); }
void TfrBankingDetails::setBankBranchNo(const QString& Value) { edtBranchNo->setText(Value); }

int TfrBankingDetails::getBankAccountType() { return frSelectBankAccountType->GetItems()->GetSelectedID(); }

void TfrBankingDetails::setBankAccountType(int Value)
{
    ISelectableIdStrListPtr items = frSelectBankAccountType->GetItems();
    IIdentityDescriptionPtr item;
    // Looks for the type first, because a type the company does not offer is an ordinary case here
    // and should end as none, not as an error from SelectID.
    for (int i = 0; i < items->Count(); ++i)
        if (std::dynamic_pointer_cast<IIdentityDescription>(items->Item(i))->getId() == Value) {
            items->SelectID(Value, item);
            return;
        }
    items->SelectID(-1, item);
}

QString TfrBankingDetails::getBankAccountNo() const
{
    // While editable, the edit may hold typing that FBankAccountNo does not have yet; at the other
    // levels the edit may hold the mask.
    return FAccessLevel == BankingDetailsAccessLevel::ReadAndEdit ? edtBankAccNo->text() : FBankAccountNo;
}

void TfrBankingDetails::setBankAccountNo(const QString& Value)
{
    FBankAccountNo = Value;
    ShowAccountNo();
}

void TfrBankingDetails::SetAccessLevel(BankingDetailsAccessLevel Value)
{
    // What was typed while editable is the number from now on.
    if (FAccessLevel == BankingDetailsAccessLevel::ReadAndEdit)
        FBankAccountNo = edtBankAccNo->text();
    // Changes only after the typed number is stored, because ShowAccountNo may now overwrite the
    // edit. With 12345678 typed, a change from ReadAndEdit to ReadOnlyPartial shows XXXXXXXXX5678
    // while getBankAccountNo still gives 12345678.
    FAccessLevel = Value;
    const bool edit = Value == BankingDetailsAccessLevel::ReadAndEdit;
    frSelectBank->SetComboBoxReadOnly(!edit);
    frSelectBankAccountType->SetComboBoxReadOnly(!edit);
    fn::EnableControls({edtBranchNo, edtBankAccNo}, edit);
    sbtnClearBank->setEnabled(edit);
    ShowAccountNo();
}

int TfrBankingDetails::GetCompanyID() const { return frSelectBankAccountType->GetCompanyID(); }
// Call this before setBankAccountType: the type is looked up among the types already loaded, so
// one set too early can end as none.
void TfrBankingDetails::SetCompanyID(int Value) { frSelectBankAccountType->SetCompanyID(Value); }

void TfrBankingDetails::ShowAccountNo()
{
    // The digits-only validator does not check setText, which is why the X can be shown in this
    // edit.
    edtBankAccNo->setText(FAccessLevel == BankingDetailsAccessLevel::ReadOnlyPartial ? MaskedAccountNo(FBankAccountNo)
                                                                                      : FBankAccountNo);
}

void TfrBankingDetails::BankChanged()
{
    // Fills an empty branch number only; one already there stays, even when the user goes on to
    // choose another bank.
    if (edtBranchNo->text().isEmpty())
        edtBranchNo->setText(frSelectBank->GetSelectedUniversalBranchCode());
}
