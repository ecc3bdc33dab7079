/*
 * Copies the two texts of a telephone type and passes the list query on to the data module that
 * the front creates for its base.
 */
#include "un_TelephoneTypes.h"
#include "dm_TelephoneTypes.h"

void CopyOrvoTelephoneType(const IOrvoTelephoneType& Source, IOrvoTelephoneType& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetShortDesc(Source.GetShortDesc());
}

TOrvoTelephoneType::TOrvoTelephoneType()
    : TOrvoLookupID(DataModuleClassOf<TdmTelephoneTypes>(), {QStringLiteral("description"), false, QString()})
{
}

void TOrvoTelephoneType::Copy_(const IOrvoPersistentObject& Source)
{
    // Calls TOrvoID's copy by name; CopyOrvoTelephoneType then sets both texts, if the source is a
    // telephone type.
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoTelephoneType*>(&Source))
        CopyOrvoTelephoneType(*src, *this);
}

TOrvoTelephoneTypes::TOrvoTelephoneTypes() : TDataInterface(std::make_unique<TdmTelephoneTypes>()) {}

void TOrvoTelephoneTypes::GetTelephoneTypes(TOrvoIDStringList& List) { Module<TdmTelephoneTypes>().GetTelephoneTypes(List); }
