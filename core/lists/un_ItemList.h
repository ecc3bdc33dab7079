#pragma once
// Light list entries (ID, description, selected/changed/disabled flags) in an
// owning list of one item class, shown on and read back from list views,
// string lists and tree nodes. Reading a control back marks every entry whose
// check mark changed.
//
// List views are QTreeWidgets: a row's caption is column 0, its ID the data of
// column 0 (OrvoIDRole), its check box the check state of column 0, and
// sub-item i is column i + 1.
//
// Subclasses overriding one Assign/AssignTo overload should bring the others
// in with "using TOrvoItem::Assign;" (likewise for TOrvoItemList).
#include <QString>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
namespace rtl { class TStringList; }
namespace ui { class GridRow; class GridTreeControl; class TreeControl; class TreeItem; }
class TOrvoItem;

// Class reference of an item class: its identity, name and plain constructor.
class TOrvoItemClass {
public:
    using TFactory = std::unique_ptr<TOrvoItem> (*)();
    TOrvoItemClass(); // TOrvoItem itself
    TOrvoItemClass(const std::type_info& Type, TFactory Factory) : FType(&Type), FFactory(Factory) {}
    template <class T> static TOrvoItemClass Of()
    {
        return TOrvoItemClass(typeid(T), []() -> std::unique_ptr<TOrvoItem> { return std::make_unique<T>(); });
    }

    std::unique_ptr<TOrvoItem> Create() const { return FFactory(); }
    QString ClassName() const;
    bool operator==(const TOrvoItemClass& Other) const { return *FType == *Other.FType; }
    bool operator!=(const TOrvoItemClass& Other) const { return !(*this == Other); }

private:
    const std::type_info* FType;
    TFactory FFactory;
};

class TOrvoItem {
public:
    TOrvoItem() = default;
    virtual ~TOrvoItem();

    int GetID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    QString GetDescription() const { return FDesc; }
    void SetDescription(const QString& Value) { FDesc = Value; }
    bool GetSelected() const { return FSelected; }
    // Subclasses react to selection here.
    virtual void SetSelected(bool Value) { FSelected = Value; }
    bool GetHasChanged() const { return FHasChanged; }
    void SetHasChanged(bool Value) { FHasChanged = Value; }
    bool GetIsDisabled() const { return FIsDisabled; }
    void SetIsDisabled(bool Value) { FIsDisabled = Value; }

    // Copies description and ID; HasChanged records whether the selection changes.
    virtual void Assign(const TOrvoItem& Source);
    // Reads a list-view row (through the list-view map).
    virtual void Assign(QTreeWidgetItem& Row);
    // Shows the entry on a list-view row (through the list-view map).
    virtual void AssignTo(QTreeWidgetItem& Row) const;
    // Tree items (through the tree map: text, data, check box).
    virtual void Assign(ui::TreeItem& Item);
    virtual void AssignTo(ui::TreeItem& Item) const;
    // Grid-tree rows: the first cell's text, the tag as ID, the row's check box.
    virtual void Assign(ui::GridRow& Row);
    virtual void AssignTo(ui::GridRow& Row) const;

    virtual QString ClassName() const;

private:
    QString FDesc;
    int FID = 0;
    bool FSelected = false;
    bool FHasChanged = false;
    bool FIsDisabled = false;
};

class TOrvoItemList;

// For-in enumerator over an item list, optionally filtered by a condition.
template <class T> class TOrvoItemListEnumeratorT {
public:
    using TCondition = std::function<bool(T*)>;
    explicit TOrvoItemListEnumeratorT(const TOrvoItemList& List, TCondition Condition = {})
        : FList(&List), FCondition(std::move(Condition)) {}
    T* GetCurrent() const;
    bool MoveNext();

    class iterator {
    public:
        explicit iterator(TOrvoItemListEnumeratorT* e) : FEnum(e) { ++*this; }
        iterator() = default;
        T* operator*() const { return FEnum->GetCurrent(); }
        iterator& operator++() { if (FEnum && !FEnum->MoveNext()) FEnum = nullptr; return *this; }
        bool operator!=(const iterator& o) const { return FEnum != o.FEnum; }
    private:
        TOrvoItemListEnumeratorT* FEnum = nullptr;
    };
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

private:
    const TOrvoItemList* FList;
    TCondition FCondition;
    int FIndex = -1;
};
using TOrvoItemListEnumerator = TOrvoItemListEnumeratorT<TOrvoItem>;

class TOrvoItemList {
public:
    TOrvoItemList(); // entries of TOrvoItem
    explicit TOrvoItemList(const TOrvoItemClass& AClassType);
    virtual ~TOrvoItemList();
    TOrvoItemList(const TOrvoItemList&) = delete;
    TOrvoItemList& operator=(const TOrvoItemList&) = delete;

    template <class T> using TEnumerator = TOrvoItemListEnumeratorT<T>;

    int Count() const { return int(FList.size()); }
    const TOrvoItemClass& ItemType() const { return FClassType; }

    // A new entry of ItemType, appended (or inserted at Index) and returned.
    TOrvoItem* Add();
    virtual TOrvoItem* Insert(int Index);
    // Appends a copy of every entry of List (same item class required).
    void Add(const TOrvoItemList& List);
    void Delete(int Index);  // EOrvoListError on a bad index
    virtual void Clear();
    TOrvoItem* GetItem(int Index) const; // EListError "List index out of bounds: %d"
    int IndexOf(int ID) const;
    QString GetIDsAsString(bool SelectedOnly) const;
    bool AnyItemHasChanged() const;
    TOrvoItemListEnumerator GetEnumerator() const { return TOrvoItemListEnumerator(*this); }

