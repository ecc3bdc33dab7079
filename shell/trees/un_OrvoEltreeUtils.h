#pragma once
// Routines every tree frame and form uses (own colours, the tree as tab-separated
// text, column texts, moving items, three-state check propagation, finding
// children), and ID strings, lists and nullable dates that live directly on
// tree items: an ID string bound to an item keeps its ID in the item's tag and
// its text in the item's text; a list bound to an item keeps its entries as the
// item's children.
//
// Items own the objects bound to them through their data interface, always
// stored as an IInterfacePtr (ElTreeItemDataInterface reads it back).
#include "core/domain/un_IDStrings.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/ui/ui_TreeControl.h"
#include <QVariant>

namespace rtl { class TStringList; }

// ---- stateless routines

// The item stops taking the tree's colours: black text on white.
ui::TreeItem* ResetElTreeItemColors(ui::TreeItem* Item);
// Appends the tree as tab-separated lines (hidden items and sections left out).
void ElTreeToTabbedLines(ui::TreeControl* Tree, rtl::TStringList& Lines, bool IncludeHeaders, bool SelectedOnly,
                         bool Indent);
void CopyElTreeToClipboard(ui::TreeControl* Tree, bool IncludeHeaders, bool SelectedOnly, bool Indent);
// Pads with empty column texts until column text N exists, then sets it.
void SetElTreeItemColumnText(ui::TreeItem* Item, int N, const QVariant& Value);
QString GetElTreeItemColumnText(const ui::TreeItem* Item, int N);   // empty when missing
QString GetElTreeItemCellText(const ui::TreeItem* Item, int Column); // 0: the text; C: column text C-1
// Moves the item with its children under NewParent (nullptr: the top level of
// NewTree, which defaults to NewParent's tree, else the item's). Nothing when
// NewParent already is the parent; moving an item under itself or one of its
// descendants raises rtl::EInvalidOperation.
void MoveElTreeItem(ui::TreeItem* Item, ui::TreeItem* NewParent, ui::TreeControl* NewTree = nullptr);
void SetElTreeItemCheckStateRecursive(ui::TreeItem* Item, Qt::CheckState State);
// Recomputes the item's check state from its children, then each ancestor's.
void UpdateElTreeParentCheckStates(ui::TreeItem* Item);
// Clears the tree's selection when the item is selected or the tree's selection.
void DeselectElTreeItem(ui::TreeItem* Item);
// Column -1: the child's data; column >= 0: the object of that column text.
ui::TreeItem* FindElTreeChildByData(ui::TreeItem* Parent, int Column, qintptr Data);
ui::TreeItem* FindElTreeChildByTag(ui::TreeItem* Parent, int Tag);
// The invisible root (the parent of the top-level items).
QTreeWidgetItem* GetElTreeRootItem(ui::TreeControl* Tree);

// The object bound to an item (nullptr when none).
IInterfacePtr ElTreeItemDataInterface(const ui::TreeItem* Item);
void SetElTreeItemDataInterface(ui::TreeItem* Item, const IInterfacePtr& Intf);

// ---- interfaces

class IElTreeItemProp : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{A6293BC1-4BFA-44E2-9E1C-C84E8AA4C9AA}")};
    virtual ui::TreeItem* GetElTreeItem() const = 0;
    virtual void SetElTreeItem(ui::TreeItem* Item) = 0;
};
using IElTreeItemPropPtr = std::shared_ptr<IElTreeItemProp>;

class ICheckBoxVisible : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{60BA2A75-A0F9-4D10-BDAC-88BD31F6C14D}")};
    virtual bool GetCheckBoxVisible() const = 0;
    virtual void SetCheckBoxVisible(bool Value) = 0;
};

// ---- ID strings on tree items

class TElTreeItemIDString;
using TElTreeItemIDStringPtr = std::shared_ptr<TElTreeItemIDString>;
// Makes an ID string of some class bound to an item (the class reference).
using TElTreeItemIDStringClass = std::function<TElTreeItemIDStringPtr(ui::TreeItem* Item, int SubItemIndex)>;

