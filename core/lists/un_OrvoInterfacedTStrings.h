#pragma once
// ID-string lists backed by controls: a string list, combo box or list box seen
// as an owning list of ID strings; the selectable list over a combo box or list
// box; a menu item whose sub-items form a tree of ID strings.
#include "core/domain/un_IDStrings.h"
#include "un_OrvoLists.h"
#include <QPointer>
#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QListWidget;
class QWidget;
namespace rtl { class TStringList; }

// Rows of text, each with an integer object slot: a string list's lines, or a
// combo box's or list box's items (the slot is the item data, OrvoIDRole).
// Index errors raise rtl::EListError "List index out of bounds (%d)".
class TStringsAdapter {
public:
    virtual ~TStringsAdapter() = default;
    virtual int Count() const = 0;
    virtual QString GetString(int Index) const = 0;
    virtual void SetString(int Index, const QString& Value) = 0;
    virtual std::intptr_t GetObject(int Index) const = 0;
    virtual void SetObject(int Index, std::intptr_t Value) = 0;
    virtual void Insert(int Index, const QString& S, std::intptr_t Obj) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual int GetCapacity() const { return Count(); }
    virtual void SetCapacity(int /*Value*/) {}
    void Add(const QString& S, std::intptr_t Obj) { Insert(Count(), S, Obj); }

protected:
    void CheckIndex(int Index, int Limit) const;
};
using TStringsAdapterPtr = std::shared_ptr<TStringsAdapter>;

// A combo box or list box: rows plus the selected row (ItemIndex, -1 for none).
class TListControlAdapter : public TStringsAdapter {
public:
    virtual int GetItemIndex() const = 0;
    virtual void SetItemIndex(int Value) = 0;
};
using TListControlAdapterPtr = std::shared_ptr<TListControlAdapter>;

// Adapters over the controls and string lists; none of them owns what it wraps.
TStringsAdapterPtr StringsOf(rtl::TStringList* S);
TListControlAdapterPtr StringsOf(QComboBox* Combo);
TListControlAdapterPtr StringsOf(QListWidget* ListBox);

// ---- a string list seen as an owning ID-string list

// One row: the text is the row's string, the ID the row's object slot; the ID
// -1 (no ID) is stored as -2.
class TOrvoInterfacedTStringsIDString : public TOrvoIDString {
public:
    TOrvoInterfacedTStringsIDString(TStringsAdapterPtr AStrings, int AIndex);
    int getId() const override;
    void setId(int Value) override;
    QString getDescription() const override;
    void setDescription(const QString& Value) override;

private:
    int FIndex;
    TStringsAdapterPtr FStrings;
};

class TOrvoInterfacedTStringsList : public TOrvoAbstractOwnedItemList {
public:
    // A missing S raises ENullPointerException "S: TStrings".
    explicit TOrvoInterfacedTStringsList(TStringsAdapterPtr S);

    // A row with empty text and no ID.
    IInterfacePtr Add() override;
    IInterfacePtr Item(int Index) const override;
    void Clear() override;
    int Count() const override;
    void Delete(int Index) override;
    int getCapacity() const override;
    void setCapacity(int Value) override;
    void Sort(const TIntfListSortCompare& Compare) override;   // keeps the order
    IIteratorPtr CreateIterator() override;                    // not available

private:
    TStringsAdapterPtr FList;
};

// ---- an ID-string list mirrored into a string list

// ID and text live in the entry; the text (and the ID, as the row's object) is
// also written to its row.
class TOrvoInterfacedTStringsIDStringEx : public TOrvoIDString {
public:
    TOrvoInterfacedTStringsIDStringEx(TStringsAdapterPtr AStrings, int AIndex);
    int getId() const override { return FID; }
    void setId(int Value) override;
    QString getDescription() const override { return FString; }
    void setDescription(const QString& Value) override;

    int GetIndex() const { return FIndex; }
    void SetIndex(int Value) { FIndex = Value; }

private:
    int FIndex;
    int FID = -1;
    QString FString;
    TStringsAdapterPtr FStrings;
};

class TOrvoInterfacedTStringsListEx : public TOrvoInterfacedIDStringList {
public:
    // A missing S raises ENullPointerException "S: TStrings".
    explicit TOrvoInterfacedTStringsListEx(TStringsAdapterPtr S);

    // A new entry at the end, with an empty row; the caller sets ID and text.
    IInterfacePtr Add() override;
    void Clear() override;
    // Removes the entry and its row; later entries move up a row.
    void Delete(int Index) override;

protected:
    // Keeps each entry's row number equal to its position.
    void Renumber();
    TStringsAdapterPtr FStrings;
};

