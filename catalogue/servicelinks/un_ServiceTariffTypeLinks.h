#pragma once
// Which tariff types each service may use, as edited in memory: the
// (service, tariff type) pairs, their list and the comparator that tells a
// save what was added and removed, the light tariff types listed beside the
// services, and the model of the "View Services/Tariff Types" window.
//
//   TOrvoViewServiceTariffType view;
//   view.LoadLists(false);                    // active services
//   view.LoadLinks();
//   view.AddServiceTariffTypeLink(40, 7);
//   view.Save();                              // one add call; saving again sends nothing
#include "un_ViewServices.h"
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

// The difference between two link lists, computed at creation: the pairs of
// the new list missing from the old one (in the new list's order) and those
// of the old list missing from the new one (in the old list's order). The two
// given lists are not owned.
class TOrvoLinkServiceTariffTypeComparator {
public:
    TOrvoLinkServiceTariffTypeComparator(const TOrvoLinkServiceTariffType& AOld, const TOrvoLinkServiceTariffType& ANew);

    const TOrvoLinkServiceTariffType& Old() const { return FOld; }
    const TOrvoLinkServiceTariffType& New() const { return FNew; }
    const TOrvoLinkServiceTariffType& Added() const { return FAdded; }
    const TOrvoLinkServiceTariffType& Removed() const { return FRemoved; }

private:
    const TOrvoLinkServiceTariffType& FOld;
    const TOrvoLinkServiceTariffType& FNew;
    TOrvoLinkServiceTariffType FAdded;
    TOrvoLinkServiceTariffType FRemoved;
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

// The model of "View Services/Tariff Types": the services of both directions,
// every tariff type, the current links and the links as last loaded or saved.
// Edits change the current links only; Save writes the difference.
class TOrvoViewServiceTariffType {
public:
    TOrvoViewServiceTariffType();
    ~TOrvoViewServiceTariffType();
    TOrvoViewServiceTariffType(const TOrvoViewServiceTariffType&) = delete;
    TOrvoViewServiceTariffType& operator=(const TOrvoViewServiceTariffType&) = delete;

    // Both service lists (only inactive services when DisconnectedServicesOnly,
    // else only active ones) and every tariff type; the links are left alone.
    void LoadLists(bool DisconnectedServicesOnly);
    // Every stored pair; the snapshot becomes a copy of them.
    void LoadLinks();
    bool IsLinked(int ServiceID, int TariffTypeID) const;
    // Appends the pair without looking for an equal one.
    void AddServiceTariffTypeLink(int ServiceID, int TariffTypeID);
    // Deletes the last equal pair, if any.
    void RemoveServiceTariffTypeLink(int ServiceID, int TariffTypeID);
    // The added pairs, then the removed ones, each distinct pair once, in one
    // transaction; only after it commits does the snapshot take the current
    // links, so a second save sends nothing. A failure rolls every call back
    // and leaves the snapshot, so the next save sends the same difference.
    void Save();

    TOrvoLinkServiceTariffType& GetLinks() const;
    TOrvoLinkServiceTariffType& GetOldLinks() const;
    TOrvoViewServiceItemList& GetInboundServices() const;
    TOrvoViewServiceItemList& GetOutboundServices() const;
    un_ServiceTariffTypeLinks::TOrvoTariffTypeItemList& GetTariffTypes() const;

private:
    mutable std::unique_ptr<TOrvoLinkServiceTariffType> FLinks, FOldLinks;
    mutable std::unique_ptr<TOrvoViewServiceItemList> FInboundServices, FOutboundServices;
    mutable std::unique_ptr<un_ServiceTariffTypeLinks::TOrvoTariffTypeItemList> FTariffTypes;
};