class TElTreeItemIDString : public TOrvoIDString, public virtual IElTreeItemProp {
public:
    // Binds a new ID string of class T to the item: ID -1, the item's tag -1,
    // the item's data interface the new object. A nil item raises
    // EOrvoException "ElTreeItem MUST be supplied".
    template <class T = TElTreeItemIDString> static std::shared_ptr<T> Create(ui::TreeItem* ATreeItem, int SubItemIndex)
    {
        auto obj = std::make_shared<T>();
        obj->Bind(ATreeItem, SubItemIndex);
        return obj;
    }
    template <class T = TElTreeItemIDString> static TElTreeItemIDStringClass ClassOf()
    {
        return [](ui::TreeItem* Item, int SubItemIndex) -> TElTreeItemIDStringPtr { return Create<T>(Item, SubItemIndex); };
    }

    int getId() const override { return FID; }
    void setId(int Value) override;
    QString getDescription() const override;
    void setDescription(const QString& Value) override;
    ui::TreeItem* GetElTreeItem() const override;
    void SetElTreeItem(ui::TreeItem* Item) override;
    int GetSubItemIndex() const { return FSubItemIndex; }

protected:
    void Bind(ui::TreeItem* ATreeItem, int SubItemIndex);

    int FID = -1;
    int FSubItemIndex = 0;   // kept for descendants; this class always uses the item's text

private:
    ui::TreeItem* FElTreeItem = nullptr;
    std::weak_ptr<void> FItemAlive;
};

class TElTreeItemIDStringCheckable : public TElTreeItemIDString, public virtual IIdentityDescriptionCheckable {
public:
    bool getChecked() const override;
    void setChecked(bool Value) override;
};

// The sub-items of such an ID string are the item's column texts; AddSubItem
// adds a child item.
class TElTreeItemIDStringWithSubItems : public TElTreeItemIDString,
                                        public virtual ICheckBoxVisible,
                                        public virtual IIDStringWithSubItems {
public:
    bool GetCheckBoxVisible() const override;
    void SetCheckBoxVisible(bool Value) override;
    bool getChecked() const override;
    void setChecked(bool Value) override;
    IIDStringWithSubItemsPtr GetParent() const override;
    IOwnedItemListPtr GetSubItems() override;
    IIDStringWithSubItemsPtr AddSubItem() override;
    int GetLevel() const override;

private:
    TStringsAdapterPtr FElTreeItemSubItems;
};

// The column texts of an item as a string list (not owned).
class TElWideStringsToTStringsWrapper : public TStringsAdapter {
public:
    explicit TElWideStringsToTStringsWrapper(ui::TreeItem* Item) : FItem(Item) {}
    int Count() const override;
    QString GetString(int Index) const override;
    void SetString(int Index, const QString& Value) override;
    std::intptr_t GetObject(int Index) const override;
    void SetObject(int Index, std::intptr_t Value) override;
    void Insert(int Index, const QString& S, std::intptr_t Obj) override;
    void Delete(int Index) override;   // nothing for an index at or past the end
    void Clear() override;

private:
    ui::TreeItem* FItem;
};

// The children of an item (or the tree's top-level items) as a selectable
// ID-string list; the list holds no entries of its own.
class TElTreeItemIDStringList : public TOrvoAbstractOwnedItemList,
                                public virtual ISelectableIdStrList,
                                public virtual IInterfaceCopier {
public:
    TElTreeItemIDStringList(ui::TreeItem* ATreeItem, bool ForceButtons, int SubItemIndex,
                            TElTreeItemIDStringClass ElTreeItemIDStringClass = {});
    TElTreeItemIDStringList(ui::TreeControl* ATree, bool ForceButtons, int SubItemIndex,
                            TElTreeItemIDStringClass ElTreeItemIDStringClass = {});

    void Clear() override;
    int Count() const override;
    void Delete(int Index) override;
    IInterfacePtr Item(int Index) const override;
    IIteratorPtr CreateIterator() override;
    void Sort(const TIntfListSortCompare&) override {}
    int getCapacity() const override { return 1; }
    void setCapacity(int) override {}
    IInterfacePtr Add() override;

    IIdentityDescriptionPtr GetSelectedItem() override;
    int GetSelectedID() override;
    QString GetSelectedDescription() override;
    // Selects the first child with the ID, else clears the selection; Item is left alone.
    void SelectID(int ID, IIdentityDescriptionPtr& Item) override;
    void SelectFirst() override;
    IInterfacePtr Insert(int Index) override;

    virtual IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

    ui::TreeControl* Tree() const { return FTree; }
    ui::TreeItem* TreeItem() const { return FTreeItem; }   // nullptr: the top level

private:
    ui::TreeItem* ChildAt(int Index) const;   // EListError on a bad index
    IInterfacePtr Bind(ui::TreeItem* Child) const;
    void Select(ui::TreeItem* Child);

    IInterfaceCopierPtr FInterfaceCopier;
    TElTreeItemIDStringClass FElTreeItemIDStringClass;
    int FSubItemIndex;
    ui::TreeControl* FTree;
    ui::TreeItem* FTreeItem;
    bool FForceButtons;
};

