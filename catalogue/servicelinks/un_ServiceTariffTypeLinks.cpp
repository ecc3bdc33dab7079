/*
 * Holds the links between services and tariff types in memory, along with the service and tariff
 * type lists to choose from. The view model keeps two link lists: the current one, which adding
 * and removing change, and a snapshot taken at the last load or save. Save compares the two, sends
 * the difference through TdmServices and then renews the snapshot. LoadLinks must therefore run
 * before edits that are to be saved, as it replaces both lists.
 */
#include "un_ServiceTariffTypeLinks.h"
#include "catalogue/services/dm_Services.h"
#include "core/controls/un_TempCursor.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"

namespace {
// Valid positions are 0 to Count - 1. Insert passes the count plus one, which also allows the
// position just past the end.
void ServiceTariffTypeLinksCheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw EOrvoListError(QStringLiteral("List index out of bounds: %1").arg(Index));
}
} // namespace

bool TOrvoLinkServiceTariffTypeItem::IsEqualTo(const TOrvoLinkServiceTariffTypeItem& Other) const
{
    return FServiceID == Other.FServiceID && FTariffTypeID == Other.FTariffTypeID;
}

void TOrvoLinkServiceTariffTypeItem::AssignTo(TOrvoLinkServiceTariffTypeItem& Dest) const
{
    Dest.FServiceID = FServiceID;
    Dest.FTariffTypeID = FTariffTypeID;
}

std::vector<std::unique_ptr<TOrvoLinkServiceTariffTypeItem>>& TOrvoLinkServiceTariffType::Items() const
{
    if (!FItems)
        FItems = std::make_unique<std::vector<std::unique_ptr<TOrvoLinkServiceTariffTypeItem>>>();
    return *FItems;
}

TOrvoLinkServiceTariffTypeItem* TOrvoLinkServiceTariffType::Add()
{
    Items().push_back(std::make_unique<TOrvoLinkServiceTariffTypeItem>());
    return Items().back().get();
}

TOrvoLinkServiceTariffTypeItem* TOrvoLinkServiceTariffType::Add(int ServiceID, int TariffTypeID)
{
    TOrvoLinkServiceTariffTypeItem* item = Add();
    item->SetServiceID(ServiceID);
    item->SetTariffTypeID(TariffTypeID);
    return item;
}

void TOrvoLinkServiceTariffType::Clear() { Items().clear(); }

void TOrvoLinkServiceTariffType::Delete(int Index)
{
    ServiceTariffTypeLinksCheckIndex(Index, Count());
    Items().erase(Items().begin() + Index);
}

void TOrvoLinkServiceTariffType::Insert(int Index, std::unique_ptr<TOrvoLinkServiceTariffTypeItem> Item)
{
    // With 3 pairs, index 3 passes and appends, while 4 throws.
    ServiceTariffTypeLinksCheckIndex(Index, Count() + 1);
    Items().insert(Items().begin() + Index, std::move(Item));
}

TOrvoLinkServiceTariffTypeItem* TOrvoLinkServiceTariffType::LinkItem(int Index) const
{
    ServiceTariffTypeLinksCheckIndex(Index, Count());
    return Items()[std::size_t(Index)].get();
}

int TOrvoLinkServiceTariffType::Count() const { return int(Items().size()); }

int TOrvoLinkServiceTariffType::IndexOf(const TOrvoLinkServiceTariffTypeItem& Item) const
{
    // Goes backwards, so of equal pairs the last one is found, and that is the one a removal
    // deletes.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items()[std::size_t(i)]->IsEqualTo(Item))
            return i;
    return -1;
}

void TOrvoLinkServiceTariffType::AssignTo(TOrvoLinkServiceTariffType& Dest) const
{
    // Assigning a list to itself must stop here, or Clear would destroy the pairs about to be
    // copied.
    if (&Dest == this)
        return;
    Dest.Clear();
    for (const auto& item : Items())
        Dest.Add()->AssignFrom(*item);
}

