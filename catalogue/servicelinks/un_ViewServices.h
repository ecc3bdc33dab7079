#pragma once
// The model of the services view: every inbound and outbound service as a
// light item, the current inbound-to-outbound links and the links as last
// loaded or saved. Edits change the current links only; Save writes the
// difference in one transaction and then moves the snapshot.
//
//   TOrvoViewServices view;
//   view.LoadServices(true);          // active services only
//   view.LoadLinkServices();
//   view.AddServiceLink(50, 40);
//   view.Save();                      // one add call; saving again sends nothing
#include "un_LinkServices.h"
#include "core/types/un_Types.h"
#include <QString>
#include <memory>
#include <vector>

class TOrvoViewServiceItem {
public:
    int GetID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    QString GetDescription() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    bool GetIsActive() const { return FIsActive; }
    void SetIsActive(bool Value) { FIsActive = Value; }
    TContractAllocType GetAllocationType() const { return FAllocationType; }
    void SetAllocationType(TContractAllocType Value) { FAllocationType = Value; }
    // The group's description.
    QString GetGroup() const { return FGroup; }
    void SetGroup(const QString& Value) { FGroup = Value; }

private:
    int FID = 0;
    QString FDescription;
    bool FIsActive = false;
    TContractAllocType FAllocationType = TContractAllocType::None;
    QString FGroup;
};

class TOrvoViewServiceItemList {
public:
    TOrvoViewServiceItemList() = default;
    TOrvoViewServiceItemList(const TOrvoViewServiceItemList&) = delete;
    TOrvoViewServiceItemList& operator=(const TOrvoViewServiceItemList&) = delete;

    TOrvoViewServiceItem* Add();
    void Clear() { FItems.clear(); }
    void Delete(int Index);
    void Insert(int Index, std::unique_ptr<TOrvoViewServiceItem> Item);
    TOrvoViewServiceItem* GetService(int Index) const;
    int GetCount() const { return int(FItems.size()); }
    // The last service with exactly this description; -1 when none.
    int IndexOf(const QString& AServiceDescription) const;

private:
    std::vector<std::unique_ptr<TOrvoViewServiceItem>> FItems;
};

class TOrvoViewServices {
public:
    TOrvoViewServices();
    ~TOrvoViewServices();
    TOrvoViewServices(const TOrvoViewServices&) = delete;
    TOrvoViewServices& operator=(const TOrvoViewServices&) = delete;

    // Both directions; ActiveServices false lists inactive services too.
    // The links are left alone.
    void LoadServices(bool ActiveServices);
    // Every stored link; the snapshot becomes a copy of them.
    void LoadLinkServices();
    bool IsLinked(int InboundServiceID, int OutboundServiceID) const;
    // Appends the pair without looking for an equal one.
    void AddServiceLink(int InboundServiceID, int OutboundServiceID);
    // Deletes the last equal pair, if any.
    void RemoveServiceLink(int InboundServiceID, int OutboundServiceID);
    // The added pairs, then the removed ones, each distinct pair once, in one
    // transaction; only after it commits does the snapshot take the current
    // links. A failure rolls every call back and leaves the snapshot.
    void Save();

    TOrvoViewServiceItemList& GetInboundServiceList() const;
    TOrvoViewServiceItemList& GetOutboundServiceList() const;
    TOrvoLinkService& GetLinkService() const;
    TOrvoLinkService& GetOldLinkService() const;

private:
    mutable std::unique_ptr<TOrvoViewServiceItemList> FInboundServiceList;
    mutable std::unique_ptr<TOrvoViewServiceItemList> FOutboundServiceList;
    mutable std::unique_ptr<TOrvoLinkService> FLinkService;
    mutable std::unique_ptr<TOrvoLinkService> FOldLinkService;
};
