/*
 * Adapts the value form to customers, with its own title, save permission and entity kind, and
 * keeps the customer's ID in the edited value.
 */
#include "fm_CustProfileData.h"
#include "shell/base/un_SecureAction.h"

TfmCustProfileData::TfmCustProfileData(QWidget* AOwner) : TfmProfileData(AOwner)
{
    setObjectName(QStringLiteral("fmCustProfileData"));
    setWindowTitle(QStringLiteral("Customer Profile Data"));
    actSave->SetSecurityID(115);
}

TfmBasicDBEditDef TfmCustProfileData::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustProfileData>(), IOrvoCustProfileDataItem::IID};
}

// Throws std::bad_cast if the entity is not a customer's value.
int TfmCustProfileData::GetCustID() const { return dynamic_cast<const IOrvoCustProfileDataItem&>(EditedValue()).GetCustID(); }

void TfmCustProfileData::SetCustID(int Value) { dynamic_cast<IOrvoCustProfileDataItem&>(EditedValue()).SetCustID(Value); }
