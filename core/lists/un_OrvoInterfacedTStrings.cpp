/*
 * Presents the rows of a string list, combo box or list box as lists of ID strings, and the
 * actions of a menu as a tree of them. Adapters wrap the control without owning it, and the
 * row-based lists reach it only through them. The plain list stores nothing itself: its items are
 * views that read and write a row by number. The mirrored list keeps entries of its own and
 * repeats ID and text into the rows, so entries and rows have to be added and deleted together and
 * then renumbered. The selectable list adds the control's current row, while the menu classes keep
 * ID, text, check mark and click handler on the QAction.
 */
#include "un_OrvoInterfacedTStrings.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Boundary.h"
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>

namespace {

// The ID -1 (no ID) travels as -2 in a plain string-list row.
constexpr std::intptr_t TStringsNoIdSlot = -2;

// Holds a plain pointer, so the string list has to outlive the adapter and whatever list or row
// view shares it. Index checks are left to the string list.
class TStringListStrings : public TStringsAdapter {
public:
    explicit TStringListStrings(rtl::TStringList* S) : FS(S) {}
    int Count() const override { return FS->Count(); }
    QString GetString(int Index) const override { return FS->Strings(Index); }
    void SetString(int Index, const QString& Value) override { FS->SetStrings(Index, Value); }
    std::intptr_t GetObject(int Index) const override { return FS->Objects(Index); }
    void SetObject(int Index, std::intptr_t Value) override { FS->SetObjects(Index, Value); }
    void Insert(int Index, const QString& S, std::intptr_t Obj) override { FS->InsertObject(Index, S, Obj); }
    void Delete(int Index) override { FS->Delete(Index); }
    void Clear() override { FS->Clear(); }
    int GetCapacity() const override { return FS->Capacity(); }
    void SetCapacity(int Value) override { FS->SetCapacity(Value); }

private:
    rtl::TStringList* FS;
};

// The QPointer turns null when the combo box is destroyed. Count() then gives 0, so reading,
// writing or deleting a row ends in CheckIndex with EListError before FC is used.
class TComboBoxStrings : public TListControlAdapter {
public:
    explicit TComboBoxStrings(QComboBox* C) : FC(C) {}
    int Count() const override { return FC ? FC->count() : 0; }
    QString GetString(int Index) const override { CheckIndex(Index, Count()); return FC->itemText(Index); }
    void SetString(int Index, const QString& Value) override { CheckIndex(Index, Count()); FC->setItemText(Index, Value); }
    std::intptr_t GetObject(int Index) const override
    {
        CheckIndex(Index, Count());
        // A row without item data gives an invalid QVariant, which converts to 0, not to -1.
        return std::intptr_t(FC->itemData(Index, OrvoIDRole).toLongLong());
    }
    void SetObject(int Index, std::intptr_t Value) override
    {
        CheckIndex(Index, Count());
        FC->setItemData(Index, int(Value), OrvoIDRole);
    }
    void Insert(int Index, const QString& S, std::intptr_t Obj) override
    {
        // The limit is one higher than for reading, so that Index equal to Count() appends: with 3
        // rows, 0 to 3 are accepted.
        CheckIndex(Index, Count() + 1);
        // insertItem files its user data under Qt::UserRole, so OrvoIDRole has to be that same
        // role for GetObject to find the ID.
        FC->insertItem(Index, S, QVariant(int(Obj)));
    }
    void Delete(int Index) override { CheckIndex(Index, Count()); FC->removeItem(Index); }
    void Clear() override { if (FC) FC->clear(); }
    int GetItemIndex() const override { return FC ? FC->currentIndex() : -1; }
    void SetItemIndex(int Value) override
    {
        // A row number out of range clears the selection instead of raising: with 3 rows, 3
        // becomes -1. TSelectableIdStrList::Delete relies on this when the last row goes.
        if (FC) FC->setCurrentIndex(Value >= 0 && Value < FC->count() ? Value : -1);
    }

private:
    QPointer<QComboBox> FC;
};

class TListWidgetStrings : public TListControlAdapter {
public:
    explicit TListWidgetStrings(QListWidget* L) : FL(L) {}
    int Count() const override { return FL ? FL->count() : 0; }
    QString GetString(int Index) const override { CheckIndex(Index, Count()); return FL->item(Index)->text(); }
    void SetString(int Index, const QString& Value) override { CheckIndex(Index, Count()); FL->item(Index)->setText(Value); }
    std::intptr_t GetObject(int Index) const override
    {
        CheckIndex(Index, Count());
        return std::intptr_t(FL->item(Index)->data(OrvoIDRole).toLongLong());
    }
    void SetObject(int Index, std::intptr_t Value) override
    {
        CheckIndex(Index, Count());
        FL->item(Index)->setData(OrvoIDRole, int(Value));
    }
    void Insert(int Index, const QString& S, std::intptr_t Obj) override
    {
        CheckIndex(Index, Count() + 1);
        // The item is made without a parent; insertItem hands it to the list widget, which frees
        // it from then on.
        auto* item = new QListWidgetItem(S);
        item->setData(OrvoIDRole, int(Obj));
        FL->insertItem(Index, item);
    }
    // takeItem gives ownership back to the caller, so without the delete the item would leak.
    void Delete(int Index) override { CheckIndex(Index, Count()); delete FL->takeItem(Index); }
    void Clear() override { if (FL) FL->clear(); }
    int GetItemIndex() const override { return FL ? FL->currentRow() : -1; }
    void SetItemIndex(int Value) override
    {
        if (FL) FL->setCurrentRow(Value >= 0 && Value < FL->count() ? Value : -1);
    }

private:
    QPointer<QListWidget> FL;
};

// Holds an action's click handler; replacing the handler replaces the relay's function.
class TMenuItemClickRelay : public QObject {
public:
    // Being a child of the action, the relay dies with it, so the captured Action pointer is valid
    // for as long as the connection exists.
    explicit TMenuItemClickRelay(QAction* Action) : QObject(Action)
    {
        setObjectName(QStringLiteral("OrvoMenuItemClickRelay"));
        ui::Connect(Action, &QAction::triggered, this, [this, Action] {
            // Handler is looked up at click time, so a new one takes effect without reconnecting.
            // The test is needed because calling an empty std::function throws.
            if (Handler) Handler(Action);
        });
    }
    TMenuItemClickEvent Handler;
};

// Keeps an action to a single relay, so that a click runs one handler once. The relay class has no
// Q_OBJECT, so findChild tells it from other children by its object name alone; no other child may
// use that name. Gives null when there is no relay and Create is false.
TMenuItemClickRelay* menuItemRelay(QAction* Action, bool Create)
{
    auto* relay = Action->findChild<TMenuItemClickRelay*>(QStringLiteral("OrvoMenuItemClickRelay"),
                                                           Qt::FindDirectChildrenOnly);
    if (!relay && Create) relay = new TMenuItemClickRelay(Action);
    return relay;
}

// Set on submenus made by menuItemSubMenu and read back by ParentItem to climb from a submenu to
// the action that opens it.
const char* const menuItemOwnerProperty = "orvoOwnerMenuItem";

// The menu an action is an entry of.
QMenu* menuItemContainer(QAction* Action)
{
    // An action can also sit in toolbars or other widgets, so those are skipped and the first menu
    // found counts as the container.
    for (QObject* owner : Action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) return menu;
    return nullptr;
}

// The menu holding an action's sub-items, made on first need; it remembers
// its action, which is not the menu's own menuAction().
QMenu* menuItemSubMenu(QAction* Action, bool Create)
{
    QMenu* menu = Action->menu();
    if (!menu && Create) {
        QMenu* owner = menuItemContainer(Action);
        // QAction::setMenu does not take ownership, so the submenu needs another owner: the
        // containing menu as parent or, when the action is in no menu, the action's destroyed
        // signal below.
        menu = new QMenu(owner);
        menu->setProperty(menuItemOwnerProperty, QVariant::fromValue<QObject*>(Action));
        if (!owner) ui::Connect(Action, &QObject::destroyed, menu, &QObject::deleteLater);
        Action->setMenu(menu);
    }
    return menu;
}

} // namespace

