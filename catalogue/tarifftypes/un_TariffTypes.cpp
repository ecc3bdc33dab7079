/*
 * Translates the rating enumerations to and from their stored IDs and builds the tariff type
 * record on top of its row's fields. A rating-option getter decodes two ID columns into a pair
 * object that the record keeps; changes to that pair reach the row only when it is passed to the
 * matching setter, which encodes both values again. Copying goes through the interface's getters
 * and setters, so it follows the same conversions. The list front at the end holds no logic and
 * forwards its calls to the data module.
 */
#include "un_TariffTypes.h"
#include "dm_TariffTypes.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Exception.h"

#include <array>

namespace {

// Ties an enumerator to its stored ID and list text. Lookups compare Value or ID and never use the
// position, so rows may be reordered, but both must stay unique because the first match wins.
struct RateOptionRow {
    TOrvoTariffTypeRateOption Value;
    int ID;
    const char* Text;
};

// The stored IDs are fixed by the server's rating, not by the ordinals.
constexpr std::array<RateOptionRow, 6> RateOptionTable{{
    {TOrvoTariffTypeRateOption::roDontRate, 6, "Don't rate"},
    {TOrvoTariffTypeRateOption::roUseSupplierCost, 1, "Use supplier cost"},
    {TOrvoTariffTypeRateOption::roPrepaidOnly, 2, "Rate prepaid calls only"},
    {TOrvoTariffTypeRateOption::roNSB, 4, "NSB"},
    {TOrvoTariffTypeRateOption::roNonPrepaidOnly, 5, "Rate non-prepaid calls only"},
    {TOrvoTariffTypeRateOption::roAll, 3, "Rate all calls"},
}};

// Returns a pointer into the constant table, valid for the whole run, or null for a value outside
// the enumeration. Each caller decides what null means: the ID conversion throws, the text lookup
// does not.
const RateOptionRow* RateOptionRowOf(TOrvoTariffTypeRateOption Value)
{
    for (const RateOptionRow& row : RateOptionTable)
        if (row.Value == Value)
            return &row;
    return nullptr;
}

// A marker for "no maximum" rather than a discount that is stored: the getter returns it for a
// null column and the setter turns it back into null.
const rtl::Currency MaximumDiscountNone(100);
const rtl::Currency MaximumDiscountHighest = rtl::Currency::FromRaw(999900);   // 99.99

} // namespace

int TariffTypeRateOptionToID(TOrvoTariffTypeRateOption Value)
{
    if (const RateOptionRow* row = RateOptionRowOf(Value))
        return row->ID;
    throw rtl::EConvertError(QStringLiteral("Unknown TariffTypeRateOption"));
}

TOrvoTariffTypeRateOption TariffTypeRateOptionFromID(int ID)
{
    // Must come before the search, since no row has the ID -1 and a null column would otherwise
    // raise the error below.
    if (ID == -1)
        return TOrvoTariffTypeRateOption::roUseSupplierCost;
    for (const RateOptionRow& row : RateOptionTable)
        if (row.ID == ID)
            return row.Value;
    throw rtl::EConvertError(QStringLiteral("Unknown TariffTypeRateOptionID - %1").arg(ID));
}

QString TariffTypeRateOptionText(TOrvoTariffTypeRateOption Value)
{
    const RateOptionRow* row = RateOptionRowOf(Value);
    // An unknown value gives an empty text instead of an exception.
    return row ? QString::fromUtf8(row->Text) : QString();
}

int TariffTypeRoundingTypeToID(TOrvoTariffTypeRoundingType Value)
{
    switch (Value) {
    case TOrvoTariffTypeRoundingType::rtRound:
        return 2;
    case TOrvoTariffTypeRoundingType::rtFRound:
        return 1;
    }
    // Reached only by a value cast from outside the enumeration, as both enumerators return above.
    throw rtl::EConvertError(QStringLiteral("Unknown TariffTypeRoundingType"));
}

TOrvoTariffTypeRoundingType TariffTypeRoundingTypeFromID(int ID)
{
    if (ID == 1 || ID == -1)
        return TOrvoTariffTypeRoundingType::rtFRound;
    if (ID == 2)
        return TOrvoTariffTypeRoundingType::rtRound;
    throw rtl::EConvertError(QStringLiteral("Unknown TariffTypeRoundingTypeID - %1").arg(ID));
}

void TOrvoTariffTypeRatingOptions::AssignTo(TOrvoTariffTypeRatingOptions& Dest) const
{
    // AssignFrom calls this with the roles swapped, so a new field of the pair has to be added
    // here only, and both directions then copy it.
    Dest.FRateOption = FRateOption;
    Dest.FRoundingType = FRoundingType;
}

