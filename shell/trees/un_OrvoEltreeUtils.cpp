/*
 * Puts domain objects onto tree items and offers the stateless tree routines used around them. An
 * ID string, list or nullable date writes straight to the item's tag, text, column texts or
 * children, so the tree itself is the storage. An item holds its bound object through the data
 * interface, while the object refers back with a bare pointer guarded by a life token, which
 * avoids an ownership cycle. Lists look up children by index on each call, and a null parent item
 * stands for the top level of the tree. Objects that bind themselves must already be held by a
 * shared_ptr when binding starts.
 */
#include "un_OrvoEltreeUtils.h"
#include "un_TreeFrameCommon.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_ItemViews.h"

namespace {

// Pairs BeginUpdate with EndUpdate through its lifetime, so the list leaves update mode even when
// building a line throws.
class TElTreeLinesUpdate {
public:
    explicit TElTreeLinesUpdate(rtl::TStringList& L) : FL(L) { FL.BeginUpdate(); }
    ~TElTreeLinesUpdate() { FL.EndUpdate(); }
private:
    rtl::TStringList& FL;
};

// Walks from the candidate up through its parents, which costs the depth of the candidate rather
// than the size of the branch. An item counts as its own descendant here, and a null candidate
// gives false, so a move to the top level passes.
bool IsSameOrDescendant(const ui::TreeItem* Candidate, const ui::TreeItem* Item)
{
    for (; Candidate; Candidate = Candidate->Parent())
        if (Candidate == Item)
            return true;
    return false;
}

// Being noreturn, it lets the ChildAt methods carry on with a child known to be non-null after the
// check.
[[noreturn]] void RaiseElTreeIndexError(int Index)
{
    throw rtl::EListError(rtl::Format(QStringLiteral("List index out of bounds (%d)"), {Index}));
}

} // namespace

// ---- routines

ui::TreeItem* ResetElTreeItemColors(ui::TreeItem* Item)
{
    // Null is handed back unchanged, so the call can be used inside an expression.
    if (!Item)
        return Item;
    Item->SetParentColors(false);
    Item->SetColor(Qt::black);
    Item->SetBkColor(QColor(0xFF, 0xFF, 0xFF));
    Item->SetRowBkColor(QColor(0xFF, 0xFF, 0xFF));
    Item->SetUseBkColor(true);
    return Item;
}

// Appends to whatever Lines already holds; a caller that wants the tree alone passes an empty
// list. Section 0 is the item's own text and section n is column text n-1, a shift that the header
// loop and the row loop both have to respect.
void ElTreeToTabbedLines(ui::TreeControl* Tree, rtl::TStringList& Lines, bool IncludeHeaders, bool SelectedOnly,
                         bool Indent)
{
    if (!Tree)
        return;
    TElTreeLinesUpdate update(Lines);
    const int sections = Tree->SectionCount();
    if (IncludeHeaders) {
        QString line;
        for (int s = 0; s < sections; ++s) {
            if (!Tree->SectionVisible(s))
                continue;
            // The tab depends on the section number, not on whether something was written before.
            // With section 0 hidden the header therefore starts with an empty field, which lines
            // up with the rows, as they begin with the item's text regardless of that section's
            // visibility.
            if (s != 0)
                line += QLatin1Char('\t');
            line += fn::StripHtmlMarkup(Tree->SectionText(s));
        }
        Lines.Add(line);
    }
    for (const ui::TreeItem* item : Tree->AllItems()) {
        if (item->Hidden() || (SelectedOnly && !item->Selected()))
            continue;
        QString line;
        // A level 2 item starts with two tabs. The header line gets no such indent, so indented
        // rows are shifted to the right of their headings.
        if (Indent)
            line.fill(QLatin1Char('\t'), item->Level());
        line += fn::StripHtmlMarkup(item->Text());
        // With four sections, i runs from 0 to 2 and is checked against sections 1 to 3. An item
        // with fewer column texts ends its line early instead of being padded with tabs.
        for (int i = 0; i < sections - 1 && i < item->ColumnTextCount(); ++i)
            if (Tree->SectionVisible(i + 1))
                line += QLatin1Char('\t') + fn::StripHtmlMarkup(item->ColumnText(i));
        Lines.Add(line);
    }
}

