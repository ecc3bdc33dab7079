/*
 * Implements the classification records: each names its data module and description field, and the
 * two profiles extend the base copy with their own properties. Their Copy_ runs the TOrvoID part
 * first and then the matching CopyOrvo procedure, which works through the interfaces, so the
 * source may be another implementation.
 */
#include "un_CustClassifications.h"
#include "dm_CustClassifications.h"

void CopyOrvoCustOrigin(const IOrvoCustOrigin& Source, IOrvoCustOrigin& Destination)
{
    Destination.SetDescription(Source.GetDescription());
}

void CopyOrvoCustProfileBusiness(const IOrvoCustProfileBusiness& Source, IOrvoCustProfileBusiness& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetPrecedence(Source.GetPrecedence());
}

void CopyOrvoCustProfileVolume(const IOrvoCustProfileVolume& Source, IOrvoCustProfileVolume& Destination)
{
    Destination.SetAmountFrom(Source.GetAmountFrom());
    Destination.SetAmountTo(Source.GetAmountTo());
    Destination.SetDescription(Source.GetDescription());
}

TOrvoCustOrigin::TOrvoCustOrigin() : TOrvoLookupID(DataModuleClassOf<TdmCustOrigins>(), {QStringLiteral("description"), true, QString()}) {}

TOrvoCustProfileBusiness::TOrvoCustProfileBusiness()
    : TOrvoLookupID(DataModuleClassOf<TdmCustProfileBusinesses>(), {QStringLiteral("Description"), true, QString()})
{
}

// A source without the business profile interface raises nothing here; the profile properties are
// just skipped after the base copy.
void TOrvoCustProfileBusiness::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCustProfileBusiness*>(&Source))
        CopyOrvoCustProfileBusiness(*src, *this);
}

TOrvoCustProfileVolume::TOrvoCustProfileVolume()
    : TOrvoLookupID(DataModuleClassOf<TdmCustProfileVolumes>(), {QStringLiteral("description"), true, QString()})
{
}

void TOrvoCustProfileVolume::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCustProfileVolume*>(&Source))
        CopyOrvoCustProfileVolume(*src, *this);
}

// Each front is given a data module of its own at construction, so two fronts do not share queries
// or parameters.
TOrvoCustOrigins::TOrvoCustOrigins() : TDataInterface(std::make_unique<TdmCustOrigins>()) {}
TOrvoCustProfileBusinesses::TOrvoCustProfileBusinesses() : TDataInterface(std::make_unique<TdmCustProfileBusinesses>()) {}
