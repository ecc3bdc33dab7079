/*
 * Gives ID strings their copying and modified status through helper objects made on demand, and
 * builds the tree of in-memory sub-items. An item owns its sub-item list and the list owns its
 * entries, while links back to the parent are weak, so a tree is released from its root.
 */
#include "un_IDStrings.h"

void TOrvoIDString::setIdDescription(int ID, const QString& Description)
{
    setId(ID);
    setDescription(Description);
}

IInterfaceCopierPtr TOrvoIDString::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TIdentityDescriptionInterfaceCopier>();
    return FInterfaceCopier;
}

void TOrvoIDString::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

IOrvoModifiedStatusPtr TOrvoIDString::GetOrvoModifiedStatus()
{
    if (!FModifiedStatus)
        FModifiedStatus = std::make_shared<TOrvoModifiedStatus>();
    return FModifiedStatus;
}

// Reading does not create the status object: until a write or GetOrvoModifiedStatus has made one,
// the answer is Unchanged.
TModifiedStatus TOrvoIDString::GetModifiedStatus() const
{
    return FModifiedStatus ? FModifiedStatus->GetModifiedStatus() : TModifiedStatus::Unchanged;
}

void TOrvoIDString::SetModifiedStatus(TModifiedStatus Value)
{
    GetOrvoModifiedStatus()->SetModifiedStatus(Value);
}

IOwnedItemListPtr TOrvoMemoryIDStringWithSubItems::GetSubItems()
{
    if (!FSubItems) {
        // The list gets the item as a weak owner. If no shared_ptr holds the item, self is null
        // and the new entries have no parent.
        auto self = std::dynamic_pointer_cast<IIDStringWithSubItems>(weak_from_this().lock());
        FSubItems = std::make_shared<TOrvoInterfacedIDStringListWithSubItems>(self);
    }
    return FSubItems;
}

IIDStringWithSubItemsPtr TOrvoMemoryIDStringWithSubItems::AddSubItem()
{
    return IntfCast<IIDStringWithSubItems>(GetSubItems()->Add());
}

// Recomputed from the parent links at each call: a root gives 0, its sub-item 1, that one's
// sub-item 2.
int TOrvoMemoryIDStringWithSubItems::GetLevel() const
{
    auto parent = GetParent();
    return parent ? parent->GetLevel() + 1 : 0;
}

TOrvoInterfacedIDStringList::TOrvoInterfacedIDStringList()
    : TOrvoVanillaOwnedItemList([] { return IInterfacePtr(std::make_shared<TOrvoMemoryIDString>(-1, QString())); })
{
}

IInterfacePtr TOrvoInterfacedIDStringList::Add()
{
    return TOrvoVanillaOwnedItemList::Add();
}

void TOrvoInterfacedIDStringList::Sort(const TIntfListSortCompare&)
{
    // in-memory ID-string lists keep their order
}

// Makes tree-shaped entries in place of the flat ones from the base list's factory. When the owner
// is gone the parent is null, and the entry reports level 0.
IInterfacePtr TOrvoInterfacedIDStringListWithSubItems::Add()
{
    auto item = std::make_shared<TOrvoMemoryIDStringWithSubItems>(-1, QString());
    item->SetParent(FOwner.lock());
    AppendItem(item);
    return item;
}
