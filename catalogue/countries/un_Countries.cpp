/*
 * Implements the country record and its field-by-field copy, which works between any two
 * IOrvoCountry objects, the editor form included.
 */
#include "un_Countries.h"
#include "dm_Countries.h"

void CopyOrvoCountry(const IOrvoCountry& Source, IOrvoCountry& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetCurrencyCode(Source.GetCurrencyCode());
    Destination.SetCurrencyDesc(Source.GetCurrencyDesc());
    // If the source is the editor, this parses its VAT box and may throw; the three texts above
    // have then already been copied.
    Destination.SetVatPercent(Source.GetVatPercent());
    Destination.SetMainComparativeTelecomSupplier(Source.GetMainComparativeTelecomSupplier());
    Destination.SetMainCellularTelecomSupplier(Source.GetMainCellularTelecomSupplier());
}

TOrvoCountry::TOrvoCountry() : TOrvoID(DataModuleClassOf<TdmCountries>()) {}

void TOrvoCountry::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCountry*>(&Source))
        CopyOrvoCountry(*src, *this);
}

TOrvoCountries::TOrvoCountries() : TDataInterface(std::make_unique<TdmCountries>()) {}