// ---- adapters

void TStringsAdapter::CheckIndex(int Index, int Limit) const
{
    // Limit is exclusive: row access passes Count(), insertion Count() + 1.
    if (Index < 0 || Index >= Limit)
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

TStringsAdapterPtr StringsOf(rtl::TStringList* S)
{
    // A null control gives a null adapter, which the list constructors report as
    // ENullPointerException.
    return S ? std::make_shared<TStringListStrings>(S) : nullptr;
}

TListControlAdapterPtr StringsOf(QComboBox* Combo)
{
    return Combo ? std::make_shared<TComboBoxStrings>(Combo) : nullptr;
}

TListControlAdapterPtr StringsOf(QListWidget* ListBox)
{
    return ListBox ? std::make_shared<TListWidgetStrings>(ListBox) : nullptr;
}

// ---- TOrvoInterfacedTStringsIDString

TOrvoInterfacedTStringsIDString::TOrvoInterfacedTStringsIDString(TStringsAdapterPtr AStrings, int AIndex)
    : FIndex(AIndex), FStrings(std::move(AStrings))
{
    // Tests the member, because AStrings is empty once it has been moved from.
    if (!FStrings) throw ENullPointerException(QStringLiteral("AStrings: TStrings"));
}

int TOrvoInterfacedTStringsIDString::getId() const
{
    const std::intptr_t slot = FStrings->GetObject(FIndex);
    // Undoes the mapping of setId: slot -2 reads as -1, slot 7 as 7. The value -2 is therefore
    // taken and cannot serve as a real ID.
    return slot == TStringsNoIdSlot ? -1 : int(slot);
}

void TOrvoInterfacedTStringsIDString::setId(int Value)
{
    FStrings->SetObject(FIndex, Value == -1 ? TStringsNoIdSlot : Value);
}

QString TOrvoInterfacedTStringsIDString::getDescription() const
{
    return FStrings->GetString(FIndex);
}

void TOrvoInterfacedTStringsIDString::setDescription(const QString& Value)
{
    FStrings->SetString(FIndex, Value);
}

// ---- TOrvoInterfacedTStringsList

TOrvoInterfacedTStringsList::TOrvoInterfacedTStringsList(TStringsAdapterPtr S) : FList(std::move(S))
{
    if (!FList) throw ENullPointerException(QStringLiteral("S: TStrings"));
}

IInterfacePtr TOrvoInterfacedTStringsList::Add()
{
    FList->Add(QString(), TStringsNoIdSlot);
    return Item(FList->Count() - 1);
}

IInterfacePtr TOrvoInterfacedTStringsList::Item(int Index) const
{
    // The view keeps only the row number and is not told of later changes. If row 1 is deleted, a
    // view of row 3 shows what used to be row 4, so fetch items again after inserting or deleting.
    // Index is not checked here; a bad one shows up when the view is used.
    return std::make_shared<TOrvoInterfacedTStringsIDString>(FList, Index);
}

void TOrvoInterfacedTStringsList::Clear() { FList->Clear(); }
int TOrvoInterfacedTStringsList::Count() const { return FList->Count(); }
void TOrvoInterfacedTStringsList::Delete(int Index) { FList->Delete(Index); }
int TOrvoInterfacedTStringsList::getCapacity() const { return FList->GetCapacity(); }
void TOrvoInterfacedTStringsList::setCapacity(int Value) { FList->SetCapacity(Value); }
void TOrvoInterfacedTStringsList::Sort(const TIntfListSortCompare& /*Compare*/) {}

IIteratorPtr TOrvoInterfacedTStringsList::CreateIterator()
{
    throw EOrvoException(QStringLiteral("Implement me!"));
}

// ---- TOrvoInterfacedTStringsIDStringEx

TOrvoInterfacedTStringsIDStringEx::TOrvoInterfacedTStringsIDStringEx(TStringsAdapterPtr AStrings, int AIndex)
    : FIndex(AIndex), FStrings(std::move(AStrings))
{
    if (!FStrings) throw ENullPointerException(QStringLiteral("AStrings: TStrings"));
}

// The entry's own FID is what getId returns; the row only gets a copy. So -1 is written as it is,
// without the -2 mapping of the plain list, and an entry with no matching row still keeps its ID.
void TOrvoInterfacedTStringsIDStringEx::setId(int Value)
{
    FID = Value;
    // The row carries the ID too, as every list control of the system does.
    if (FIndex >= 0 && FIndex < FStrings->Count()) FStrings->SetObject(FIndex, Value);
}

void TOrvoInterfacedTStringsIDStringEx::setDescription(const QString& Value)
{
    FString = Value;
    FStrings->SetString(FIndex, Value);
}

// ---- TOrvoInterfacedTStringsListEx

TOrvoInterfacedTStringsListEx::TOrvoInterfacedTStringsListEx(TStringsAdapterPtr S) : FStrings(std::move(S))
{
    // No entries are made for rows that S already holds, so S should start out empty; otherwise
    // entry positions and row numbers differ from the first Add on.
    if (!FStrings) throw ENullPointerException(QStringLiteral("S: TStrings"));
}

IInterfacePtr TOrvoInterfacedTStringsListEx::Add()
{
    // Count() is read before the entry is appended, so it equals the new position: with 4 entries
    // the new one gets index 4, the number of the row added below.
    auto item = std::make_shared<TOrvoInterfacedTStringsIDStringEx>(FStrings, Count());
    AppendItem(item);
    FStrings->Add(QString(), -1);
    return item;
}

void TOrvoInterfacedTStringsListEx::Clear()
{
    TOrvoInterfacedIDStringList::Clear();
    FStrings->Clear();
}

void TOrvoInterfacedTStringsListEx::Delete(int Index)
{
    // The entry goes first, so an exception from the base class leaves the row in place.
    TOrvoInterfacedIDStringList::Delete(Index);
    if (Index < FStrings->Count()) FStrings->Delete(Index);
    // Entries behind the deleted one still carry their old row numbers. After deleting 1 of 0 to
    // 3, the entries numbered 2 and 3 become 1 and 2; without this their setters would write one
    // row too low.
    Renumber();
}

// Walks the whole list, skipping items of another class. A removed entry that a caller still holds
// is not reached and keeps its old number, so it should be dropped.
void TOrvoInterfacedTStringsListEx::Renumber()
{
    for (int i = 0; i < int(FList.size()); ++i)
        if (auto* entry = dynamic_cast<TOrvoInterfacedTStringsIDStringEx*>(FList[std::size_t(i)].get()))
            entry->SetIndex(i);
}

// ---- TSelectableIdStrList

namespace {
// Runs while the base class is being initialised, so an unsuitable control raises before any part
// of the list exists.
TListControlAdapterPtr selectableListAdapter(QWidget* AListControl)
{
    if (!AListControl) throw ENullPointerException(QStringLiteral("AListControl: TCustomListControl"));
    if (auto* combo = qobject_cast<QComboBox*>(AListControl)) return StringsOf(combo);
    if (auto* listBox = qobject_cast<QListWidget*>(AListControl)) return StringsOf(listBox);
    throw EOrvoException(QStringLiteral("TSelectableIdStrList, invalid class in constructor"));
}
} // namespace

TSelectableIdStrList::TSelectableIdStrList(QWidget* AListControl)
    : TOrvoInterfacedTStringsListEx(selectableListAdapter(AListControl)), FListControl(AListControl)
{
    // The static cast holds because selectableListAdapter returns nothing but list control
    // adapters. FControl and FStrings are the same object, seen with and without the selection.
    FControl = std::static_pointer_cast<TListControlAdapter>(FStrings);
}

IIdentityDescriptionPtr TSelectableIdStrList::GetSelectedItem()
{
    const int index = FControl->GetItemIndex();
    // Covers no selection as well as a selected row that has no entry.
    if (index < 0 || index >= Count()) return nullptr;
    return std::dynamic_pointer_cast<IIdentityDescription>(Item(index));
}

int TSelectableIdStrList::GetSelectedID()
{
    auto item = GetSelectedItem();
    // The result -1 can mean no selection or a selected entry without an ID; GetSelectedItem tells
    // them apart.
    return item ? item->getId() : -1;
}

QString TSelectableIdStrList::GetSelectedDescription()
{
    auto item = GetSelectedItem();
    return item ? item->getDescription() : QString();
}

void TSelectableIdStrList::SelectID(int ID, IIdentityDescriptionPtr& Item)
{
    // Cleared up front, so the caller holds null when the ID is -1 or the search raises.
    Item = nullptr;
    // New entries carry -1 too, but asking for -1 never picks one of them.
    if (ID == -1) {
        FControl->SetItemIndex(-1);
        return;
    }
    for (int i = 0; i < Count(); ++i) {
        // The parameter Item hides the method of that name, hence this->. With duplicate IDs the
        // first entry wins.
        auto entry = std::dynamic_pointer_cast<IIdentityDescription>(this->Item(i));
        if (entry && entry->getId() == ID) {
            Item = entry;
            FControl->SetItemIndex(i);
            return;
        }
    }
    throw EItemNotFoundException(QStringLiteral("(id=%1)").arg(ID));
}

void TSelectableIdStrList::SelectFirst()
{
    FControl->SetItemIndex(FControl->Count() > 0 ? 0 : -1);
}

IInterfacePtr TSelectableIdStrList::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // The row is inserted before the entry, so a failure here leaves the entries unchanged. Its ID
    // of -1 matches the default of a new entry.
    FControl->Insert(Index, QString(), -1);
    auto item = std::make_shared<TOrvoInterfacedTStringsIDStringEx>(FStrings, Index);
    FList.insert(FList.begin() + Index, item);
    // Entries behind Index moved down one row: inserting at 1 among three turns the old 1 and 2
    // into 2 and 3.
    Renumber();
    return item;
}