void CopyOrvoTariffType(const IOrvoTariffType& Source, IOrvoTariffType& Destination)
{
    Destination.SetDefaultFactor(Source.GetDefaultFactor());
    Destination.SetIsActive(Source.GetIsActive());
    Destination.SetIsDiscountTariff(Source.GetIsDiscountTariff());
    Destination.SetDescription(Source.GetDescription());
    Destination.SetPTTID(Source.GetPTTID());
    Destination.SetCHKRatingOptions(Source.GetCHKRatingOptions());
    Destination.SetCUSTRatingOptions(Source.GetCUSTRatingOptions());
    Destination.SetSalesPoints(Source.GetSalesPoints());
    Destination.SetStdContractMonths(Source.GetStdContractMonths());
    Destination.SetPublishToWebsite(Source.GetPublishToWebsite());
    Destination.SetVASTariffTypeGroup(Source.GetVASTariffTypeGroup());
    Destination.SetCmpLossAlertPercent(Source.GetCmpLossAlertPercent());
    Destination.SetAllowedRouterCodes(Source.GetAllowedRouterCodes());
    Destination.SetPrepaid(Source.GetPrepaid());
    // A source without a maximum reads as 100, which the setter stores as null again, so "no
    // maximum" survives the copy.
    Destination.SetMaximumDiscount(Source.GetMaximumDiscount());
}

// ---- TOrvoTariffType

TOrvoTariffType::TOrvoTariffType() : TOrvoID(DataModuleClassOf<TdmTariffTypes>()) {}
TOrvoTariffType::~TOrvoTariffType() = default;

int TOrvoTariffType::IntOrZero(const QString& Name) const
{
    const db::Field& field = FieldByName(Name);
    // Null and a stored 0 look the same to callers of this method.
    return field.IsNull() ? 0 : field.AsInteger();
}

void TOrvoTariffType::SetIntAsGiven(const QString& Name, int Value)
{
    // The record has to be in edit mode before the field is assigned. The value is then written
    // unchanged: neither 0 nor -1 is turned into null.
    EnsureEditMode();
    FieldByName(Name).SetAsInteger(Value);
}

TOrvoTariffTypeRatingOptions& TOrvoTariffType::ReadRatingOptions(std::unique_ptr<TOrvoTariffTypeRatingOptions>& Pair,
                                                                 const QString& RateField, const QString& RoundingField) const
{
    // The pair is created on first use and then reused, so a reference handed out earlier stays
    // valid while the record lives. Every further read refills the same object from the row and
    // discards changes not yet written. To change a pair, keep the reference, edit it and pass
    // that reference to the setter without calling the getter again.
    if (!Pair)
        Pair = std::make_unique<TOrvoTariffTypeRatingOptions>();
    Pair->SetRateOption(TariffTypeRateOptionFromID(GetFieldInt(RateField)));
    Pair->SetRoundingType(TariffTypeRoundingTypeFromID(GetFieldInt(RoundingField)));
    return *Pair;
}

void TOrvoTariffType::WriteRatingOptions(const TOrvoTariffTypeRatingOptions& Value, const QString& RateField,
                                         const QString& RoundingField)
{
    // Both IDs first, so that a value outside the enumerations changes nothing.
    const int rate = TariffTypeRateOptionToID(Value.GetRateOption());
    const int rounding = TariffTypeRoundingTypeToID(Value.GetRoundingType());
    SetIntAsGiven(RateField, rate);
    SetIntAsGiven(RoundingField, rounding);
}

TOrvoTariffTypeRatingOptions& TOrvoTariffType::GetCHKRatingOptions() const
{
    return ReadRatingOptions(FCHKRatingOptions, QStringLiteral("CHKRateOptionID"), QStringLiteral("CHKRoundingTypeID"));
}

void TOrvoTariffType::SetCHKRatingOptions(const TOrvoTariffTypeRatingOptions& Value)
{
    WriteRatingOptions(Value, QStringLiteral("CHKRateOptionID"), QStringLiteral("CHKRoundingTypeID"));
}

TOrvoTariffTypeRatingOptions& TOrvoTariffType::GetCUSTRatingOptions() const
{
    return ReadRatingOptions(FCUSTRatingOptions, QStringLiteral("CUSTRateOptionID"), QStringLiteral("CUSTRoundingTypeID"));
}

void TOrvoTariffType::SetCUSTRatingOptions(const TOrvoTariffTypeRatingOptions& Value)
{
    WriteRatingOptions(Value, QStringLiteral("CUSTRateOptionID"), QStringLiteral("CUSTRoundingTypeID"));
}

rtl::Currency TOrvoTariffType::GetMaximumDiscount() const
{
    const db::Field& field = FieldByName(QStringLiteral("MaximumDiscount"));
    return field.IsNull() ? MaximumDiscountNone : field.AsCurrency();
}