void CopyElTreeToClipboard(ui::TreeControl* Tree, bool IncludeHeaders, bool SelectedOnly, bool Indent)
{
    rtl::TStringList lines;
    ElTreeToTabbedLines(Tree, lines, IncludeHeaders, SelectedOnly, Indent);
    ui::CopyLinesToClipboard(lines.ToQStringList());
}

void SetElTreeItemColumnText(ui::TreeItem* Item, int N, const QVariant& Value)
{
    // A negative N is ignored, so it never reaches the item as a column index.
    if (Item && N >= 0)
        Item->SetColumnText(N, Value.toString());
}

QString GetElTreeItemColumnText(const ui::TreeItem* Item, int N)
{
    return Item ? Item->ColumnText(N) : QString();
}

QString GetElTreeItemCellText(const ui::TreeItem* Item, int Column)
{
    if (!Item)
        return {};
    // Column 2, for instance, reads column text 1, because column 0 is taken by the item's text.
    return Column == 0 ? Item->Text() : Item->ColumnText(Column - 1);
}

// Works out the target first, then detaches, then attaches. Each check that can refuse the move
// comes before TakeItem, so a refused move leaves the item where it was.
void MoveElTreeItem(ui::TreeItem* Item, ui::TreeItem* NewParent, ui::TreeControl* NewTree)
{
    if (!Item)
        return;
    ui::TreeControl* from = Item->Tree();
    // NewParent decides the tree whenever it is given, and NewTree counts only for a move to the
    // top level. An item that is in no tree can still be attached, since the source may be null.
    ui::TreeControl* to = NewParent ? NewParent->Tree() : (NewTree ? NewTree : from);
    if (!to || (to == from && Item->Parent() == NewParent))
        return;
    // Under itself the branch would be cut off from every tree.
    if (to == from && IsSameOrDescendant(NewParent, Item))
        throw rtl::EInvalidOperation(QStringLiteral("Cannot move a tree item under itself"));
    // The item has to leave its old place before it is added again, also when both places are in
    // the same tree.
    if (from)
        from->TakeItem(Item);
    to->AddExistingItem(NewParent, Item);
}

void SetElTreeItemCheckStateRecursive(ui::TreeItem* Item, Qt::CheckState State)
{
    ui::TreeControl::SetCheckStateRecursive(Item, State);
}

void UpdateElTreeParentCheckStates(ui::TreeItem* Item)
{
    ui::TreeControl::UpdateParentCheckStates(Item);
}

void DeselectElTreeItem(ui::TreeItem* Item)
{
    if (!Item)
        return;
    ui::TreeControl* tree = Item->Tree();
    // There is no deselection of a single item here: in a multiple selection the other selected
    // items lose their selection too. The second test covers an item that the tree reports as
    // selected although its own flag is not set.
    if (tree && (Item->Selected() || tree->Selected() == Item))
        tree->DeselectAll();
}

// Looks at direct children only and returns the first match, so later duplicates are not found.
ui::TreeItem* FindElTreeChildByData(ui::TreeItem* Parent, int Column, qintptr Data)
{
    if (!Parent)
        return nullptr;
    for (int i = 0; i < Parent->ChildCount(); ++i) {
        ui::TreeItem* c = Parent->Child(i);
        if (!c)
            continue;
        // The count is tested before the object is read, so a child with too few column texts is
        // skipped rather than matched by accident, for example when searching for 0.
        if (Column < 0 ? c->Data() == Data : (Column < c->ColumnTextCount() && c->ColumnObject(Column) == Data))
            return c;
    }
    return nullptr;
}

ui::TreeItem* FindElTreeChildByTag(ui::TreeItem* Parent, int Tag)
{
    if (!Parent)
        return nullptr;
    for (int i = 0; i < Parent->ChildCount(); ++i)
        if (ui::TreeItem* c = Parent->Child(i); c && c->Tag() == Tag)
            return c;
    return nullptr;
}

QTreeWidgetItem* GetElTreeRootItem(ui::TreeControl* Tree)
{
    return Tree ? Tree->invisibleRootItem() : nullptr;
}