void TSelectableIdStrList::Delete(int Index)
{
    // The control may move its current row when a row goes, so the number is saved and put back by
    // the destructor, also when the deletion throws. With row 2 of 4 selected, deleting row 0
    // leaves number 2 selected, formerly row 3. With row 3 selected, deleting it leaves 3 rows, so
    // 3 is out of range and the selection is cleared.
    const int saved = FControl->GetItemIndex();
    struct TRestore {
        TListControlAdapter& Control;
        int Index;
        ~TRestore() { Control.SetItemIndex(Index); }
    } restore{*FControl, saved};
    TOrvoInterfacedTStringsListEx::Delete(Index);
}

// ---- TMenuItemIDStringWithSubItems

TMenuItemIDStringWithSubItems::TMenuItemIDStringWithSubItems(QAction* AMenuItem, TMenuItemClickEvent OnItemClick)
    : FMenuItem(AMenuItem)
{
    if (!AMenuItem) throw ENullPointerException(QStringLiteral("AMenuItem: TMenuItem"));
    // Wrapping an action replaces its click handler, so code that wraps an existing action has to
    // pass the handler it should have from then on. This copy must come before the move in the
    // next statement.
    SetClickHandler(AMenuItem, OnItemClick);
    FSubIdStrings = std::make_shared<TMenuItemIDStringList>(AMenuItem, std::move(OnItemClick));
}

