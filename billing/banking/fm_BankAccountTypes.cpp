/*
 * Sets up the edit window and the list window of bank account types, purely by the descriptors
 * passed to the lookup base classes; the list names the edit window as its editor, and both name
 * the same data interface class.
 */
#include "fm_BankAccountTypes.h"

#include <QLineEdit>

namespace BankAccountTypeForms {
constexpr int DescriptionLength = 50;
} // namespace BankAccountTypeForms

TfmBankAccountType::TfmBankAccountType(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Bank Account Type"), QStringLiteral("&Description:"),
                     DataInterfaceClassOf<TOrvoBankAccountTypes>(), IOrvoBankAccountType::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmBankAccountType"));
    // The edit is made by the base constructor, so its limit can be set only here.
    edtDescription->setMaxLength(BankAccountTypeForms::DescriptionLength);
}

TfmViewBankAccountTypes::TfmViewBankAccountTypes(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Bank Account Types"), DataInterfaceClassOf<TOrvoBankAccountTypes>(),
                     FormDBEditClassOf<TfmBankAccountType>(), QStringLiteral("id"),
                     {{QStringLiteral("Description"), QStringLiteral("Account Type"), 300}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewBankAccountTypes"));
}
