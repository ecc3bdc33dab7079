/*
 * Holds a profile data type as a record with its own list of items, and passes the type windows'
 * requests on to the data module. A record is copied through its interface, field by field, and
 * its list item by item, so two records do not come to share a list through a copy. The front adds
 * no fields of its own: the filters, the viewed list and the selection are read from and written
 * to the TdmProfileDataTypes it creates.
 */
#include "un_ProfileDataTypes.h"
#include "dm_ProfileDataTypes.h"
#include "core/domain/un_CopyProcedures.h"

// The ID is not among the fields copied here. The list setter runs last and may be given null,
// which empties the destination's list.
void CopyOrvoProfileDataType(const IOrvoProfileDataType& Source, IOrvoProfileDataType& Destination)
{
    Destination.SetAllowMultiple(Source.GetAllowMultiple());
    Destination.SetAllowNull(Source.GetAllowNull());
    Destination.SetApplicContact(Source.GetApplicContact());
    Destination.SetApplicCust(Source.GetApplicCust());
    Destination.SetBaseTypeID(Source.GetBaseTypeID());
    Destination.Set_Name(Source.GetName());
    Destination.SetProfDataTypeGroupID(Source.GetProfDataTypeGroupID());
    Destination.SetProfListItems(Source.GetProfListItems());
}

TOrvoProfBaseDataType ProfBaseDataTypeOf(int Number)
{
    // The range is checked before the cast, so a stray number cannot become an unnamed enumerator:
    // 7 gives pdtNameAndEmail, while 8 and -1 give pdtNone.
    if (Number < int(TOrvoProfBaseDataType::pdtNone) || Number > int(TOrvoProfBaseDataType::pdtNameAndEmail))
        return TOrvoProfBaseDataType::pdtNone;
    return TOrvoProfBaseDataType(Number);
}

// ---- TOrvoProfileDataType

TOrvoProfileDataType::TOrvoProfileDataType() : TOrvoID(DataModuleClassOf<TdmProfileDataTypes>()) {}

IOwnedItemListPtr TOrvoProfileDataType::GetProfListItems() const
{
    // Made on first use, which is why the field is mutable. Later calls return the same list, so a
    // change made through the pointer changes this record.
    if (!FProfListItems)
        FProfListItems = std::make_shared<TOrvoInterfacedIDStringListWithSubItems>();
    return FProfListItems;
}

void TOrvoProfileDataType::SetProfListItems(const IOwnedItemListPtr& Value)
{
    const IOwnedItemListPtr own = GetProfListItems();
    // Handing the own list back must stop here, because the Clear below would empty the source as
    // well.
    if (Value == own)
        return;
    own->Clear();
    if (!Value)
        return;
    for (int i = 0; i < Value->Count(); ++i)
        CopyIDStringWithSubItems(*IntfCast<IIDStringWithSubItems>(Value->Item(i)), *IntfCast<IIDStringWithSubItems>(own->Add()));
}

void TOrvoProfileDataType::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source of another kind gives only what the base copy takes.
    if (const auto* src = dynamic_cast<const IOrvoProfileDataType*>(&Source))
        CopyOrvoProfileDataType(*src, *this);
}

// ---- TOrvoProfileDataTypes

TOrvoProfileDataTypes::TOrvoProfileDataTypes() : TDataInterface(std::make_unique<TdmProfileDataTypes>()) {}

TdmProfileDataTypes& TOrvoProfileDataTypes::Dm() const { return Module<TdmProfileDataTypes>(); }

void TOrvoProfileDataTypes::GetBaseTypes(rtl::TStringList& List) { Dm().GetBaseTypes(List); }
void TOrvoProfileDataTypes::GetProfDataListItems(int ProfDataListID, rtl::TStringList& List) { Dm().GetProfDataListItems(ProfDataListID, List); }
void TOrvoProfileDataTypes::GetProfDataTypes(TOrvoProfDataTypeInfoList& AList, bool ForCust, bool ForContact)
{
    Dm().GetProfDataTypes(AList, ForCust, ForContact);
}
void TOrvoProfileDataTypes::DeleteProfDataType(int ProfDataTypeID, bool& DependantsExists)
{
    Dm().DeleteProfDataType(ProfDataTypeID, DependantsExists);
}
bool TOrvoProfileDataTypes::GetForCust() const { return Dm().GetForCust(); }
void TOrvoProfileDataTypes::SetForCust(bool Value) { Dm().SetForCust(Value); }
bool TOrvoProfileDataTypes::GetForContact() const { return Dm().GetForContact(); }
void TOrvoProfileDataTypes::SetForContact(bool Value) { Dm().SetForContact(Value); }
int TOrvoProfileDataTypes::GetViewedDataListID() const { return Dm().GetViewedDataListID(); }
void TOrvoProfileDataTypes::SetViewedDataListID(int Value) { Dm().SetViewedDataListID(Value); }
db::DataSet* TOrvoProfileDataTypes::ItemViewDataSet() const { return Dm().ItemViewDataSet(); }
int TOrvoProfileDataTypes::GetSelTypeID() const { return Dm().GetSelTypeID(); }
int TOrvoProfileDataTypes::GetSelTypeGroupID() const { return Dm().GetSelTypeGroupID(); }
