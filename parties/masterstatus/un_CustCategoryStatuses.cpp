/*
 * Implements the status object, the status-group pair and the front through which callers reach
 * the data module. Values move between a status and its editor through one interface-based copy
 * function. The object keeps its colour as field text and its groups in a separate list, while the
 * front forwards its calls to a module it creates for itself.
 */
#include "un_CustCategoryStatuses.h"
#include "dm_CustCategoryStatuses.h"

// Both Copy_ methods share this, so a new property of the interface has to be added here to be
// copied. The ID is not copied here.
void CopyOrvoCustCategoryStatus(const IOrvoCustCategoryStatus& Source, IOrvoCustCategoryStatus& Destination)
{
    Destination.SetCheckCustData(Source.GetCheckCustData());
    Destination.SetDescription(Source.GetDescription());
    Destination.SetGroups(Source.GetGroups());
    Destination.SetColour(Source.GetColour());
    Destination.SetStage(Source.GetStage());
    Destination.SetAllowForActiveContracts(Source.GetAllowForActiveContracts());
}

// The client does not refuse a blank description.
TOrvoCustCategoryStatus::TOrvoCustCategoryStatus()
    : TOrvoLookupID(DataModuleClassOf<TdmCustCategoryStatuses>(), {QStringLiteral("description"), true, QString()})
{
}

// The list is created on first access, so a status without groups gives an empty list and not a
// null.
TOrvoItemList& TOrvoCustCategoryStatus::GetGroups() const
{
    if (!FGroups)
        FGroups = std::make_unique<TOrvoItemList>();
    return *FGroups;
}

void TOrvoCustCategoryStatus::SetGroups(const TOrvoItemList& Value) { GetGroups().Assign(Value); }

void TOrvoCustCategoryStatus::SetColour(rtl::TColor Value)
{
    // The colour it reads (a NULL or unreadable text reads black) leaves the stored text as it is.
    if (Kept(QStringLiteral("colour"), [&] { return GetColour() == Value; }))
        return;
    SetFieldStr(QStringLiteral("colour"), rtl::ColorToString(Value));
}

rtl::TColor TOrvoCustCategoryStatus::GetColour() const
{
    // The reader must understand the text SetColour writes; what it cannot parse becomes black
    // without an exception.
    return rtl::StringToColorDef(GetFieldStr(QStringLiteral("colour")), rtl::clBlack);
}

void TOrvoCustCategoryStatus::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCustCategoryStatus*>(&Source))
        CopyOrvoCustCategoryStatus(*src, *this);
}

void TOrvoCustCatStatGroup::Assign(const TOrvoItem& Source)
{
    // A source that is no pair leaves both IDs unchanged and passes on its common item data alone.
    if (const auto* pair = dynamic_cast<const TOrvoCustCatStatGroup*>(&Source)) {
        FCustCatStatID = pair->FCustCatStatID;
        FGroupID = pair->FGroupID;
    }
    TOrvoItem::Assign(Source);
}

// The item class decides what Add creates, and the data module's unchecked cast depends on it.
TOrvoCustCatStatsGroupsList::TOrvoCustCatStatsGroupsList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCustCatStatGroup>()) {}

// A front brings its own data module, so even a short-lived temporary, as in the matrix, builds
// one.
TOrvoCustCategoryStatuses::TOrvoCustCategoryStatuses() : TDataInterface(std::make_unique<TdmCustCategoryStatuses>()) {}

TdmCustCategoryStatuses& TOrvoCustCategoryStatuses::Dm() const { return Module<TdmCustCategoryStatuses>(); }

void TOrvoCustCategoryStatuses::GetCustCategoryStatuses(TOrvoIDStringList& List) { Dm().GetEntities(List); }
void TOrvoCustCategoryStatuses::GetCustCategoryStatuses(TOrvoItemList& List) { Dm().GetCustCategoryStatuses(List); }
void TOrvoCustCategoryStatuses::GetCustCategoryStatuses(IOwnedItemList& List) { Dm().GetEntities(List); }
void TOrvoCustCategoryStatuses::GetCustCatStatsGroups(TOrvoCustCatStatsGroupsList& List) { Dm().GetCustCatStatsGroups(List); }

void TOrvoCustCategoryStatuses::GetCustCatStatGroups(int CustCatStatID, TOrvoItemList& Groups)
{
    Dm().GetCustCatStatGroups(CustCatStatID, Groups);
}
