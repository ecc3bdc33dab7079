/*
 * Configures the two customer-origin windows by passing settings to the shared lookup forms, with
 * no logic of its own. Both windows name TOrvoCustOrigins as their data interface, and the list
 * names TfmCustOrigin as its edit form.
 */
#include "fm_CustOrigins.h"
#include "shell/base/un_SecureAction.h"

TfmCustOrigin::TfmCustOrigin(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Customer Origin"), QStringLiteral("Description:"), DataInterfaceClassOf<TOrvoCustOrigins>(),
                     IOrvoCustOrigin::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmCustOrigin"));
    actSave->SetSecurityID(212);
}

TfmViewCustOrigins::TfmViewCustOrigins(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("Customer Origins"), DataInterfaceClassOf<TOrvoCustOrigins>(), FormDBEditClassOf<TfmCustOrigin>(),
                     QStringLiteral("ID"), {{QStringLiteral("Description"), QStringLiteral("Description"), 300}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewCustOrigins"));
}
