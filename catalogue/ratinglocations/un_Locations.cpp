/*
 * Implements three records (location, location code, location group type) that follow one pattern
 * on top of TOrvoID. The constructor names the data module class, Copy_ runs the base copy and
 * then a free copy procedure, and Validate runs the base check before its own. The copy procedures
 * use the interfaces alone, so source and destination may be different classes. IsLocationCodeText
 * is the one rule for codes, used for a location's in-memory list as well as for a location code
 * record.
 */
#include "un_Locations.h"
#include "dm_LocationCodes.h"
#include "dm_LocationGroupType.h"
#include "dm_Locations.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_IDStrings.h"

void CopyOrvoLocation(const IOrvoLocation& Source, IOrvoLocation& Destination) { Destination.SetDescription(Source.GetDescription()); }

void CopyOrvoLocationCode(const IOrvoLocationCode& Source, IOrvoLocationCode& Destination)
{
    Destination.SetLocCode(Source.GetLocCode());
    Destination.SetLocID(Source.GetLocID());
    Destination.SetCountryLocCodeID(Source.GetCountryLocCodeID());
    Destination.SetCountryLocCode(Source.GetCountryLocCode());
    Destination.SetCountryLocID(Source.GetCountryLocID());
    Destination.SetCountry(Source.GetCountry());
    Destination.SetRouteLocCodeID(Source.GetRouteLocCodeID());
    Destination.SetRouteLocCode(Source.GetRouteLocCode());
    Destination.SetRouteLocID(Source.GetRouteLocID());
    Destination.SetRoute(Source.GetRoute());
    Destination.SetIsCountry(Source.GetIsCountry());
    Destination.SetIsRoute(Source.GetIsRoute());
}

void CopyOrvoLocationGroupType(const IOrvoLocationGroupType& Source, IOrvoLocationGroupType& Destination)
{
    Destination.SetDescription(Source.GetDescription());
}

// Compares with the characters 0 to 9 instead of asking QChar::isDigit, which also accepts the
// digits of other scripts. "27" passes; "+27", "2 7" and an empty text fail.
bool IsLocationCodeText(const QString& Code)
{
    if (Code.isEmpty())
        return false;
    for (const QChar ch : Code)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// ---- location

TOrvoLocation::TOrvoLocation() : TOrvoID(DataModuleClassOf<TdmLocations>()) {}

void TOrvoLocation::LoadByDescription(const QString& Description)
{
    const int id = static_cast<TdmLocations*>(GetDataModule())->FindLocationIDByDescription(Description);
    if (id != -1)
        Load(id);
}

void TOrvoLocation::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source of another kind makes the cast null, and then nothing beyond the base copy is taken
    // over; no error is raised. The codes in FLocCodes are not copied in either case.
    if (const auto* src = dynamic_cast<const IOrvoLocation*>(&Source))
        CopyOrvoLocation(*src, *this);
}

void TOrvoLocation::Validate()
{
    TOrvoID::Validate();
    if (GetDescription().trimmed().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Location description"));
    // A location without codes passes, since GetLocCodes then gives an empty list. The first bad
    // code ends the check and is named in the exception.
    const IOwnedItemListPtr codes = GetLocCodes();
    for (int i = 0; i < codes->Count(); ++i) {
        const QString code = IntfCast<IIdentityDescription>(codes->Item(i))->getDescription();
        if (!IsLocationCodeText(code))
            throw ENotNumeric(QStringLiteral("Location Code"), code);
    }
}

IOwnedItemListPtr TOrvoLocation::GetLocCodes()
{
    // Created on first use and kept from then on, so callers share the record's own list and
    // changes they make to it are seen here.
    if (!FLocCodes)
        FLocCodes = std::make_shared<TOrvoInterfacedIDStringList>();
    return FLocCodes;
}

void TOrvoLocation::SetLocCodes(const IOwnedItemListPtr& Value)
{
    const IOwnedItemListPtr own = GetLocCodes();
    // Emptied before the null check, so a null Value means "no codes". The list object itself
    // stays, and pointers handed out earlier by GetLocCodes see the new items.
    own->Clear();
    if (!Value)
        return;
    for (int i = 0; i < Value->Count(); ++i) {
        const auto src = IntfCast<IIdentityDescription>(Value->Item(i));
        IntfCast<IIdentityDescription>(own->Add())->setIdDescription(src->getId(), src->getDescription());
    }
}

// ---- location code

TOrvoLocationCode::TOrvoLocationCode() : TOrvoID(DataModuleClassOf<TdmLocationCodes>()) {}

void TOrvoLocationCode::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoLocationCode*>(&Source))
        CopyOrvoLocationCode(*src, *this);
}

void TOrvoLocationCode::Validate()
{
    TOrvoID::Validate();
    const QString code = GetLocCode();
    // An empty code fails here too, with ENotNumeric and not ECannotBeEmpty.
    if (!IsLocationCodeText(code))
        throw ENotNumeric(QStringLiteral("Location Code"), code);
}

// ---- location group type

TOrvoLocationGroupType::TOrvoLocationGroupType() : TOrvoID(DataModuleClassOf<TdmLocationGroupType>()) {}

void TOrvoLocationGroupType::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoLocationGroupType*>(&Source))
        CopyOrvoLocationGroupType(*src, *this);
}

void TOrvoLocationGroupType::Validate()
{
    TOrvoID::Validate();
    if (GetDescription().trimmed().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Location Group Type description"));
}
