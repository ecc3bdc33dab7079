/*
 * Keeps inbound and outbound service IDs as pairs in an owning list and works out how two such
 * lists differ. Pairs are compared by value, never by address, so copies made by AssignTo still
 * match their source. The comparator builds its two results from IndexOf lookups in both
 * directions.
 */
#include "un_LinkServices.h"
#include "core/domain/un_Exceptions.h"

bool TOrvoLinkServiceItem::IsEqualTo(const TOrvoLinkServiceItem& Other) const
{
    return FInboundID == Other.FInboundID && FOutboundID == Other.FOutboundID;
}

void TOrvoLinkServiceItem::AssignTo(TOrvoLinkServiceItem& Dest) const
{
    Dest.FInboundID = FInboundID;
    Dest.FOutboundID = FOutboundID;
}

std::vector<std::unique_ptr<TOrvoLinkServiceItem>>& TOrvoLinkService::Items() const
{
    if (!FItems)
        FItems = std::make_unique<std::vector<std::unique_ptr<TOrvoLinkServiceItem>>>();
    return *FItems;
}

TOrvoLinkServiceItem* TOrvoLinkService::Add()
{
    Items().push_back(std::make_unique<TOrvoLinkServiceItem>());
    return Items().back().get();
}

TOrvoLinkServiceItem* TOrvoLinkService::Add(int InboundID, int OutboundID)
{
    TOrvoLinkServiceItem* item = Add();
    item->SetInboundID(InboundID);
    item->SetOutboundID(OutboundID);
    return item;
}

void TOrvoLinkService::Clear() { Items().clear(); }

void TOrvoLinkService::Delete(int Index)
{
    // Called only for its bounds check, which throws before erase could get a bad position.
    GetLinkServiceItem(Index);
    Items().erase(Items().begin() + Index);
}

void TOrvoLinkService::Insert(int Index, std::unique_ptr<TOrvoLinkServiceItem> Item)
{
    // An index equal to the count is allowed and appends.
    if (Index < 0 || Index > GetCount())
        throw EOrvoListError(QStringLiteral("List index out of bounds: %1").arg(Index));
    Items().insert(Items().begin() + Index, std::move(Item));
}

TOrvoLinkServiceItem* TOrvoLinkService::GetLinkServiceItem(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        throw EOrvoListError(QStringLiteral("List index out of bounds: %1").arg(Index));
    return Items()[std::size_t(Index)].get();
}

int TOrvoLinkService::GetCount() const { return int(Items().size()); }

int TOrvoLinkService::IndexOf(const TOrvoLinkServiceItem& Item) const
{
    // Searched from the end: in (1,5), (2,6), (1,5) the pair (1,5) is found at 2, not 0.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (Items()[std::size_t(i)]->IsEqualTo(Item))
            return i;
    return -1;
}

void TOrvoLinkService::AssignTo(TOrvoLinkService& Dest) const
{
    // Without this check, Clear would empty the source before it is copied.
    if (&Dest == this)
        return;
    Dest.Clear();
    for (const auto& item : Items())
        Dest.Add()->AssignFrom(*item);
}

TOrvoLinkServiceComparator::TOrvoLinkServiceComparator(const TOrvoLinkService& AOldLinkService,
                                                       const TOrvoLinkService& ANewLinkService)
    : FOldLinkService(AOldLinkService), FNewLinkService(ANewLinkService)
{
    // Only presence counts, not how often a pair occurs. Old (1,2), (3,4) against new (3,4), (5,6)
    // gives (5,6) added and (1,2) removed. The results are copies, but the two inputs are held by
    // reference and must outlive the comparator.
    for (int i = 0; i < FNewLinkService.GetCount(); ++i) {
        const TOrvoLinkServiceItem& item = *FNewLinkService.GetLinkServiceItem(i);
        if (FOldLinkService.IndexOf(item) == -1)
            FAddedLinkService.Add()->AssignFrom(item);
    }
    for (int i = 0; i < FOldLinkService.GetCount(); ++i) {
        const TOrvoLinkServiceItem& item = *FOldLinkService.GetLinkServiceItem(i);
        if (FNewLinkService.IndexOf(item) == -1)
            FRemovedLinkService.Add()->AssignFrom(item);
    }
}
