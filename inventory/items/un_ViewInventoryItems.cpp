/*
 * Keeps a bounds-checked list that owns its items. Each item is allocated on its own, so a pointer
 * from Add or Insert survives later insertions and ends with Delete, Clear or the list.
 */
#include "un_ViewInventoryItems.h"
#include "platform/rtl/Exception.h"

void TOrvoViewInventoryItem::AssignTo(TOrvoViewInventoryItem& Dest) const
{
    Dest.ID = ID;
    Dest.Description = Description;
    Dest.SerialNo = SerialNo;
}

// Limit is inclusive: Insert passes Count() to allow appending, the others Count() - 1, which is
// -1 for an empty list and refuses every index.
void TOrvoViewInventoryItemList::CheckIndex(int Index, int Limit) const
{
    if (Index < 0 || Index > Limit)
        throw rtl::EListError(QStringLiteral("List index out of bounds: %1").arg(Index));
}

TOrvoViewInventoryItem* TOrvoViewInventoryItemList::Add() { return Insert(Count()); }

TOrvoViewInventoryItem* TOrvoViewInventoryItemList::Insert(int Index)
{
    CheckIndex(Index, Count());
    auto it = FItems.insert(FItems.begin() + Index, std::make_unique<TOrvoViewInventoryItem>());
    return it->get();
}

void TOrvoViewInventoryItemList::Delete(int Index)
{
    CheckIndex(Index, Count() - 1);
    FItems.erase(FItems.begin() + Index);
}

TOrvoViewInventoryItem* TOrvoViewInventoryItemList::Item(int Index) const
{
    CheckIndex(Index, Count() - 1);
    return FItems[std::size_t(Index)].get();
}