QAction* TMenuItemIDStringWithSubItems::ParentItem(QAction* AMenuItem)
{
    QMenu* menu = menuItemContainer(AMenuItem);
    if (!menu) return nullptr;
    // Submenus made here name their action in the property. For other menus it is unset, the cast
    // gives null and the menu's own action stands in.
    if (auto* owner = qobject_cast<QAction*>(menu->property(menuItemOwnerProperty).value<QObject*>()))
        return owner;
    return menu->menuAction();
}

TMenuItemClickEvent TMenuItemIDStringWithSubItems::ClickHandler(QAction* AMenuItem)
{
    auto* relay = menuItemRelay(AMenuItem, false);
    return relay ? relay->Handler : TMenuItemClickEvent();
}

void TMenuItemIDStringWithSubItems::SetClickHandler(QAction* AMenuItem, TMenuItemClickEvent Handler)
{
    menuItemRelay(AMenuItem, true)->Handler = std::move(Handler);
}

// Data that was never set converts to 0, so a new sub-item has ID 0 until setId is called.
int TMenuItemIDStringWithSubItems::getId() const { return FMenuItem->data().toInt(); }
void TMenuItemIDStringWithSubItems::setId(int Value) { FMenuItem->setData(Value); }
QString TMenuItemIDStringWithSubItems::getDescription() const { return FMenuItem->text(); }
void TMenuItemIDStringWithSubItems::setDescription(const QString& Value) { FMenuItem->setText(Value); }