void TOrvoTariffType::SetMaximumDiscount(rtl::Currency Value)
{
    // Anything from 100 up is stored as null. A value such as 99.995 is below that and goes into
    // the column, where Validate then refuses it for exceeding 99.99.
    if (Value >= MaximumDiscountNone)
        SetFieldVariant(QStringLiteral("MaximumDiscount"), QVariant());
    else
        SetFieldCurr(QStringLiteral("MaximumDiscount"), Value);
}

void TOrvoTariffType::LoadByDescription(const QString& Description)
{
    // The cast relies on the constructor, which names TdmTariffTypes as the data module class.
    static_cast<TdmTariffTypes*>(GetDataModule())->LoadTariffTypeByDescription(*this, Description);
}

void TOrvoTariffType::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is not a tariff type gets the base class's copy and nothing more.
    if (const auto* src = dynamic_cast<const IOrvoTariffType*>(&Source))
        CopyOrvoTariffType(*src, *this);
}

void TOrvoTariffType::Validate()
{
    TOrvoID::Validate();
    if (GetPTTID() == -1)
        throw EOrvoException(QStringLiteral("PTTID cannot be null"));
    // Checks the column itself, not GetMaximumDiscount: the getter returns 100 for null, which
    // would fail the upper limit although a blank discount is allowed. Both limits are inclusive,
    // so 0.00 and 99.99 pass.
    const db::Field& discount = FieldByName(QStringLiteral("MaximumDiscount"));
    if (!discount.IsNull()) {
        const rtl::Currency value = discount.AsCurrency();
        if (value < rtl::Currency(0) || value > MaximumDiscountHighest)
            throw EOrvoException(QStringLiteral("Max Disc(%) must be blank OR between 0.00 and 99.99"));
    }
}

void TOrvoTariffTypeItem::Assign(const TOrvoItem& Source)
{
    // An item of another class carries no PTT ID, so the present one is kept while the base fields
    // are still copied.
    if (const auto* item = dynamic_cast<const TOrvoTariffTypeItem*>(&Source))
        FPTTID = item->FPTTID;
    TOrvoItem::Assign(Source);
}

// ---- TOrvoTariffTypes

TOrvoTariffTypes::TOrvoTariffTypes() : TDataInterface(std::make_unique<TdmTariffTypes>()) {}

// The cast matches the module that the constructor hands to the base class; a different module
// class there would have to be changed here too.
TdmTariffTypes& TOrvoTariffTypes::Dm() const { return Module<TdmTariffTypes>(); }

void TOrvoTariffTypes::GetEntities(TOrvoItemList* List) { Dm().GetEntities(List); }
void TOrvoTariffTypes::GetTariffTypeGroups(TOrvoIDStringList& List) { Dm().GetTariffTypeGroups(List); }
void TOrvoTariffTypes::GetTariffTypeListForPTT(TOrvoIDStringList& List, int PTTID) { Dm().GetTariffTypeListForPTT(List, PTTID); }
void TOrvoTariffTypes::RefreshTariffTypesForPTTDataset(int PTTID) { Dm().RefreshTariffTypesForPTTDataset(PTTID); }
// Returns the module's own dataset, not a copy, so callers share its current row and must not
// delete it.
db::DataSet* TOrvoTariffTypes::TariffTypesForPTT() const { return Dm().qryViewTariffTypesForPTT; }
void TOrvoTariffTypes::UpdateTariffTypePreferredCallType(int TariffTypeID, int CallTypeID)
{
    Dm().UpdateTariffTypePreferredCallType(TariffTypeID, CallTypeID);
}
int TOrvoTariffTypes::GetFilterServiceID() const { return Dm().GetFilterServiceID(); }
void TOrvoTariffTypes::SetFilterServiceID(int Value) { Dm().SetFilterServiceID(Value); }
bool TOrvoTariffTypes::GetActiveOnly() const { return Dm().GetActiveOnly(); }
void TOrvoTariffTypes::SetActiveOnly(bool Value) { Dm().SetActiveOnly(Value); }
int TOrvoTariffTypes::GetVASTariffTypeGroupFilter() const { return Dm().GetVASTariffTypeGroupFilter(); }
void TOrvoTariffTypes::SetVASTariffTypeGroupFilter(int Value) { Dm().SetVASTariffTypeGroupFilter(Value); }
TPrepaidFilter TOrvoTariffTypes::GetPrepaidFilter() const { return Dm().GetPrepaidFilter(); }
void TOrvoTariffTypes::SetPrepaidFilter(TPrepaidFilter Value) { Dm().SetPrepaidFilter(Value); }
int TOrvoTariffTypes::GetInTariffTypeFilterId() const { return Dm().GetInTariffTypeFilterId(); }
void TOrvoTariffTypes::SetInTariffTypeFilterId(int Value) { Dm().SetInTariffTypeFilterId(Value); }