    // Makes the list equal in length and content to Source, reusing entries.
    virtual void Assign(const TOrvoItemList& Source);
    virtual void Assign(QTreeWidget& ListView);
    // Replaces the contents of the destination with the entries.
    virtual void AssignTo(QTreeWidget& ListView) const;
    virtual void AssignTo(rtl::TStringList& Strings) const;
    virtual void AssignTo(QTreeWidgetItem& Node) const; // the node's children
    // Trees and grid-trees: their items over all levels in tree order.
    virtual void Assign(ui::TreeControl& Tree);
    virtual void Assign(ui::GridTreeControl& Tree);
    virtual void AssignTo(ui::TreeControl& Tree) const;      // top-level items with check boxes
    virtual void AssignTo(ui::GridTreeControl& Tree) const;  // top-level rows
    virtual void AssignTo(ui::TreeItem& Node) const;         // the item's children

    virtual QString ClassName() const;

private:
    using TEntries = std::vector<std::unique_ptr<TOrvoItem>>;

public:
    // Range-for over the entries, in index order.
    class const_iterator {
    public:
        explicit const_iterator(TEntries::const_iterator It) : FIt(It) {}
        TOrvoItem* operator*() const { return FIt->get(); }
        const_iterator& operator++() { ++FIt; return *this; }
        bool operator!=(const const_iterator& o) const { return FIt != o.FIt; }
    private:
        TEntries::const_iterator FIt;
    };
    const_iterator begin() const { return const_iterator(FList.begin()); }
    const_iterator end() const { return const_iterator(FList.end()); }

private:
    TOrvoItemClass FClassType;
    TEntries FList;
};

template <class T> T* TOrvoItemListEnumeratorT<T>::GetCurrent() const
{
    return static_cast<T*>(FList->GetItem(FIndex));
}

template <class T> bool TOrvoItemListEnumeratorT<T>::MoveNext()
{
    while (FIndex < FList->Count() - 1) {
        ++FIndex;
        if (!FCondition || FCondition(GetCurrent()))
            return true;
    }
    FIndex = FList->Count();
    return false;
}

// Translates between an entry and a list-view row; subclasses register named
// sub-item columns in ResetSubItemIndexes (lines "name=index").
class TOrvoItemListViewMap {
public:
    virtual ~TOrvoItemListViewMap();
    static TOrvoItemListViewMap& GetInstance();

    virtual void ResetSubItemIndexes();
    virtual void InitListItem(QTreeWidgetItem& Row);
    virtual void EnsureSubItems(QTreeWidgetItem& Row);
    virtual int GetID(QTreeWidgetItem& Row);
    virtual void SetID(QTreeWidgetItem& Row, int Value);
    virtual QString GetDescription(QTreeWidgetItem& Row);
    virtual void SetDescription(QTreeWidgetItem& Row, const QString& Value);

    QTreeWidgetItem* Add(QTreeWidget& ListView);
    bool GetSelected(QTreeWidgetItem& Row);
    void SetSelected(QTreeWidgetItem& Row, bool Value);
    int GetSubItemIndex(const QString& Name);
    rtl::TStringList& GetSubItemIndexes();

protected:
    TOrvoItemListViewMap();
    // The process-wide instance of a map class, made on first use.
    template <class M> static M& InstanceOf()
    {
        static std::unique_ptr<M> instance = [] {
            std::unique_ptr<M> m(new M);
            m->ResetSubItemIndexes();
            return m;
        }();
        return *instance;
    }

private:
    std::unique_ptr<rtl::TStringList> FSubItemIndexes;
};

// Translates between an entry and a tree item: ID = the item's data, the
// description = its text, selected = its check box; subclasses register named
// column texts in ResetSubItemIndexes (lines "name=index").
class TOrvoItemElTreeMap {
public:
    virtual ~TOrvoItemElTreeMap();
    static TOrvoItemElTreeMap& GetInstance();

    virtual void ResetSubItemIndexes();
    virtual void InitListItem(ui::TreeItem& Item);
    virtual void EnsureSubItems(ui::TreeItem& Item);
    virtual int GetID(ui::TreeItem& Item);
    virtual void SetID(ui::TreeItem& Item, int Value);
    virtual QString GetDescription(ui::TreeItem& Item);
    virtual void SetDescription(ui::TreeItem& Item, const QString& Value);

    // A new top-level item with a plain check box, enabled and shown.
    ui::TreeItem* Add(ui::TreeControl& Tree);
    bool GetSelected(ui::TreeItem& Item);
    void SetSelected(ui::TreeItem& Item, bool Value);
    rtl::TStringList& GetSubItemIndexes();

protected:
    TOrvoItemElTreeMap();
    template <class M> static M& InstanceOf()
    {
        static std::unique_ptr<M> instance = [] {
            std::unique_ptr<M> m(new M);
            m->ResetSubItemIndexes();
            return m;
        }();
        return *instance;
    }

private:
    std::unique_ptr<rtl::TStringList> FSubItemIndexes;
};
