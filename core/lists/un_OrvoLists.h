#pragma once
// The interface-based list family: a ladder of list interfaces, abstract
// classes implementing the generic operations once, iterators, the for-in
// enumerator, and the vanilla in-memory lists with their copiers.
#include "core/domain/un_Identity.h"
#include <functional>
#include <vector>

class IIterator;
class ISimpleListEnumerator;
class IList;
using IIteratorPtr = std::shared_ptr<IIterator>;
using ISimpleListEnumeratorPtr = std::shared_ptr<ISimpleListEnumerator>;
using IListPtr = std::shared_ptr<IList>;

class IEmbryonicList : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{965E7D09-792B-4323-8C4D-6F8B24625C18}")};
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual void Delete(int Index) = 0;
};
using IEmbryonicListPtr = std::shared_ptr<IEmbryonicList>;

class ISimpleList : public virtual IEmbryonicList {
public:
    static inline const QUuid IID{QStringLiteral("{F3BD3CCB-91D8-4CE6-9402-84B99A7D37A3}")};
    virtual IInterfacePtr Item(int Index) const = 0;
    virtual ISimpleListEnumeratorPtr GetEnumerator() = 0;
};
using ISimpleListPtr = std::shared_ptr<ISimpleList>;

class IIterableSortableList : public virtual ISimpleList {
public:
    static inline const QUuid IID{QStringLiteral("{EE719AC2-B9CF-496E-BFC4-4DFDDC5F2343}")};
    virtual IIteratorPtr CreateIterator() = 0;
    virtual void Sort(const TIntfListSortCompare& Compare) = 0;
    virtual int getCapacity() const = 0;
    virtual void setCapacity(int Value) = 0;
};
using IIterableSortableListPtr = std::shared_ptr<IIterableSortableList>;

class IList : public virtual IIterableSortableList {
public:
    static inline const QUuid IID{QStringLiteral("{5CC653D2-EAC7-45C5-A7FA-B7B0200ADE83}")};
    virtual void Add(const IInterfacePtr& Intf) = 0;
    virtual void AddItems(const IListPtr& List) = 0;
    virtual void Remove(const IInterfacePtr& Intf) = 0;
    virtual int IndexOf(const IInterfacePtr& Intf) const = 0;
};

// A list that creates its own items.
class IOwnedItemList : public virtual IIterableSortableList {
public:
    static inline const QUuid IID{QStringLiteral("{F6A213F7-52DE-4B48-82C5-89A752723372}")};
    virtual IInterfacePtr Add() = 0;
};
using IOwnedItemListPtr = std::shared_ptr<IOwnedItemList>;

class IIterator : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{4DCEE606-AA90-4B07-9A61-AF6AFA5CC4CD}")};
    virtual IInterfacePtr CurrentItem() = 0;
    virtual IInterfacePtr First() = 0;
    virtual bool IsDone() = 0;
    virtual IInterfacePtr Next() = 0;
};

class ISimpleListEnumerator : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{0B0AF39A-72AF-4471-83CB-9F40AAC064F2}")};
    virtual IInterfacePtr GetCurrent() = 0;
    virtual bool MoveNext() = 0;
};

// Range-for over any simple list: for (const IInterfacePtr& item : ListItems(list)).
class TSimpleListRange {
public:
    explicit TSimpleListRange(ISimpleListPtr List) : FList(std::move(List)) {}
    class iterator {
    public:
        iterator() = default;
        explicit iterator(ISimpleListEnumeratorPtr e) : FEnum(std::move(e)) { ++*this; }
        IInterfacePtr operator*() const { return FEnum->GetCurrent(); }
        iterator& operator++() { if (FEnum && !FEnum->MoveNext()) FEnum.reset(); return *this; }
        bool operator!=(const iterator& o) const { return FEnum != o.FEnum; }
    private:
        ISimpleListEnumeratorPtr FEnum;
    };
    iterator begin() const { return FList ? iterator(FList->GetEnumerator()) : iterator(); }
    iterator end() const { return {}; }
private:
    ISimpleListPtr FList;
};
inline TSimpleListRange ListItems(ISimpleListPtr List) { return TSimpleListRange(std::move(List)); }

// ---- abstract ladder

class TOrvoAbstractEmbryonicList : public TInterfacedObject, public virtual IEmbryonicList {
public:
    void Clear() override;
};

class TOrvoAbstractSimpleList : public TOrvoAbstractEmbryonicList, public virtual ISimpleList {
public:
    // An enumerator over this list (the list must be held by a shared_ptr).
    ISimpleListEnumeratorPtr GetEnumerator() final;
};

class TOrvoAbstractIterableSortableList : public TOrvoAbstractSimpleList, public virtual IIterableSortableList {};