IInterfacePtr ElTreeItemDataInterface(const ui::TreeItem* Item)
{
    return Item ? Item->DataInterfaceAs<IInterface>() : nullptr;
}

// Storing a new pointer gives up the item's share of the object bound before, which ends that
// object if nobody else holds it.
void SetElTreeItemDataInterface(ui::TreeItem* Item, const IInterfacePtr& Intf)
{
    if (Item)
        Item->SetDataInterface<IInterface>(Intf);
}

// ---- TElTreeItemIDString

void TElTreeItemIDString::Bind(ui::TreeItem* ATreeItem, int SubItemIndex)
{
    if (!ATreeItem)
        throw EOrvoException(QStringLiteral("ElTreeItem MUST be supplied"));
    FID = -1;
    SetElTreeItem(ATreeItem);
    ATreeItem->SetTag(FID);
    FSubItemIndex = SubItemIndex;
    // The item keeps this object alive.
    SetElTreeItemDataInterface(ATreeItem, shared_from_this());
}

// The stored pointer may outlive its item, so the life token is asked first. The other methods go
// through this getter instead of reading FElTreeItem, and treat null as an item that is gone.
ui::TreeItem* TElTreeItemIDString::GetElTreeItem() const
{
    return FItemAlive.expired() ? nullptr : FElTreeItem;
}

// Records the item and its life token together, as a pointer with the token of another item would
// defeat the check in GetElTreeItem. It changes neither the tag nor the data interface; that is
// left to Bind.
void TElTreeItemIDString::SetElTreeItem(ui::TreeItem* Item)
{
    FElTreeItem = Item;
    FItemAlive = Item ? Item->LifeToken() : std::weak_ptr<void>();
}

// The ID is kept in the object as well as in the tag, so getId still answers after the item is
// deleted. Texts have no such copy: the description then reads as empty and new values are
// dropped.
void TElTreeItemIDString::setId(int Value)
{
    FID = Value;
    if (ui::TreeItem* item = GetElTreeItem())
        item->SetTag(Value);
}

QString TElTreeItemIDString::getDescription() const
{
    const ui::TreeItem* item = GetElTreeItem();
    return item ? item->Text() : QString();
}

void TElTreeItemIDString::setDescription(const QString& Value)
{
    if (ui::TreeItem* item = GetElTreeItem())
        item->SetText(Value);
}

bool TElTreeItemIDStringCheckable::getChecked() const
{
    const ui::TreeItem* item = GetElTreeItem();
    return item && item->Checked();
}

void TElTreeItemIDStringCheckable::setChecked(bool Value)
{
    if (ui::TreeItem* item = GetElTreeItem())
        item->SetChecked(Value);
}

// ---- TElTreeItemIDStringWithSubItems

bool TElTreeItemIDStringWithSubItems::GetCheckBoxVisible() const
{
    const ui::TreeItem* item = GetElTreeItem();
    return item && item->ShowCheckBox();
}

void TElTreeItemIDStringWithSubItems::SetCheckBoxVisible(bool Value)
{
    if (ui::TreeItem* item = GetElTreeItem())
        item->SetShowCheckBox(Value);
}

bool TElTreeItemIDStringWithSubItems::getChecked() const
{
    const ui::TreeItem* item = GetElTreeItem();
    return item && item->Checked();
}

void TElTreeItemIDStringWithSubItems::setChecked(bool Value)
{
    if (ui::TreeItem* item = GetElTreeItem())
        item->SetChecked(Value);
}

// Gives null for a top-level item, and also when the parent has no bound object or one without
// this interface.
IIDStringWithSubItemsPtr TElTreeItemIDStringWithSubItems::GetParent() const
{
    const ui::TreeItem* item = GetElTreeItem();
    if (!item || !item->Parent())
        return nullptr;
    return std::dynamic_pointer_cast<IIDStringWithSubItems>(ElTreeItemDataInterface(item->Parent()));
}

IOwnedItemListPtr TElTreeItemIDStringWithSubItems::GetSubItems()
{
    ui::TreeItem* item = GetElTreeItem();
    if (!item)
        return nullptr;
    // A new wrapper is made on each call and replaces the one remembered before. It works on the
    // item's column texts directly, not on a copy.
    FElTreeItemSubItems = std::make_shared<TElWideStringsToTStringsWrapper>(item);
    return std::make_shared<TOrvoInterfacedTStringsList>(FElTreeItemSubItems);
}