// The data interfaces of an item's children (or of the top-level items).
class TElTreeItemInterfaceList {
public:
    explicit TElTreeItemInterfaceList(ui::TreeItem* AnElTreeItem);
    explicit TElTreeItemInterfaceList(ui::TreeControl* ATree);

    IInterfacePtr Get(int Index) const;
    int GetCapacity() const;
    void SetCapacity(int) {}
    int GetCount() const;
    void Put(int Index, const IInterfacePtr& Item);
    void SetCount(int N);                // adds empty children; never removes any
    void Clear();
    void Delete(int Index);
    void Exchange(int I, int J);         // swaps the data interfaces; the items stay
    IInterfacePtr First() const;
    IInterfacePtr Last() const;
    int IndexOf(const IInterfacePtr& Item) const;
    int Add(const IInterfacePtr& Item);
    void Insert(int Index, const IInterfacePtr& Item);
    int Remove(const IInterfacePtr& Item);
    void Lock() {}
    void Unlock() {}

    ui::TreeItem* ChildAt(int Index) const;   // EListError on a bad index
    ui::TreeItem* LastChild() const;

private:
    ui::TreeControl* FTree;
    ui::TreeItem* FElTreeItem;
};

// An owned list whose every entry is the data interface of one child item.
class TElTreeItemInterfacedList : public TOrvoVanillaOwnedItemList {
public:
    TElTreeItemInterfacedList(ui::TreeItem* AnElTreeItem, TInterfacedClass ItemClass);
    TElTreeItemInterfacedList(ui::TreeControl* ATree, TInterfacedClass ItemClass);

    void Clear() override { FInner.Clear(); }
    int Count() const override { return FInner.GetCount(); }
    void Delete(int Index) override { FInner.Delete(Index); }
    IInterfacePtr Item(int Index) const override { return FInner.Get(Index); }
    void Sort(const TIntfListSortCompare& Compare) override;
    int getCapacity() const override { return FInner.GetCapacity(); }
    void setCapacity(int) override {}
    // A new entry of the item class on a new child item; an entry with
    // IElTreeItemProp learns its item.
    IInterfacePtr Add() override;

private:
    TElTreeItemInterfaceList FInner;
};

// A nullable date shown on an item: sub-item index 0 is the item's text, N > 0
// column text N-1. Null shows nothing; midnight shows the date alone, whole
// minutes show no seconds.
class TElTreeItemNullDateTime : public TBaseNullDateTime {
public:
    TElTreeItemNullDateTime(ui::TreeItem* AElTreeItem, int ASubItemIndex);
    using TBaseNullDateTime::SetDateTime;
    void Assign(const INullDateTimePtr& Source) override;
    bool GetIsNull() const override { return FIsNull; }
    void SetIsNull(bool Value) override;
    rtl::TDateTime GetDateTime() const override { return FDateTime; }
    void SetDateTime(rtl::TDateTime Value) override;

private:
    void ShowText();
    ui::TreeItem* FElTreeItem;
    std::weak_ptr<void> FItemAlive;
    bool FIsNull = true;
    rtl::TDateTime FDateTime = 0.0;
    int FSubItemIndex;
};