class TOrvoAbstractList : public TOrvoAbstractIterableSortableList, public virtual IList {
public:
    void AddItems(const IListPtr& List) override;
    // Empties this list, then appends every item of Source, which must be a
    // TOrvoAbstractList (else the runtime's invalid-cast error, list emptied).
    void Clone(const IListPtr& Source);
};

class TOrvoAbstractOwnedItemList : public TOrvoAbstractIterableSortableList, public virtual IOwnedItemList {};

class TOrvoAbstractIterator : public TInterfacedObject, public virtual IIterator {
public:
    explicit TOrvoAbstractIterator(IListPtr List) : FList(std::move(List)) {}
protected:
    IListPtr FList;
};

class TOrvoAbstractIteratorX : public TInterfacedObject, public virtual IIterator {
public:
    explicit TOrvoAbstractIteratorX(IOwnedItemListPtr List) : FList(std::move(List)) {}
protected:
    IOwnedItemListPtr FList;
};

// The index walk of both vanilla iterators, over the list their base holds.
template <class TBase>
class TOrvoIndexIterator : public TBase {
public:
    using TBase::TBase;
    IInterfacePtr CurrentItem() override;
    IInterfacePtr First() override;
    bool IsDone() override;
    IInterfacePtr Next() override;
private:
    int FCurrentIndex = 0;
};
extern template class TOrvoIndexIterator<TOrvoAbstractIterator>;
extern template class TOrvoIndexIterator<TOrvoAbstractIteratorX>;

class TOrvoVanillaIterator : public TOrvoIndexIterator<TOrvoAbstractIterator> {
public:
    using TOrvoIndexIterator::TOrvoIndexIterator;
};

class TOrvoVanillaIteratorX : public TOrvoIndexIterator<TOrvoAbstractIteratorX> {
public:
    using TOrvoIndexIterator::TOrvoIndexIterator;
};

class TSimpleListEnumerator : public TInterfacedObject, public virtual ISimpleListEnumerator {
public:
    explicit TSimpleListEnumerator(ISimpleListPtr List) : FSimpleList(std::move(List)) {}
    IInterfacePtr GetCurrent() override;
    bool MoveNext() override;
private:
    int FIndex = -1;
    ISimpleListPtr FSimpleList;
};

// ---- vanilla lists over an in-memory list of references

// The quicksort of both vanilla lists (not stable).
void OrvoQuickSort(std::vector<IInterfacePtr>& Items, const TIntfListSortCompare& Compare);

class TOrvoVanillaList : public TOrvoAbstractList, public virtual IInterfaceCopier {
public:
    int Count() const override { return int(FList.size()); }
    void Delete(int Index) override;
    IInterfacePtr Item(int Index) const override;
    IIteratorPtr CreateIterator() override;
    void Sort(const TIntfListSortCompare& Compare) override;
    int getCapacity() const override { return int(FList.capacity()); }
    void setCapacity(int Value) override;
    void Add(const IInterfacePtr& Intf) override;
    void Remove(const IInterfacePtr& Intf) override;
    int IndexOf(const IInterfacePtr& Intf) const override;

    virtual IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

protected:
    std::vector<IInterfacePtr> FList;
    IInterfaceCopierPtr FInterfaceCopier;
};

// The class of item an owning list creates: a factory of a fresh object.
using TInterfacedClass = std::function<IInterfacePtr()>;
template <class T> TInterfacedClass InterfacedClassOf() { return [] { return IInterfacePtr(std::make_shared<T>()); }; }

class TOrvoVanillaOwnedItemList : public TOrvoAbstractOwnedItemList, public virtual IInterfaceCopier {
public:
    explicit TOrvoVanillaOwnedItemList(TInterfacedClass ItemClass) : FItemClass(std::move(ItemClass)) {}

    void Clear() override { FList.clear(); }
    int Count() const override { return int(FList.size()); }
    void Delete(int Index) override;
    IInterfacePtr Item(int Index) const override;
    IIteratorPtr CreateIterator() override;
    void Sort(const TIntfListSortCompare& Compare) override;
    int getCapacity() const override { return int(FList.capacity()); }
    void setCapacity(int Value) override;
    // Creates an item of the item class with its plain constructor, appends it.
    IInterfacePtr Add() override;

    virtual IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

protected:
    // Appends an item a subclass created itself.
    void AppendItem(const IInterfacePtr& Item) { FList.push_back(Item); }
    TInterfacedClass FItemClass;
    std::vector<IInterfacePtr> FList;
    IInterfaceCopierPtr FInterfaceCopier;
};

// Shallow: the destination then holds the same items.
class TOrvoVanillaListInterfaceCopier : public TInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// Deep: the destination creates its own items, each filled by the item's copier.
class TOrvoVanillaOwnedItemListInterfaceCopier : public TInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};