// Unlike the getters, which answer with an empty result, this raises when the item is gone or
// belongs to no tree, since there is nowhere to put the child. The new child is bound with
// sub-item index -1 and starts with ID -1.
IIDStringWithSubItemsPtr TElTreeItemIDStringWithSubItems::AddSubItem()
{
    ui::TreeItem* item = GetElTreeItem();
    if (!item || !item->Tree())
        throw EOrvoException(QStringLiteral("ElTreeItem MUST be supplied"));
    ui::TreeItem* child = item->Tree()->AddItem(item);
    return Create<TElTreeItemIDStringWithSubItems>(child, -1);
}

int TElTreeItemIDStringWithSubItems::GetLevel() const
{
    const ui::TreeItem* item = GetElTreeItem();
    return item ? item->Level() : -1;
}

// ---- TElWideStringsToTStringsWrapper

int TElWideStringsToTStringsWrapper::Count() const { return FItem->ColumnTextCount(); }

QString TElWideStringsToTStringsWrapper::GetString(int Index) const
{
    CheckIndex(Index, Count());
    return FItem->ColumnText(Index);
}

void TElWideStringsToTStringsWrapper::SetString(int Index, const QString& Value)
{
    CheckIndex(Index, Count());
    FItem->SetColumnText(Index, Value);
}

std::intptr_t TElWideStringsToTStringsWrapper::GetObject(int Index) const
{
    CheckIndex(Index, Count());
    return FItem->ColumnObject(Index);
}

void TElWideStringsToTStringsWrapper::SetObject(int Index, std::intptr_t Value)
{
    CheckIndex(Index, Count());
    FItem->SetColumnObject(Index, Value);
}

void TElWideStringsToTStringsWrapper::Insert(int Index, const QString& S, std::intptr_t Obj)
{
    // The limit is one higher than for reading, so that inserting right after the last text is
    // accepted: with three texts, index 3 appends.
    CheckIndex(Index, Count() + 1);
    FItem->InsertColumnText(Index, S, Obj);
}

void TElWideStringsToTStringsWrapper::Delete(int Index)
{
    // An index outside the range, negative ones included, is ignored here, whereas the getters and
    // setters check it through CheckIndex.
    if (Index >= 0 && Index < Count())
        FItem->DeleteColumnText(Index);
}

void TElWideStringsToTStringsWrapper::Clear() { FItem->ClearColumnTexts(); }

// ---- TElTreeItemIDStringList

TElTreeItemIDStringList::TElTreeItemIDStringList(ui::TreeItem* ATreeItem, bool ForceButtons, int SubItemIndex,
                                                 TElTreeItemIDStringClass ElTreeItemIDStringClass)
    : FElTreeItemIDStringClass(ElTreeItemIDStringClass ? std::move(ElTreeItemIDStringClass)
                                                       : TElTreeItemIDString::ClassOf<TElTreeItemIDString>()),
      FSubItemIndex(SubItemIndex), FTree(ATreeItem ? ATreeItem->Tree() : nullptr), FTreeItem(ATreeItem),
      FForceButtons(ForceButtons)
{
    // The initialisers run before this test, which is why FTree is read from the item under a null
    // check of its own.
    if (!ATreeItem)
        throw EOrvoException(QStringLiteral("ElTreeItem MUST be supplied"));
}

TElTreeItemIDStringList::TElTreeItemIDStringList(ui::TreeControl* ATree, bool ForceButtons, int SubItemIndex,
                                                 TElTreeItemIDStringClass ElTreeItemIDStringClass)
    : FElTreeItemIDStringClass(ElTreeItemIDStringClass ? std::move(ElTreeItemIDStringClass)
                                                       : TElTreeItemIDString::ClassOf<TElTreeItemIDString>()),
      FSubItemIndex(SubItemIndex), FTree(ATree), FTreeItem(nullptr), FForceButtons(ForceButtons)
{
    if (!ATree)
        throw EOrvoException(QStringLiteral("ElTree MUST be supplied"));
}