namespace {
// Copies of the pairs of From missing from Other, in From's order.
void ServiceTariffTypeLinksMissing(const TOrvoLinkServiceTariffType& From, const TOrvoLinkServiceTariffType& Other,
                                   TOrvoLinkServiceTariffType& Into)
{
    // Repeats in From are all copied when Other lacks the pair; Save reduces them later.
    for (int i = 0; i < From.Count(); ++i)
        if (Other.IndexOf(*From.LinkItem(i)) == -1)
            Into.Add()->AssignFrom(*From.LinkItem(i));
}
} // namespace

TOrvoLinkServiceTariffTypeComparator::TOrvoLinkServiceTariffTypeComparator(const TOrvoLinkServiceTariffType& AOld,
                                                                           const TOrvoLinkServiceTariffType& ANew)
    : FOld(AOld), FNew(ANew)
{
    // The same helper serves both directions: new pairs absent from the old list are added, old
    // pairs absent from the new list are removed. Both inputs are kept by reference and must
    // outlive the comparator.
    ServiceTariffTypeLinksMissing(FNew, FOld, FAdded);
    ServiceTariffTypeLinksMissing(FOld, FNew, FRemoved);
}

namespace un_ServiceTariffTypeLinks {

void TOrvoTariffTypeItem::AssignTo(TOrvoTariffTypeItem& Dest) const
{
    Dest.FID = FID;
    Dest.FDescription = FDescription;
}

TOrvoTariffTypeItem* TOrvoTariffTypeItemList::Add()
{
    FItems.push_back(std::make_unique<TOrvoTariffTypeItem>());
    return FItems.back().get();
}

void TOrvoTariffTypeItemList::Delete(int Index)
{
    ServiceTariffTypeLinksCheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

void TOrvoTariffTypeItemList::Insert(int Index, std::unique_ptr<TOrvoTariffTypeItem> Item)
{
    ServiceTariffTypeLinksCheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, std::move(Item));
}

TOrvoTariffTypeItem* TOrvoTariffTypeItemList::TariffType(int Index) const
{
    ServiceTariffTypeLinksCheckIndex(Index, Count());
    return FItems[std::size_t(Index)].get();
}

int TOrvoTariffTypeItemList::IndexOf(const QString& Description) const
{
    // The comparison is exact, including letter case, and the last match wins when a description
    // occurs twice.
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[std::size_t(i)]->GetDescription() == Description)
            return i;
    return -1;
}

} // namespace un_ServiceTariffTypeLinks

// ---- TOrvoViewServiceTariffType

TOrvoViewServiceTariffType::TOrvoViewServiceTariffType() = default;
TOrvoViewServiceTariffType::~TOrvoViewServiceTariffType() = default;

// Creates the object the first time it is asked for and returns the same one afterwards. The
// getters below are const yet hand out changeable lists, so callers can edit through them.
template <class T> static T& ServiceTariffTypeLinksOnFirstUse(std::unique_ptr<T>& Slot)
{
    if (!Slot)
        Slot = std::make_unique<T>();
    return *Slot;
}

TOrvoLinkServiceTariffType& TOrvoViewServiceTariffType::GetLinks() const { return ServiceTariffTypeLinksOnFirstUse(FLinks); }
TOrvoLinkServiceTariffType& TOrvoViewServiceTariffType::GetOldLinks() const { return ServiceTariffTypeLinksOnFirstUse(FOldLinks); }
TOrvoViewServiceItemList& TOrvoViewServiceTariffType::GetInboundServices() const
{
    return ServiceTariffTypeLinksOnFirstUse(FInboundServices);
}
TOrvoViewServiceItemList& TOrvoViewServiceTariffType::GetOutboundServices() const
{
    return ServiceTariffTypeLinksOnFirstUse(FOutboundServices);
}
un_ServiceTariffTypeLinks::TOrvoTariffTypeItemList& TOrvoViewServiceTariffType::GetTariffTypes() const
{
    return ServiceTariffTypeLinksOnFirstUse(FTariffTypes);
}

