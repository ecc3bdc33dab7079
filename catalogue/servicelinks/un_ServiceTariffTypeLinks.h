#pragma once
// Which tariff types each service may use, as edited in memory: the
// (service, tariff type) pairs and their list, and the light tariff types
// listed beside the services. The services module reads and writes them.
#include <QString>
#include <memory>
#include <vector>

class TOrvoLinkServiceTariffTypeItem {
public:
    int GetServiceID() const { return FServiceID; }
    void SetServiceID(int Value) { FServiceID = Value; }
    int GetTariffTypeID() const { return FTariffTypeID; }
    void SetTariffTypeID(int Value) { FTariffTypeID = Value; }
    bool IsEqualTo(const TOrvoLinkServiceTariffTypeItem& Other) const;
    void AssignTo(TOrvoLinkServiceTariffTypeItem& Dest) const;
    void AssignFrom(const TOrvoLinkServiceTariffTypeItem& Source) { Source.AssignTo(*this); }

private:
    int FServiceID = 0;
    int FTariffTypeID = 0;
};

class TOrvoLinkServiceTariffType {
public:
    TOrvoLinkServiceTariffType() = default;
    TOrvoLinkServiceTariffType(const TOrvoLinkServiceTariffType&) = delete;
    TOrvoLinkServiceTariffType& operator=(const TOrvoLinkServiceTariffType&) = delete;

    TOrvoLinkServiceTariffTypeItem* Add();
    TOrvoLinkServiceTariffTypeItem* Add(int ServiceID, int TariffTypeID);
    void Clear();
    void Delete(int Index);
    void Insert(int Index, std::unique_ptr<TOrvoLinkServiceTariffTypeItem> Item);
    TOrvoLinkServiceTariffTypeItem* LinkItem(int Index) const;
    int Count() const;
    // The last pair equal to Item; -1 when none.
    int IndexOf(const TOrvoLinkServiceTariffTypeItem& Item) const;
    // Clear the destination (or this list), then copies of every pair in order.
    void AssignTo(TOrvoLinkServiceTariffType& Dest) const;
    void AssignFrom(const TOrvoLinkServiceTariffType& Source) { Source.AssignTo(*this); }

private:
    std::vector<std::unique_ptr<TOrvoLinkServiceTariffTypeItem>>& Items() const;
    mutable std::unique_ptr<std::vector<std::unique_ptr<TOrvoLinkServiceTariffTypeItem>>> FItems;
};

// The tariff type list item of the same name in catalogue/tarifftypes is
// another class (a light item with its PTT).
namespace un_ServiceTariffTypeLinks {

class TOrvoTariffTypeItem {
public:
    int GetID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    QString GetDescription() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    void AssignTo(TOrvoTariffTypeItem& Dest) const;
    void AssignFrom(const TOrvoTariffTypeItem& Source) { Source.AssignTo(*this); }

private:
    int FID = 0;
    QString FDescription;
};

class TOrvoTariffTypeItemList {
public:
    TOrvoTariffTypeItemList() = default;
    TOrvoTariffTypeItemList(const TOrvoTariffTypeItemList&) = delete;
    TOrvoTariffTypeItemList& operator=(const TOrvoTariffTypeItemList&) = delete;

    TOrvoTariffTypeItem* Add();
    void Clear() { FItems.clear(); }
    void Delete(int Index);
    void Insert(int Index, std::unique_ptr<TOrvoTariffTypeItem> Item);
    TOrvoTariffTypeItem* TariffType(int Index) const;
    int Count() const { return int(FItems.size()); }
    // The last tariff type with exactly this description; -1 when none.
    int IndexOf(const QString& Description) const;

private:
    std::vector<std::unique_ptr<TOrvoTariffTypeItem>> FItems;
};

} // namespace un_ServiceTariffTypeLinks