// Turns an index into a child and raises for a bad index as well as for a missing child, so
// callers need no null check.
ui::TreeItem* TElTreeItemIDStringList::ChildAt(int Index) const
{
    ui::TreeItem* child = Index >= 0 && Index < Count() ? FTree->Child(FTreeItem, Index) : nullptr;
    if (!child)
        RaiseElTreeIndexError(Index);
    return child;
}

// The class function both makes the object and ties it to the child; a replacement passed to the
// constructor has to do both as well.
IInterfacePtr TElTreeItemIDStringList::Bind(ui::TreeItem* Child) const
{
    return FElTreeItemIDStringClass(Child, FSubItemIndex);
}

void TElTreeItemIDStringList::Clear()
{
    FTree->BeginUpdate();
    // The count is read again on each pass because every deletion changes it. Taking the last
    // child first leaves the indexes of the remaining ones unchanged.
    while (FTree->ChildCount(FTreeItem) > 0)
        FTree->DeleteItem(FTree->Child(FTreeItem, FTree->ChildCount(FTreeItem) - 1));
    FTree->EndUpdate();
}

int TElTreeItemIDStringList::Count() const { return FTree->ChildCount(FTreeItem); }

void TElTreeItemIDStringList::Delete(int Index) { FTree->DeleteItem(ChildAt(Index)); }

// Reading can change the tree: a child without a bound object gets one here, and binding sets its
// tag to -1. Such a child receives the basic ID string class, not the class given to the
// constructor.
IInterfacePtr TElTreeItemIDStringList::Item(int Index) const
{
    ui::TreeItem* child = ChildAt(Index);
    if (IInterfacePtr intf = ElTreeItemDataInterface(child))
        return intf;
    // A child filled by other code gets an ID string on first request.
    return TElTreeItemIDString::Create<TElTreeItemIDString>(child, FSubItemIndex);
}

IIteratorPtr TElTreeItemIDStringList::CreateIterator()
{
    // shared_from_this requires the list itself to be held by a shared_ptr, so a list created as a
    // plain local variable cannot be iterated this way.
    auto it = std::make_shared<TOrvoVanillaIteratorX>(std::dynamic_pointer_cast<IOwnedItemList>(shared_from_this()));
    it->First();
    return it;
}

IInterfacePtr TElTreeItemIDStringList::Add()
{
    return Insert(Count());
}

// Prepares the new item first and binds it last, so the class function receives a child that
// already has its defaults. Index equal to Count() appends, which is how Add uses it.
IInterfacePtr TElTreeItemIDStringList::Insert(int Index)
{
    ui::TreeItem* child = FTree->InsertItem(FTreeItem, Index);
    child->SetData(-1);
    child->SetTag(-1);
    child->SetForceButtons(FForceButtons);
    ResetElTreeItemColors(child);
    return Bind(child);
}

IIdentityDescriptionPtr TElTreeItemIDStringList::GetSelectedItem()
{
    ui::TreeItem* sel = FTree->Selected();
    // The selection belongs to the whole tree, so a selected item elsewhere, even a grandchild,
    // counts as no selection for this list. For a top-level list both sides of the comparison are
    // null.
    if (!sel || sel->Parent() != FTreeItem)
        return nullptr;
    // An unbound child gives null here; it is not given an ID string as in Item.
    return std::dynamic_pointer_cast<IIdentityDescription>(ElTreeItemDataInterface(sel));
}

int TElTreeItemIDStringList::GetSelectedID()
{
    const IIdentityDescriptionPtr item = GetSelectedItem();
    // The result -1 is ambiguous: it means no usable selection, but also an entry whose ID has not
    // been set yet.
    return item ? item->getId() : -1;
}

QString TElTreeItemIDStringList::GetSelectedDescription()
{
    const IIdentityDescriptionPtr item = GetSelectedItem();
    return item ? item->getDescription() : QString();
}

// Clears the selection of the whole tree, not just of this branch, before picking the child. A
// null child means clearing alone.
void TElTreeItemIDStringList::Select(ui::TreeItem* Child)
{
    FTree->DeselectAll();
    if (!Child)
        return;
    FTree->SetItemFocused(Child);
    Child->SetSelected(true);
}