void TOrvoViewServiceTariffType::LoadLists(bool DisconnectedServicesOnly)
{
    const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
    // The lists are emptied first, so rows from an earlier load with another filter do not stay.
    // Links are not touched, and pending edits survive a reload of the lists.
    GetInboundServices().Clear();
    GetOutboundServices().Clear();
    GetTariffTypes().Clear();
    TdmServices dm;
    // The first argument selects the direction: true fills the inbound list, false the outbound
    // one.
    dm.ReadServicesEx(true, GetInboundServices(), DisconnectedServicesOnly);
    dm.ReadServicesEx(false, GetOutboundServices(), DisconnectedServicesOnly);
    dm.ReadTariffTypes(GetTariffTypes());
}

void TOrvoViewServiceTariffType::LoadLinks()
{
    const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
    GetLinks().Clear();
    TdmServices dm;
    dm.ReadLinkServiceTariffType(GetLinks());
    // The snapshot is a deep copy, so later edits to the current links leave it alone. Right after
    // loading the two are equal and Save would find no difference.
    GetOldLinks().AssignFrom(GetLinks());
}

bool TOrvoViewServiceTariffType::IsLinked(int ServiceID, int TariffTypeID) const
{
    // Lookup goes by value, so a temporary pair with the two IDs is enough to search with.
    TOrvoLinkServiceTariffTypeItem pair;
    pair.SetServiceID(ServiceID);
    pair.SetTariffTypeID(TariffTypeID);
    return GetLinks().IndexOf(pair) != -1;
}

void TOrvoViewServiceTariffType::AddServiceTariffTypeLink(int ServiceID, int TariffTypeID)
{
    // Adds without looking for an existing pair; Save sees to it that repeats are sent once.
    GetLinks().Add(ServiceID, TariffTypeID);
}

void TOrvoViewServiceTariffType::RemoveServiceTariffTypeLink(int ServiceID, int TariffTypeID)
{
    TOrvoLinkServiceTariffTypeItem pair;
    pair.SetServiceID(ServiceID);
    pair.SetTariffTypeID(TariffTypeID);
    const int index = GetLinks().IndexOf(pair);
    // Removing a pair that is not in the list does nothing.
    if (index != -1)
        GetLinks().Delete(index);
}

// A pair ticked twice is one link: the server is asked once.
static void ServiceTariffTypeLinksDistinct(const TOrvoLinkServiceTariffType& Pairs, TOrvoLinkServiceTariffType& Distinct)
{
    // Keeps the first of each set of equal pairs, in order: (4,9), (4,9), (5,9) becomes (4,9),
    // (5,9).
    Distinct.Clear();
    for (int i = 0; i < Pairs.Count(); ++i)
        if (Distinct.IndexOf(*Pairs.LinkItem(i)) == -1)
            Distinct.Add()->AssignFrom(*Pairs.LinkItem(i));
}

void TOrvoViewServiceTariffType::Save()
{
    const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
    // Compares by presence, so a pair ticked and then cleared again before saving appears in
    // neither result. With old (4,9) and current (4,9), (5,9), only (5,9) is added.
    const TOrvoLinkServiceTariffTypeComparator comparator(GetOldLinks(), GetLinks());
    TOrvoLinkServiceTariffType added, removed;
    ServiceTariffTypeLinksDistinct(comparator.Added(), added);
    ServiceTariffTypeLinksDistinct(comparator.Removed(), removed);
    TdmServices dm;
    // Both updates run in one transaction, so additions and removals belong together; the flag is
    // true for pairs to add and false for pairs to remove.
    dm.InTransaction([&] {
        dm.UpdateLinkServiceTariffType(added, true);
        dm.UpdateLinkServiceTariffType(removed, false);
    });
    // Reached only when the transaction did not throw. After a failure the old snapshot remains,
    // so the next Save works out the same difference and sends it again.
    GetOldLinks().AssignFrom(GetLinks());
}
