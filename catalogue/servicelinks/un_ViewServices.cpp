/*
 * Keeps the two service lists and the inbound-to-outbound links in memory and turns edits into
 * calls on TdmServices. The item lists own their entries, so a pointer from Add or GetService
 * stays valid until that entry is deleted or its list cleared or destroyed. LoadLinkServices has
 * to run before editing and saving: Save compares the current links with the snapshot, and with
 * nothing loaded the snapshot is empty.
 */
#include "un_ViewServices.h"
#include "catalogue/services/dm_Services.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"

TOrvoViewServiceItem* TOrvoViewServiceItemList::Add()
{
    FItems.push_back(std::make_unique<TOrvoViewServiceItem>());
    return FItems.back().get();
}

void TOrvoViewServiceItemList::Delete(int Index)
{
    // Called for its bounds check alone: it throws before erase could be given an iterator outside
    // the vector.
    GetService(Index);
    FItems.erase(FItems.begin() + Index);
}

void TOrvoViewServiceItemList::Insert(int Index, std::unique_ptr<TOrvoViewServiceItem> Item)
{
    // An index equal to the count is accepted and appends; with 3 entries, 0 to 3 pass and 4
    // throws.
    if (Index < 0 || Index > GetCount())
        throw EOrvoListError(QStringLiteral("List index out of bounds: %1").arg(Index));
    FItems.insert(FItems.begin() + Index, std::move(Item));
}

TOrvoViewServiceItem* TOrvoViewServiceItemList::GetService(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        throw EOrvoListError(QStringLiteral("List index out of bounds: %1").arg(Index));
    return FItems[std::size_t(Index)].get();
}

int TOrvoViewServiceItemList::IndexOf(const QString& AServiceDescription) const
{
    for (int i = GetCount() - 1; i >= 0; --i)
        if (FItems[std::size_t(i)]->GetDescription() == AServiceDescription)
            return i;
    return -1;
}

TOrvoViewServices::TOrvoViewServices() = default;
TOrvoViewServices::~TOrvoViewServices() = default;

// The constructor leaves the slots empty and each getter fills its own through here. The slots are
// mutable, so const methods such as IsLinked can do this too.
template <class T> static T& ViewServicesOnFirstUse(std::unique_ptr<T>& Slot)
{
    if (!Slot)
        Slot = std::make_unique<T>();
    return *Slot;
}

TOrvoViewServiceItemList& TOrvoViewServices::GetInboundServiceList() const { return ViewServicesOnFirstUse(FInboundServiceList); }
TOrvoViewServiceItemList& TOrvoViewServices::GetOutboundServiceList() const { return ViewServicesOnFirstUse(FOutboundServiceList); }
TOrvoLinkService& TOrvoViewServices::GetLinkService() const { return ViewServicesOnFirstUse(FLinkService); }
TOrvoLinkService& TOrvoViewServices::GetOldLinkService() const { return ViewServicesOnFirstUse(FOldLinkService); }

void TOrvoViewServices::LoadServices(bool ActiveServices)
{
    TdmServices dm;
    dm.ReadServices(true, GetInboundServiceList(), ActiveServices);
    dm.ReadServices(false, GetOutboundServiceList(), ActiveServices);
}

void TOrvoViewServices::LoadLinkServices()
{
    TdmServices dm;
    dm.ReadLinkService(GetLinkService());
    // Copied from the list just read instead of queried again, so both sides start equal and a
    // save without edits has nothing to send.
    GetOldLinkService().AssignFrom(GetLinkService());
}

bool TOrvoViewServices::IsLinked(int InboundServiceID, int OutboundServiceID) const
{
    TOrvoLinkServiceItem pair;
    pair.SetInboundID(InboundServiceID);
    pair.SetOutboundID(OutboundServiceID);
    return GetLinkService().IndexOf(pair) != -1;
}

void TOrvoViewServices::AddServiceLink(int InboundServiceID, int OutboundServiceID)
{
    GetLinkService().Add(InboundServiceID, OutboundServiceID);
}

void TOrvoViewServices::RemoveServiceLink(int InboundServiceID, int OutboundServiceID)
{
    TOrvoLinkServiceItem pair;
    pair.SetInboundID(InboundServiceID);
    pair.SetOutboundID(OutboundServiceID);
    const int index = GetLinkService().IndexOf(pair);
    if (index != -1)
        GetLinkService().Delete(index);
}

// A pair ticked twice is one link: the server is asked once.
static void ViewServicesDistinctPairs(const TOrvoLinkService& Pairs, TOrvoLinkService& Distinct)
{
    // Keeps the first of equal pairs, in order: (50, 40), (51, 40), (50, 40) becomes (50, 40),
    // (51, 40).
    Distinct.Clear();
    for (int i = 0; i < Pairs.GetCount(); ++i)
        if (Distinct.IndexOf(*Pairs.GetLinkServiceItem(i)) == -1)
            Distinct.Add()->AssignFrom(*Pairs.GetLinkServiceItem(i));
}

void TOrvoViewServices::Save()
{
    // The difference is worked out before the transaction opens, so the transaction holds nothing
    // but the server calls.
    const TOrvoLinkServiceComparator comparator(GetOldLinkService(), GetLinkService());
    TOrvoLinkService added, removed;
    ViewServicesDistinctPairs(comparator.GetAddedLinkService(), added);
    ViewServicesDistinctPairs(comparator.GetRemovedLinkService(), removed);
    TdmServices dm;
    dm.InTransaction([&] {
        dm.UpdateLinkService(added, true);
        dm.UpdateLinkService(removed, false);
    });
    GetOldLinkService().AssignFrom(GetLinkService());
}