void TMenuItemIDStringWithSubItems::setIdDescription(int ID, const QString& Description)
{
    setId(ID);
    setDescription(Description);
}

bool TMenuItemIDStringWithSubItems::getChecked() const { return FMenuItem->isChecked(); }

void TMenuItemIDStringWithSubItems::setChecked(bool Value)
{
    // Qt reports a check mark only on a checkable action. Clearing the mark leaves the action
    // checkable.
    if (Value) FMenuItem->setCheckable(true);
    FMenuItem->setChecked(Value);
}

IIDStringWithSubItemsPtr TMenuItemIDStringWithSubItems::GetParent() const
{
    QAction* parent = ParentItem(FMenuItem);
    if (!parent) return nullptr;
    // Each call makes a new wrapper, so compare parents by MenuItem(), not by pointer. Wrapping
    // also gives the parent action this item's handler.
    return std::make_shared<TMenuItemIDStringWithSubItems>(parent, ClickHandler(FMenuItem));
}

IOwnedItemListPtr TMenuItemIDStringWithSubItems::GetSubItems() { return FSubIdStrings; }

IIDStringWithSubItemsPtr TMenuItemIDStringWithSubItems::AddSubItem()
{
    return IntfCast<IIDStringWithSubItems>(FSubIdStrings->Add());
}