// With IDs 4, 9 and 9, a search for 9 selects the entry at index 1. The search reads through Item,
// so unbound children on the way are bound and take part with ID -1.
void TElTreeItemIDStringList::SelectID(int ID, IIdentityDescriptionPtr& /*Item*/)
{
    for (int i = 0; i < Count(); ++i) {
        const auto entry = std::dynamic_pointer_cast<IIdentity>(Item(i));
        if (entry && entry->getId() == ID) {
            Select(ChildAt(i));
            return;
        }
    }
    Select(nullptr);
}

void TElTreeItemIDStringList::SelectFirst()
{
    Select(Count() > 0 ? ChildAt(0) : nullptr);
}

IInterfaceCopierPtr TElTreeItemIDStringList::GetInterfaceCopier()
{
    // Created on first use and kept. copy goes through this virtual method, so a descendant can
    // supply another copier by overriding it alone.
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TOrvoVanillaOwnedItemListInterfaceCopier>();
    return FInterfaceCopier;
}

void TElTreeItemIDStringList::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

// ---- TElTreeItemInterfaceList

TElTreeItemInterfaceList::TElTreeItemInterfaceList(ui::TreeItem* AnElTreeItem)
    : FTree(AnElTreeItem ? AnElTreeItem->Tree() : nullptr), FElTreeItem(AnElTreeItem)
{
    // Tests the tree instead of the item, which refuses an item that is in no tree along with a
    // null one; the other methods use FTree without checking.
    if (!FTree)
        throw EOrvoException(QStringLiteral("ElTreeItem MUST be supplied"));
}

TElTreeItemInterfaceList::TElTreeItemInterfaceList(ui::TreeControl* ATree) : FTree(ATree), FElTreeItem(nullptr)
{
    if (!FTree)
        throw EOrvoException(QStringLiteral("ElTree MUST be supplied"));
}

ui::TreeItem* TElTreeItemInterfaceList::ChildAt(int Index) const
{
    ui::TreeItem* child = Index >= 0 && Index < GetCount() ? FTree->Child(FElTreeItem, Index) : nullptr;
    if (!child)
        RaiseElTreeIndexError(Index);
    return child;
}

ui::TreeItem* TElTreeItemInterfaceList::LastChild() const
{
    const int n = GetCount();
    return n > 0 ? FTree->Child(FElTreeItem, n - 1) : nullptr;
}

IInterfacePtr TElTreeItemInterfaceList::Get(int Index) const { return ElTreeItemDataInterface(ChildAt(Index)); }
int TElTreeItemInterfaceList::GetCapacity() const { return GetCount(); }
int TElTreeItemInterfaceList::GetCount() const { return FTree->ChildCount(FElTreeItem); }
void TElTreeItemInterfaceList::Put(int Index, const IInterfacePtr& Item) { SetElTreeItemDataInterface(ChildAt(Index), Item); }

void TElTreeItemInterfaceList::SetCount(int N)
{
    // A count at or below the present one changes nothing: with two children, 5 adds three and 1
    // leaves both.
    while (GetCount() < N)
        FTree->AddItem(FElTreeItem);
}

void TElTreeItemInterfaceList::Clear()
{
    FTree->BeginUpdate();
    while (GetCount() > 0)
        FTree->DeleteItem(LastChild());
    FTree->EndUpdate();
}

void TElTreeItemInterfaceList::Delete(int Index) { FTree->DeleteItem(ChildAt(Index)); }

void TElTreeItemInterfaceList::Exchange(int I, int J)
{
    // Both children are looked up before anything is written, so a bad second index raises with
    // the first child still untouched.
    ui::TreeItem* a = ChildAt(I);
    ui::TreeItem* b = ChildAt(J);
    // This copy keeps the first object alive while its slot is overwritten; without it the object
    // could be destroyed before it reaches the second child.
    const IInterfacePtr ia = ElTreeItemDataInterface(a);
    SetElTreeItemDataInterface(a, ElTreeItemDataInterface(b));
    SetElTreeItemDataInterface(b, ia);
}

IInterfacePtr TElTreeItemInterfaceList::First() const { return GetCount() > 0 ? Get(0) : nullptr; }
IInterfacePtr TElTreeItemInterfaceList::Last() const { return GetCount() > 0 ? Get(GetCount() - 1) : nullptr; }

