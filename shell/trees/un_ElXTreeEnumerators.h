/*
 * Walks an indexed list in order and hands out the items that an optional condition accepts. The
 * base template holds the list, the condition and the position; derived classes supply the count
 * and the item at an index. A range-for calls begin, which already advances to the first accepted
 * item, and each increment calls MoveNext until it returns false. The position is never set back,
 * so one enumerator serves one pass.
 */
#pragma once
// Indexed enumerators with an optional condition, and their grid-tree kinds:
// rows of the whole tree (all levels), cells of a row, header sections.
//   for (TMyRow* row : TElXTreeItemsEnumerator<TMyRow>(tree)) ...
#include "un_ElXTreeHelperClasses.h"
#include "platform/rtl/Exception.h"
#include <functional>
#include <vector>

template <class T, class L> class TIntIndexableEnumerator {
public:
    using TCondition = std::function<bool(const T&)>;
    explicit TIntIndexableEnumerator(L AList, TCondition ACondition = {})
        : FList(std::move(AList)), FCondition(std::move(ACondition)) {}
    virtual ~TIntIndexableEnumerator() = default;

    // Valid only after MoveNext has returned true: FIndex starts at -1 and stands at the count
    // once the pass is over.
    T GetCurrent() const { return GetListItem(FIndex); }
    // With five items and a condition that rejects items 0 and 1, the first call takes FIndex from
    // -1 to 2. At the end FIndex stays at the count, so further calls keep returning false.
    bool MoveNext()
    {
        const int count = GetListCount();
        if (FIndex >= count)
            return false;
        ++FIndex;
        if (FCondition)
            while (FIndex < count && !FCondition(GetListItem(FIndex)))
                ++FIndex;
        return FIndex < count;
    }
    TIntIndexableEnumerator& GetEnumerator() { return *this; }

    class iterator {
    public:
        iterator() = default;
        explicit iterator(TIntIndexableEnumerator* e) : FEnum(e) { ++*this; }
        T operator*() const { return FEnum->GetCurrent(); }
        iterator& operator++()
        {
            if (FEnum && !FEnum->MoveNext())
                FEnum = nullptr;
            return *this;
        }
        // Compares enumerators, not positions, so it only tells a running pass from a finished
        // one, whose pointer has become null.
        bool operator!=(const iterator& o) const { return FEnum != o.FEnum; }

    private:
        TIntIndexableEnumerator* FEnum = nullptr;
    };
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

protected:
    virtual int GetListCount() const = 0;
    virtual T GetListItem(int Index) const = 0;
    L FList;

private:
    TCondition FCondition;
    int FIndex = -1;
};

[[noreturn]] void RaiseElXTreeInvalidCast();

// Rows of the tree in tree order over all levels, each checked to be a T.
template <class T = ui::GridRow>
class TElXTreeItemsEnumerator : public TIntIndexableEnumerator<T*, std::vector<ui::GridRow*>> {
    using Base = TIntIndexableEnumerator<T*, std::vector<ui::GridRow*>>;
public:
    // The row pointers are collected here, once: rows added during the loop are not visited, and
    // the listed rows must stay alive until it ends.
    explicit TElXTreeItemsEnumerator(const ui::GridTreeControl& Tree, typename Base::TCondition Condition = {})
        : Base(Tree.AllRows(), std::move(Condition)) {}

protected:
    int GetListCount() const override { return int(this->FList.size()); }
    T* GetListItem(int Index) const override
    {
        // A row of another class raises an error instead of being skipped, even if the condition
        // would reject it, since the condition receives the cast pointer.
        T* row = dynamic_cast<T*>(this->FList[std::size_t(Index)]);
        if (!row)
            RaiseElXTreeInvalidCast();
        return row;
    }
};

// The cells of a row (as many as the tree has columns), as base cells.
class TElXTreeCellRowEnumerator : public TIntIndexableEnumerator<TElXOrvoBaseElXTreeCell*, ui::GridRow*> {
public:
    explicit TElXTreeCellRowEnumerator(ui::GridRow* Row, TCondition Condition = {})
        : TIntIndexableEnumerator(Row, std::move(Condition)) {}

protected:
    int GetListCount() const override;
    TElXOrvoBaseElXTreeCell* GetListItem(int Index) const override;
};

// A header section of a grid-tree.
struct TElXHeaderSection {
    ui::GridTreeControl* Tree = nullptr;
    int Index = -1;
    // Tree is used untested; sections from the enumerator have one, because a null tree gives a
    // count of zero.
    QString Text() const { return Tree->ColumnCaption(Index); }
    bool Visible() const { return Tree->ColumnVisible(Index); }
};

class TElXHeaderSectionsEnumerator : public TIntIndexableEnumerator<TElXHeaderSection, ui::GridTreeControl*> {
public:
    explicit TElXHeaderSectionsEnumerator(ui::GridTreeControl* Tree, TCondition Condition = {})
        : TIntIndexableEnumerator(Tree, std::move(Condition)) {}

protected:
    int GetListCount() const override { return FList ? FList->ColumnCount() : 0; }
    TElXHeaderSection GetListItem(int Index) const override { return {FList, Index}; }
};
