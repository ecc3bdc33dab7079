#include "un_ServiceTariffTypeLinks.h"
#include "core/domain/un_Exceptions.h"

namespace {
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
    for (int i = Count() - 1; i >= 0; --i)
        if (Items()[std::size_t(i)]->IsEqualTo(Item))
            return i;
    return -1;
}

void TOrvoLinkServiceTariffType::AssignTo(TOrvoLinkServiceTariffType& Dest) const
{
    if (&Dest == this)
        return;
    Dest.Clear();
    for (const auto& item : Items())
        Dest.Add()->AssignFrom(*item);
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
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[std::size_t(i)]->GetDescription() == Description)
            return i;
    return -1;
}

} // namespace un_ServiceTariffTypeLinks
