/*
 * Sets up the edit window and the list window of the account payment types by handing titles,
 * classes and column names to the shared lookup forms, which do the work; the list window names
 * the edit window as its editor.
 */
#include "fm_AccountTypes.h"
#include "shell/base/un_SecureAction.h"

namespace AccountTypeForms {
constexpr int SecurityID = 42;
} // namespace AccountTypeForms

TfmAccountType::TfmAccountType(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Account Payment Type"), QStringLiteral("&Description:"),
                     DataInterfaceClassOf<TOrvoAccountTypes>(), IOrvoAccountType::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmAccountType"));
    // The base constructor has to run first, as it provides the action that gets the right here.
    actSave->SetSecurityID(AccountTypeForms::SecurityID);
}

TfmViewAccountTypes::TfmViewAccountTypes(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Account Payment Types"), DataInterfaceClassOf<TOrvoAccountTypes>(),
                     FormDBEditClassOf<TfmAccountType>(), QStringLiteral("AccountTypeID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 300}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewAccountTypes"));
    actEditRec->SetSecurityID(AccountTypeForms::SecurityID);
    actInsertRec->SetSecurityID(AccountTypeForms::SecurityID);
}
