#pragma once
// Links of inbound services to outbound services as edited in memory: the
// (inbound, outbound) pairs, a list of them, and the comparator that tells a
// save which pairs were added and which removed since the last load or save.
//
//   TOrvoLinkServiceComparator diff(oldLinks, newLinks);
//   for (int i = 0; i < diff.GetAddedLinkService().GetCount(); ++i) ...
#include <memory>
#include <vector>

class TOrvoLinkServiceItem {
public:
    int GetInboundID() const { return FInboundID; }
    void SetInboundID(int Value) { FInboundID = Value; }
    int GetOutboundID() const { return FOutboundID; }
    void SetOutboundID(int Value) { FOutboundID = Value; }
    bool IsEqualTo(const TOrvoLinkServiceItem& Other) const;
    void AssignTo(TOrvoLinkServiceItem& Dest) const;
    void AssignFrom(const TOrvoLinkServiceItem& Source) { Source.AssignTo(*this); }

private:
    int FInboundID = 0;
    int FOutboundID = 0;
};

class TOrvoLinkService {
public:
    TOrvoLinkService() = default;
    TOrvoLinkService(const TOrvoLinkService&) = delete;
    TOrvoLinkService& operator=(const TOrvoLinkService&) = delete;

    // A new empty pair at the end.
    TOrvoLinkServiceItem* Add();
    // Appends a pair with these IDs.
    TOrvoLinkServiceItem* Add(int InboundID, int OutboundID);
    void Clear();
    void Delete(int Index);
    void Insert(int Index, std::unique_ptr<TOrvoLinkServiceItem> Item);
    TOrvoLinkServiceItem* GetLinkServiceItem(int Index) const;
    int GetCount() const;
    // The last pair equal to Item; -1 when none.
    int IndexOf(const TOrvoLinkServiceItem& Item) const;
    // Clear the destination (or this list), then copies of every pair in order.
    void AssignTo(TOrvoLinkService& Dest) const;
    void AssignFrom(const TOrvoLinkService& Source) { Source.AssignTo(*this); }

private:
    std::vector<std::unique_ptr<TOrvoLinkServiceItem>>& Items() const;
    mutable std::unique_ptr<std::vector<std::unique_ptr<TOrvoLinkServiceItem>>> FItems;
};

// The difference between two link lists, computed at creation: the pairs of
// the new list missing from the old one (in the new list's order) and those
// of the old list missing from the new one (in the old list's order).
class TOrvoLinkServiceComparator {
public:
    TOrvoLinkServiceComparator(const TOrvoLinkService& AOldLinkService, const TOrvoLinkService& ANewLinkService);

    const TOrvoLinkService& GetOldLinkService() const { return FOldLinkService; }
    const TOrvoLinkService& GetNewLinkService() const { return FNewLinkService; }
    const TOrvoLinkService& GetAddedLinkService() const { return FAddedLinkService; }
    const TOrvoLinkService& GetRemovedLinkService() const { return FRemovedLinkService; }

private:
    const TOrvoLinkService& FOldLinkService;
    const TOrvoLinkService& FNewLinkService;
    TOrvoLinkService FAddedLinkService;
    TOrvoLinkService FRemovedLinkService;
};
