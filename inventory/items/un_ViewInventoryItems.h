#pragma once
// Light inventory items (ID, description, serial number, time stamp) in an
// owning list: how the item lists hand items to the transfer form.
//
//   TOrvoViewInventoryItemList items;
//   TOrvoViewInventoryItem* item = items.Add();
//   item->ID = 7; item->SerialNo = "SN-7";
#include "platform/rtl/DateTime.h"
#include <QString>
#include <memory>
#include <vector>

class TOrvoViewInventoryItem {
public:
    int ID = -1;
    QString Description;
    QString SerialNo;
    rtl::TDateTime TimeStamped = 0;
    // Copy ID, description and serial number (not the time stamp).
    void AssignTo(TOrvoViewInventoryItem& Dest) const;
    void AssignFrom(const TOrvoViewInventoryItem& Source) { Source.AssignTo(*this); }
};

class TOrvoViewInventoryItemList {
public:
    int Count() const { return int(FItems.size()); }
    // Each returns the new item, owned by the list.
    TOrvoViewInventoryItem* Add();
    TOrvoViewInventoryItem* Insert(int Index);
    // EListError "List index out of bounds: %d" for a bad index.
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    TOrvoViewInventoryItem* Item(int Index) const;
    TOrvoViewInventoryItem* operator[](int Index) const { return Item(Index); }

private:
    void CheckIndex(int Index, int Limit) const;
    std::vector<std::unique_ptr<TOrvoViewInventoryItem>> FItems;
};