int TMenuItemIDStringWithSubItems::GetLevel() const
{
    int ancestors = 0;
    // An entry of a popup menu has one ancestor, the menu's own action, giving 1 - 1 = 0; a
    // sub-item of that entry has two, giving 1. An action in no menu gives -1.
    for (QAction* a = ParentItem(FMenuItem); a; a = ParentItem(a)) ++ancestors;
    return ancestors - 1;
}

// ---- TMenuItemIDStringList

TMenuItemIDStringList::TMenuItemIDStringList(QAction* AMenuItem, TMenuItemClickEvent OnItemClick)
    : FMenuItem(AMenuItem)
{
    if (!AMenuItem) throw ENullPointerException(QStringLiteral("AMenuItem: TMenuItem"));
    TMenuItemIDStringWithSubItems::SetClickHandler(AMenuItem, std::move(OnItemClick));
}

QAction* TMenuItemIDStringList::SubItem(int Index) const
{
    QMenu* menu = menuItemSubMenu(FMenuItem, false);
    // Without a submenu the count is 0 and every index is refused, so menu is not null at the
    // return.
    const int count = menu ? int(menu->actions().size()) : 0;
    if (Index < 0 || Index >= count)
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return menu->actions().at(Index);
}

IInterfacePtr TMenuItemIDStringList::Add()
{
    QMenu* menu = menuItemSubMenu(FMenuItem, true);
    // addAction does not take ownership; the parent given here makes the submenu free the action.
    auto* action = new QAction(menu);
    menu->addAction(action);
    return std::make_shared<TMenuItemIDStringWithSubItems>(action, TMenuItemIDStringWithSubItems::ClickHandler(FMenuItem));
}

IInterfacePtr TMenuItemIDStringList::Item(int Index) const
{
    // Fetching an item sets its handler to the parent's current one, so a handler set on a
    // sub-item alone lasts only until the next fetch, iteration included.
    return std::make_shared<TMenuItemIDStringWithSubItems>(SubItem(Index),
                                                           TMenuItemIDStringWithSubItems::ClickHandler(FMenuItem));
}

void TMenuItemIDStringList::Clear()
{
    QMenu* menu = menuItemSubMenu(FMenuItem, false);
    if (!menu) return;
    // Walks a copy, since removeAction shortens the menu's own list.
    const QList<QAction*> actions = menu->actions();
    for (QAction* a : actions) {
        menu->removeAction(a);
        delete a;
    }
}

int TMenuItemIDStringList::Count() const
{
    QMenu* menu = menuItemSubMenu(FMenuItem, false);
    return menu ? int(menu->actions().size()) : 0;
}

void TMenuItemIDStringList::Delete(int Index)
{
    QAction* action = SubItem(Index);
    // The action is not deleted, so wrappers of it stay usable. SubItem has already raised if
    // there is no submenu.
    menuItemSubMenu(FMenuItem, false)->removeAction(action);
}

IIteratorPtr TMenuItemIDStringList::CreateIterator()
{
    auto self = std::dynamic_pointer_cast<IOwnedItemList>(shared_from_this());
    auto it = std::make_shared<TOrvoVanillaIteratorX>(self);
    // Hands the iterator out on the first sub-item; on an empty list it is done at once.
    it->First();
    return it;
}
