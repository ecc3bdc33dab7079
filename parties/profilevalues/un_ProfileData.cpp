/*
 * Moves profile data values between records, forms and data modules. The copy procedures work on
 * the interfaces alone, so a record can be filled from a form as well as from another record.
 * Copy_ on a record runs the inherited copy first and then adds what the source's interface
 * offers. The customer and person fronts each create their own data module and pass their calls
 * straight through to it.
 */
#include "un_ProfileData.h"
#include "dm_ProfileData.h"

void CopyOrvoProfileDataItem(const IOrvoProfileDataItem& Source, IOrvoProfileDataItem& Destination)
{
    Destination.SetBaseDataType(Source.GetBaseDataType());
    // The record has empty setters for the name and the group, so between records only the base
    // type, the type ID and the value really move.
    Destination.SetDataTypeName(Source.GetDataTypeName());
    Destination.SetProfDataTypeGroupID(Source.GetProfDataTypeGroupID());
    Destination.SetProfDataTypeID(Source.GetProfDataTypeID());
    // The value goes last, when the destination already has its type: in the form, the editor that
    // takes the text depends on that type.
    Destination.SetDataValue(Source.GetDataValue());
}

void CopyOrvoCustContactProfileDataItem(const IOrvoCustContactProfileDataItem& Source, IOrvoCustContactProfileDataItem& Destination)
{
    Destination.SetCustContactID(Source.GetCustContactID());
}

// ---- TOrvoProfileDataItem

TOrvoProfileDataItem::TOrvoProfileDataItem(const TdmDataClass& DataModuleClass) : TOrvoID(DataModuleClass) {}

TOrvoProfBaseDataType TOrvoProfileDataItem::GetBaseDataType() const
{
    const int number = GetFieldInt(QStringLiteral("ProfBaseDataTypeID"));
    // Checked before the cast, so a stored 8 becomes pdtNone and callers get no value outside the
    // enumeration.
    if (number < int(TOrvoProfBaseDataType::pdtNone) || number > int(TOrvoProfBaseDataType::pdtNameAndEmail))
        return TOrvoProfBaseDataType::pdtNone;
    return TOrvoProfBaseDataType(number);
}

void TOrvoProfileDataItem::SetBaseDataType(TOrvoProfBaseDataType Value)
{
    // The record has to be in edit mode before its field is written or cleared.
    EnsureEditMode();
    db::Field& field = FieldByName(QStringLiteral("ProfBaseDataTypeID"));
    if (Value == TOrvoProfBaseDataType::pdtNone)
        field.Clear();
    else
        field.SetAsInteger(int(Value));
}

void TOrvoProfileDataItem::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is no profile data value gives only what TOrvoID copies.
    if (const auto* src = dynamic_cast<const IOrvoProfileDataItem*>(&Source))
        CopyOrvoProfileDataItem(*src, *this);
}

// ---- the two kinds

TOrvoCustProfileDataItem::TOrvoCustProfileDataItem() : TOrvoProfileDataItem(DataModuleClassOf<TdmCustProfileData>()) {}

TOrvoCustContactProfileDataItem::TOrvoCustContactProfileDataItem()
    : TOrvoProfileDataItem(DataModuleClassOf<TdmCustContactProfileData>())
{
}

void TOrvoCustContactProfileDataItem::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoProfileDataItem::Copy_(Source);
    // A customer's value as source names no person: the common properties are copied and this step
    // leaves CustContactID alone.
    if (const auto* src = dynamic_cast<const IOrvoCustContactProfileDataItem*>(&Source))
        CopyOrvoCustContactProfileDataItem(*src, *this);
}

// ---- fronts

TOrvoProfileData::TOrvoProfileData(std::unique_ptr<TdmProfileData> DataModule) : TDataInterface(std::move(DataModule)) {}
TdmProfileData& TOrvoProfileData::ProfileDataModule() const { return Module<TdmProfileData>(); }

TOrvoCustProfileData::TOrvoCustProfileData() : TOrvoProfileData(std::make_unique<TdmCustProfileData>()) {}
// The module can be asked for as the customer kind because the constructor above created exactly
// that kind.
int TOrvoCustProfileData::GetCustID() const { return Module<TdmCustProfileData>().GetCustID(); }
void TOrvoCustProfileData::SetCustID(int Value) { Module<TdmCustProfileData>().SetCustID(Value); }
int TOrvoCustProfileData::GetViewedProfDataCustID() const { return Module<TdmCustProfileData>().GetViewedProfDataCustID(); }
void TOrvoCustProfileData::ProfDataCustDelete(int ProfDataCustID) { Module<TdmCustProfileData>().ProfDataCustDelete(ProfDataCustID); }

TOrvoCustContactProfileData::TOrvoCustContactProfileData() : TOrvoProfileData(std::make_unique<TdmCustContactProfileData>()) {}
int TOrvoCustContactProfileData::GetCustContactID() const { return Module<TdmCustContactProfileData>().GetCustContactID(); }
void TOrvoCustContactProfileData::SetCustContactID(int Value) { Module<TdmCustContactProfileData>().SetCustContactID(Value); }
int TOrvoCustContactProfileData::GetViewedProfDataCustContactID() const
{
    return Module<TdmCustContactProfileData>().GetViewedProfDataCustContactID();
}
void TOrvoCustContactProfileData::ProfDataCustContactDelete(int ProfDataCustContactID)
{
    Module<TdmCustContactProfileData>().ProfDataCustContactDelete(ProfDataCustContactID);
}