// Compares object identity, not content. A null Item finds the first child that has no bound
// object.
int TElTreeItemInterfaceList::IndexOf(const IInterfacePtr& Item) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (ElTreeItemDataInterface(FTree->Child(FElTreeItem, i)) == Item)
            return i;
    return -1;
}

int TElTreeItemInterfaceList::Add(const IInterfacePtr& Item)
{
    ui::TreeItem* child = FTree->AddItem(FElTreeItem);
    SetElTreeItemDataInterface(child, Item);
    return child->Index();
}

void TElTreeItemInterfaceList::Insert(int Index, const IInterfacePtr& Item)
{
    SetElTreeItemDataInterface(FTree->InsertItem(FElTreeItem, Index), Item);
}

// Deletes the child item itself, not just its data interface, and returns the index it had, or -1
// when nothing matched. With duplicates the first one goes.
int TElTreeItemInterfaceList::Remove(const IInterfacePtr& Item)
{
    const int i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
    return i;
}

// ---- TElTreeItemInterfacedList

TElTreeItemInterfacedList::TElTreeItemInterfacedList(ui::TreeItem* AnElTreeItem, TInterfacedClass ItemClass)
    : TOrvoVanillaOwnedItemList(std::move(ItemClass)), FInner(AnElTreeItem)
{
}

TElTreeItemInterfacedList::TElTreeItemInterfacedList(ui::TreeControl* ATree, TInterfacedClass ItemClass)
    : TOrvoVanillaOwnedItemList(std::move(ItemClass)), FInner(ATree)
{
}

// Sorts a separate vector and writes the result back by position, so the tree items stay in place
// and just their data interfaces move. The vector holds shared pointers, which keeps each entry
// alive while the slots are overwritten one after another.
void TElTreeItemInterfacedList::Sort(const TIntfListSortCompare& Compare)
{
    std::vector<IInterfacePtr> items;
    for (int i = 0; i < FInner.GetCount(); ++i)
        items.push_back(FInner.Get(i));
    OrvoQuickSort(items, Compare);
    for (int i = 0; i < int(items.size()); ++i)
        FInner.Put(i, items[std::size_t(i)]);
}

IInterfacePtr TElTreeItemInterfacedList::Add()
{
    IInterfacePtr entry = FItemClass();
    FInner.Add(entry);
    // The entry must be on its child before it can learn the item, and LastChild is that child
    // because the entry was just appended. SetElTreeItem records the item without resetting the
    // tag, unlike binding through Create.
    if (auto prop = std::dynamic_pointer_cast<IElTreeItemProp>(entry))
        prop->SetElTreeItem(FInner.LastChild());
    return entry;
}

// ---- TElTreeItemNullDateTime

TElTreeItemNullDateTime::TElTreeItemNullDateTime(ui::TreeItem* AElTreeItem, int ASubItemIndex)
    : FElTreeItem(AElTreeItem), FItemAlive(AElTreeItem ? AElTreeItem->LifeToken() : std::weak_ptr<void>()),
      FSubItemIndex(ASubItemIndex)
{
}

void TElTreeItemNullDateTime::Assign(const INullDateTimePtr& Source) { AssignShownNullDateTime(*this, Source); }

void TElTreeItemNullDateTime::SetIsNull(bool Value)
{
    FIsNull = Value;
    ShowText();
}

// Changes the value alone and leaves the null flag as it is; the flag has its own setter, and both
// refresh the shown text.
void TElTreeItemNullDateTime::SetDateTime(rtl::TDateTime Value)
{
    FDateTime = Value;
    ShowText();
}

void TElTreeItemNullDateTime::ShowText()
{
    // The date can outlive its item, so the token is tested before the pointer is used. The value
    // stays stored even when there is nothing left to show it on.
    if (!FElTreeItem || FItemAlive.expired())
        return;
    const QString text = GetAsCompactString();
    // Index 0 writes the item's text and index 2 writes column text 1. A negative index shows the
    // date nowhere.
    if (FSubItemIndex == 0)
        FElTreeItem->SetText(text);
    else if (FSubItemIndex > 0)
        SetElTreeItemColumnText(FElTreeItem, FSubItemIndex - 1, text);
}
