/*
 * Implements lists of interface pointers on a vector, with their sorting, iterating and copying.
 * The vanilla list stores pointers handed to it, while the owning list makes each item itself
 * through FItemClass. Iterators and the enumerator hold just an index and ask the list for Item
 * and Count at each step, so inserting or deleting during a walk changes what comes next. Copying
 * is passed to a copier object made on first use: the one for plain lists shares the items, the
 * one for owning lists creates new items and copies the contents over.
 */
#include "un_OrvoLists.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"

namespace {

[[noreturn]] void RaiseListIndexError(int Index)
{
    throw rtl::EListError(rtl::Format(QStringLiteral("List index out of bounds (%d)"), {Index}));
}

void CheckListIndex(const std::vector<IInterfacePtr>& List, int Index)
{
    if (Index < 0 || Index >= int(List.size()))
        RaiseListIndexError(Index);
}

void SetListCapacity(std::vector<IInterfacePtr>& List, int Value)
{
    // Shrinking below the current size is refused: with 5 items, 5 is accepted and 4 raises. This
    // also stops negative values before the cast to size_t.
    if (Value < int(List.size()))
        throw rtl::EListError(rtl::Format(QStringLiteral("List capacity out of bounds (%d)"), {Value}));
    List.reserve(std::size_t(Value));
}

// Sorts L to R in place; equal items may change their order. The two scans have no bounds check
// and stop at the pivot or at items already swapped, so Compare must be a consistent ordering.
void QuickSortRange(std::vector<IInterfacePtr>& Items, int L, int R, const TIntfListSortCompare& Compare)
{
    int I;
    do {
        I = L;
        int J = R;
        int P = (L + R) / 2;
        do {
            while (Compare(Items[std::size_t(I)], Items[std::size_t(P)]) < 0)
                ++I;
            while (Compare(Items[std::size_t(J)], Items[std::size_t(P)]) > 0)
                --J;
            if (I <= J) {
                std::swap(Items[std::size_t(I)], Items[std::size_t(J)]);
                // P follows the pivot when the swap moves it, so later comparisons use the same
                // item. With 3, 1, 2 the pivot is 1 at index 1; swapping 0 and 1 moves it to index
                // 0, and P becomes 0.
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        // Recurses into the left part only; the outer loop goes on with the right part.
        if (L < J)
            QuickSortRange(Items, L, J, Compare);
        L = I;
    } while (I < R);
}

} // namespace

void OrvoQuickSort(std::vector<IInterfacePtr>& Items, const TIntfListSortCompare& Compare)
{
    // An empty vector would give R = -1, and the first comparison would still read item 0.
    if (!Items.empty())
        QuickSortRange(Items, 0, int(Items.size()) - 1, Compare);
}

// ---- abstract ladder

void TOrvoAbstractEmbryonicList::Clear()
{
    // Ends only because Delete lowers Count, which any override of Delete has to keep true.
    while (Count() > 0)
        Delete(0);
}

ISimpleListEnumeratorPtr TOrvoAbstractSimpleList::GetEnumerator()
{
    // shared_from_this needs the list to be held by a shared_ptr already, so this cannot be called
    // from a constructor.
    auto self = std::dynamic_pointer_cast<ISimpleList>(shared_from_this());
    return std::make_shared<TSimpleListEnumerator>(self);
}

void TOrvoAbstractList::AddItems(const IListPtr& List)
{
    if (!List)
        return;
    auto it = List->CreateIterator();
    it->First();
    while (!it->IsDone()) {
        Add(it->CurrentItem());
        it->Next();
    }
}

void TOrvoAbstractList::Clone(const IListPtr& Source)
{
    // Clearing comes first, so a null Source simply leaves the list empty.
    Clear();
    if (!Source)
        return;
    if (!std::dynamic_pointer_cast<TOrvoAbstractList>(Source))
        throw rtl::EInvalidCast(QStringLiteral("Invalid class typecast"));
    AddItems(Source);
}

// ---- iterators and enumerator

template <class TBase>
IInterfacePtr TOrvoIndexIterator<TBase>::CurrentItem() { return this->FList->Item(FCurrentIndex); }
template <class TBase>
IInterfacePtr TOrvoIndexIterator<TBase>::First()
{
    FCurrentIndex = 0;
    // An empty list gives null here instead of an index error from Item.
    return IsDone() ? nullptr : CurrentItem();
}
template <class TBase>
bool TOrvoIndexIterator<TBase>::IsDone() { return FCurrentIndex >= this->FList->Count(); }
template <class TBase>
IInterfacePtr TOrvoIndexIterator<TBase>::Next()
{
    ++FCurrentIndex;
    return IsDone() ? nullptr : CurrentItem();
}

// The member templates are defined in this source file, so these instantiations are what other
// units link against; another base needs its own line here.
template class TOrvoIndexIterator<TOrvoAbstractIterator>;
template class TOrvoIndexIterator<TOrvoAbstractIteratorX>;

IInterfacePtr TSimpleListEnumerator::GetCurrent() { return FSimpleList->Item(FIndex); }

bool TSimpleListEnumerator::MoveNext()
{
    // Stops on the last item instead of moving past it: with 3 items, index 1 moves to 2 and
    // returns true, then 2 stays and returns false.
    if (FIndex < FSimpleList->Count() - 1) {
        ++FIndex;
        return true;
    }
    return false;
}

// ---- vanilla list

void TOrvoVanillaList::Delete(int Index)
{
    CheckListIndex(FList, Index);
    FList.erase(FList.begin() + Index);
}

IInterfacePtr TOrvoVanillaList::Item(int Index) const
{
    CheckListIndex(FList, Index);
    return FList[std::size_t(Index)];
}

IIteratorPtr TOrvoVanillaList::CreateIterator()
{
    return std::make_shared<TOrvoVanillaIterator>(std::dynamic_pointer_cast<IList>(shared_from_this()));
}

void TOrvoVanillaList::Sort(const TIntfListSortCompare& Compare) { OrvoQuickSort(FList, Compare); }
void TOrvoVanillaList::setCapacity(int Value) { SetListCapacity(FList, Value); }
void TOrvoVanillaList::Add(const IInterfacePtr& Intf) { FList.push_back(Intf); }

void TOrvoVanillaList::Remove(const IInterfacePtr& Intf)
{
    // Compares pointers, not contents, and drops the first match only. An item that is not in the
    // list is ignored.
    auto it = std::find(FList.begin(), FList.end(), Intf);
    if (it != FList.end())
        FList.erase(it);
}

int TOrvoVanillaList::IndexOf(const IInterfacePtr& Intf) const
{
    auto it = std::find(FList.begin(), FList.end(), Intf);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

IInterfaceCopierPtr TOrvoVanillaList::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TOrvoVanillaListInterfaceCopier>();
    return FInterfaceCopier;
}

void TOrvoVanillaList::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

// ---- vanilla owning list

void TOrvoVanillaOwnedItemList::Delete(int Index)
{
    CheckListIndex(FList, Index);
    FList.erase(FList.begin() + Index);
}

IInterfacePtr TOrvoVanillaOwnedItemList::Item(int Index) const
{
    CheckListIndex(FList, Index);
    return FList[std::size_t(Index)];
}

IIteratorPtr TOrvoVanillaOwnedItemList::CreateIterator()
{
    auto it = std::make_shared<TOrvoVanillaIteratorX>(std::dynamic_pointer_cast<IOwnedItemList>(shared_from_this()));
    it->First();
    return it;
}

void TOrvoVanillaOwnedItemList::Sort(const TIntfListSortCompare& Compare) { OrvoQuickSort(FList, Compare); }
void TOrvoVanillaOwnedItemList::setCapacity(int Value) { SetListCapacity(FList, Value); }

IInterfacePtr TOrvoVanillaOwnedItemList::Add()
{
    IInterfacePtr item = FItemClass();
    FList.push_back(item);
    return item;
}

IInterfaceCopierPtr TOrvoVanillaOwnedItemList::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TOrvoVanillaOwnedItemListInterfaceCopier>();
    return FInterfaceCopier;
}

void TOrvoVanillaOwnedItemList::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

// ---- copiers

void TOrvoVanillaListInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TOrvoVanillaListInterfaceCopier"), Source, Destination);
    auto src = IntfCast<IList>(Source);
    auto dst = IntfCast<IList>(Destination);
    if (src == dst)
        return; // clearing the destination would empty the source
    // Must come before setCapacity, which refuses a value below the current size: 10 old items and
    // a source capacity of 4 would raise.
    dst->Clear();
    dst->setCapacity(src->getCapacity());
    auto it = src->CreateIterator();
    it->First();
    while (!it->IsDone()) {
        // Adds the same pointers, so both lists share their items afterwards.
        dst->Add(it->CurrentItem());
        it->Next();
    }
}

void TOrvoVanillaOwnedItemListInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TOrvoVanillaOwnedItemListInterfaceCopier"), Source, Destination);
    auto src = IntfCast<IOwnedItemList>(Source);
    auto dst = IntfCast<IOwnedItemList>(Destination);
    if (src == dst)
        return; // clearing the destination would empty the source
    dst->Clear();
    dst->setCapacity(src->getCapacity());
    auto it = src->CreateIterator();
    it->First();
    while (!it->IsDone()) {
        IInterfacePtr item = it->CurrentItem();
        // The destination makes the item, so its class may differ from the source's. The new item
        // does the copying and has to support IInterfaceCopier. If that fails, the items added so
        // far remain in the destination.
        IInterfacePtr created = dst->Add();
        IntfCast<IInterfaceCopier>(created)->copy(item, created);
        it->Next();
    }
}
