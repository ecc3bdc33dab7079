/*
 * Keeps shared pointers in a vector behind an abstract interface, so callers can use a list
 * without knowing its class. Access by index, including First and Last, passes through one bounds
 * check that raises rtl::EListError. The iterators are plain vector iterators, so changing the
 * list during a range-for can invalidate them. The list operations do not lock by themselves:
 * callers sharing a list between threads bracket their work with Lock and Unlock.
 */
#pragma once
// A typed list of shared interfaces with range-for, and the interface it
// serves. Domain lists derive from both and add their own operations:
//
//   class TOrvoRateItemList : public TInterfaceListEx<IOrvoRateItem>, public virtual IOrvoRateItemList { ... };
//   for (const IOrvoRateItemPtr& rate : *list) ...
#include "core/domain/un_Interfaces.h"
#include "platform/rtl/Exception.h"
#include <QString>
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

template <class T> class IInterfaceListEx : public virtual IInterface {
public:
    using TItemPtr = std::shared_ptr<T>;
    using const_iterator = typename std::vector<TItemPtr>::const_iterator;

    virtual const_iterator begin() const = 0;
    virtual const_iterator end() const = 0;
    virtual TItemPtr Get(int Index) const = 0;   // rtl::EListError outside the list
    virtual int GetCapacity() const = 0;
    virtual int GetCount() const = 0;
    virtual void Put(int Index, const TItemPtr& Item) = 0;
    virtual void SetCapacity(int Value) = 0;
    virtual void SetCount(int Value) = 0;        // new places hold nothing
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    virtual void Exchange(int Index1, int Index2) = 0;
    virtual TItemPtr First() const = 0;
    virtual int IndexOf(const TItemPtr& Item) const = 0;
    virtual int Add(const TItemPtr& Item) = 0;
    virtual void Insert(int Index, const TItemPtr& Item) = 0;
    virtual TItemPtr Last() const = 0;
    virtual int Remove(const TItemPtr& Item) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

template <class T> class TInterfaceListEx : public TInterfacedObject, public virtual IInterfaceListEx<T> {
public:
    using TItemPtr = std::shared_ptr<T>;
    using const_iterator = typename IInterfaceListEx<T>::const_iterator;

    const_iterator begin() const override { return FItems.begin(); }
    const_iterator end() const override { return FItems.end(); }
    TItemPtr Get(int Index) const override { CheckIndex(Index); return FItems[std::size_t(Index)]; }
    int GetCapacity() const override { return int(FItems.capacity()); }
    int GetCount() const override { return int(FItems.size()); }
    void Put(int Index, const TItemPtr& Item) override { CheckIndex(Index); FItems[std::size_t(Index)] = Item; }
    // Can only raise the capacity: reserve ignores a value below the current one, and a negative
    // value counts as 0.
    void SetCapacity(int Value) override { FItems.reserve(std::size_t(std::max(Value, 0))); }
    // Shrinking drops entries from the end; growing from 2 to 5 adds three null pointers.
    void SetCount(int Value) override { FItems.resize(std::size_t(std::max(Value, 0))); }
    void Clear() override { FItems.clear(); }
    void Delete(int Index) override { CheckIndex(Index); FItems.erase(FItems.begin() + Index); }
    void Exchange(int Index1, int Index2) override
    {
        CheckIndex(Index1);
        CheckIndex(Index2);
        std::swap(FItems[std::size_t(Index1)], FItems[std::size_t(Index2)]);
    }
    TItemPtr First() const override { return Get(0); }
    int IndexOf(const TItemPtr& Item) const override
    {
        // Compares pointers, not contents, so two equal objects are different items. A null Item
        // finds the first empty place.
        const auto it = std::find(FItems.begin(), FItems.end(), Item);
        return it == FItems.end() ? -1 : int(it - FItems.begin());
    }
    int Add(const TItemPtr& Item) override { FItems.push_back(Item); return GetCount() - 1; }
    void Insert(int Index, const TItemPtr& Item) override
    {
        // An Index equal to the count appends, so with 3 entries the values 0 to 3 are accepted.
        if (Index != GetCount())
            CheckIndex(Index);
        FItems.insert(FItems.begin() + Index, Item);
    }
    // On an empty list this asks for index -1, which raises the list error.
    TItemPtr Last() const override { return Get(GetCount() - 1); }
    int Remove(const TItemPtr& Item) override
    {
        // Takes out only the first occurrence; the result is the index it had, or -1 if it was
        // absent.
        const int index = IndexOf(Item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    void Lock() override { FLock.lock(); }
    void Unlock() override { FLock.unlock(); }

private:
    void CheckIndex(int Index) const
    {
        if (Index < 0 || Index >= GetCount())
            throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    }
    std::vector<TItemPtr> FItems;
    // Recursive, so a thread that holds the lock can take it again, provided it unlocks as many
    // times.
    std::recursive_mutex FLock;
};
