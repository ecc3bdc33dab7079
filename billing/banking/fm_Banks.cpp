/*
 * Adds the universal branch code to the standard lookup edit window and describes the list window
 * that opens it. The edit window is itself an IOrvoBank: its getter and setter work straight on
 * the control's text, so the window can be copied from a bank like any other object. The base
 * class deals with the description, this code with the branch code.
 */
#include "fm_Banks.h"
#include "un_DigitsOnlyEdit.h"
#include "platform/ui/ui_Layout.h"

#include <QLabel>
#include <QLineEdit>

namespace BankForms {
constexpr int NameLength = 50;
constexpr int UniversalBranchCodeLength = 6;
} // namespace BankForms

TfmBank::TfmBank(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Bank"), QStringLiteral("&Name:"), DataInterfaceClassOf<TOrvoBanks>(), IOrvoBank::IID}, AOwner)
{
    setObjectName(QStringLiteral("fmBank"));
    edtDescription->setMaxLength(BankForms::NameLength);
    using namespace ui::layout;
    Form{{Label{&lblUniversalBranchCode, "lblUniversalBranchCode", "Universal Branch Code:"}.Buddy(&edtUniversalBranchCode),
          Edit{&edtUniversalBranchCode, "edtUniversalBranchCode"}.Setup(
              [](QLineEdit& Edit) { AcceptDigitsOnly(Edit, BankForms::UniversalBranchCodeLength); })}}
        .AddTo(MainLayout());
}

void TfmBank::Copy_(const IOrvoPersistentObject& Src)
{
    TfmLookupEdit::Copy_(Src);
    // The base copy takes any persistent object; one that is not a bank has no branch code, and
    // the edit then keeps its text.
    if (const auto* src = dynamic_cast<const IOrvoBank*>(&Src))
        SetUniversalBranchCode(src->GetUniversalBranchCode());
}

QString TfmBank::GetUniversalBranchCode() const { return edtUniversalBranchCode->text(); }
void TfmBank::SetUniversalBranchCode(const QString& Value) { edtUniversalBranchCode->setText(Value); }

TfmViewBanks::TfmViewBanks(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Banks"), DataInterfaceClassOf<TOrvoBanks>(), FormDBEditClassOf<TfmBank>(),
                     QStringLiteral("id"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 300},
                      {QStringLiteral("universalBranchCode"), QStringLiteral("Universal Branch Code"), 150}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewBanks"));
}