// ---- a combo box or list box as an ID-string list with a selection

class ISelectableIdStrList : public virtual IOwnedItemList {
public:
    static inline const QUuid IID{QStringLiteral("{F5603E5A-1744-4F5E-88A8-9FB8E07E035F}")};
    virtual IIdentityDescriptionPtr GetSelectedItem() = 0;
    virtual int GetSelectedID() = 0;
    virtual QString GetSelectedDescription() = 0;
    virtual void SelectID(int ID, IIdentityDescriptionPtr& Item) = 0;
    virtual void SelectFirst() = 0;
    virtual IInterfacePtr Insert(int Index) = 0;
};
using ISelectableIdStrListPtr = std::shared_ptr<ISelectableIdStrList>;

class TSelectableIdStrList : public TOrvoInterfacedTStringsListEx, public virtual ISelectableIdStrList {
public:
    // A missing control raises ENullPointerException "AListControl: TCustomListControl";
    // a control that is neither a combo box nor a list box raises
    // EOrvoException "TSelectableIdStrList, invalid class in constructor".
    explicit TSelectableIdStrList(QWidget* AListControl);

    IIdentityDescriptionPtr GetSelectedItem() override;
    int GetSelectedID() override;
    QString GetSelectedDescription() override;
    // ID -1 clears the selection; an ID no entry carries raises
    // EItemNotFoundException "(id=%d)" and keeps the selection.
    void SelectID(int ID, IIdentityDescriptionPtr& Item) override;
    void SelectFirst() override;
    // An empty row and a new entry at Index.
    IInterfacePtr Insert(int Index) override;
    // Deletes the row and the entry; the selected row number stays as it was.
    void Delete(int Index) override;

    QWidget* ListControl() const { return FListControl; }

private:
    QPointer<QWidget> FListControl;
    TListControlAdapterPtr FControl;
};

// ---- a menu item's sub-items as a tree of ID strings

// A menu item is a QAction; its sub-items are the actions of its menu().
// The click handler receives the clicked action.
using TMenuItemClickEvent = std::function<void(QAction* Sender)>;

class TMenuItemIDStringList;

// ID = the item's data (Tag), text = its text (Caption), checked = its check mark.
class TMenuItemIDStringWithSubItems : public TInterfacedObject, public virtual IIDStringWithSubItems {
public:
    // Gives the menu item OnItemClick as its click handler.
    TMenuItemIDStringWithSubItems(QAction* AMenuItem, TMenuItemClickEvent OnItemClick);

    QAction* MenuItem() const { return FMenuItem; }

    int getId() const override;
    void setId(int Value) override;
    QString getDescription() const override;
    void setDescription(const QString& Value) override;
    void setIdDescription(int ID, const QString& Description) override;
    bool getChecked() const override;
    void setChecked(bool Value) override;

    IIDStringWithSubItemsPtr GetParent() const override;
    IOwnedItemListPtr GetSubItems() override;
    IIDStringWithSubItemsPtr AddSubItem() override;
    // Ancestors less one: an item of a popup menu has level 0.
    int GetLevel() const override;

    // The item this action is a sub-item of (the menu's own action), or null.
    static QAction* ParentItem(QAction* AMenuItem);
    // The click handler last given to the action.
    static TMenuItemClickEvent ClickHandler(QAction* AMenuItem);
    static void SetClickHandler(QAction* AMenuItem, TMenuItemClickEvent Handler);

private:
    QPointer<QAction> FMenuItem;
    IOwnedItemListPtr FSubIdStrings;
};

class TMenuItemIDStringList : public TOrvoAbstractOwnedItemList {
public:
    TMenuItemIDStringList(QAction* AMenuItem, TMenuItemClickEvent OnItemClick);

    // A new sub-item at the end, with the parent's click handler.
    IInterfacePtr Add() override;
    IInterfacePtr Item(int Index) const override;
    void Clear() override;              // removes and frees the sub-items
    int Count() const override;
    void Delete(int Index) override;    // removes from the menu; the parent still owns it
    int getCapacity() const override { return Count(); }
    void setCapacity(int /*Value*/) override {}
    void Sort(const TIntfListSortCompare& /*Compare*/) override {}
    IIteratorPtr CreateIterator() override;

private:
    QAction* SubItem(int Index) const;
    QPointer<QAction> FMenuItem;
};
