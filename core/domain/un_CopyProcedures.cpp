/*
 * Copies checkable items and trees of ID strings through their interfaces, one property at a time.
 * The list versions let the destination create each item with Add and then fill it from the
 * source. The tree copy calls itself for each sub-item.
 */
#include "un_CopyProcedures.h"

void CopyIdentityDescriptionCheckable(const IIdentityDescriptionCheckable& Source, IIdentityDescriptionCheckable& Destination)
{
    Destination.setChecked(Source.getChecked());
    Destination.setDescription(Source.getDescription());
    Destination.setId(Source.getId());
}

void CopyIdentityDescriptionCheckableList(const IOwnedItemListPtr& Source, const IOwnedItemListPtr& Destination)
{
    // Source and Destination must be different lists: this empties the destination before the
    // source is read.
    Destination->Clear();
    for (const IInterfacePtr& item : TSimpleListRange(Source))
        CopyIdentityDescriptionCheckable(*IntfCast<IIdentityDescriptionCheckable>(item),
                                         *IntfCast<IIdentityDescriptionCheckable>(Destination->Add()));
}

void CopyIDStringWithSubItems(IIDStringWithSubItems& Source, IIDStringWithSubItems& Destination)
{
    Destination.setId(Source.getId());
    Destination.setDescription(Source.getDescription());
    const IOwnedItemListPtr sourceItems = Source.GetSubItems();
    // Old sub-items go first, so copying twice does not double them.
    Destination.GetSubItems()->Clear();
    for (int i = 0; i < sourceItems->Count(); ++i)
        CopyIDStringWithSubItems(*IntfCast<IIDStringWithSubItems>(sourceItems->Item(i)), *Destination.AddSubItem());
}

void CopyIDStringWithSubItemsList(const IOwnedItemListPtr& Source, const IOwnedItemListPtr& Destination)
{
    Destination->Clear();
    for (int i = 0; i < Source->Count(); ++i)
        CopyIDStringWithSubItems(*IntfCast<IIDStringWithSubItems>(Source->Item(i)),
                                 *IntfCast<IIDStringWithSubItems>(Destination->Add()));
}
