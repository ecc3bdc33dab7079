// Item lists onto trees and grid-trees, and the tree map.
#include "un_ItemList.h"
#include "core/types/un_Types.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"

namespace {

// Accepts null for a node that belongs to no tree; otherwise the update ends on every exit from
// the scope, exceptions included.
class TItemTreeUpdate {
public:
    explicit TItemTreeUpdate(ui::TreeControl* T) : FT(T) { if (FT) FT->BeginUpdate(); }
    ~TItemTreeUpdate() { if (FT) FT->EndUpdate(); }
private:
    ui::TreeControl* FT;
};

class TItemGridTreeUpdate {
public:
    explicit TItemGridTreeUpdate(ui::GridTreeControl& T) : FT(T) { FT.BeginUpdate(); }
    ~TItemGridTreeUpdate() { FT.EndUpdate(); }
private:
    ui::GridTreeControl& FT;
};

// Makes the list as long as Elements, assigning entry i from element i;
// appended entries are marked changed.
template <class E>
void AssignItemsFrom(TOrvoItemList& List, const std::vector<E*>& Elements)
{
    const int n = int(Elements.size());
    // Reusing the leading entries keeps their old selection for Assign to compare with. For 3
    // entries and 5 elements, entries 0 to 2 are compared, then 3 and 4 are added and marked.
    for (int i = 0; i < std::min(List.Count(), n); ++i)
        List.GetItem(i)->Assign(*Elements[std::size_t(i)]);
    while (List.Count() < n) {
        TOrvoItem* item = List.Add();
        item->Assign(*Elements[std::size_t(List.Count() - 1)]);
        // Set after Assign, which would otherwise overwrite it.
        item->SetHasChanged(true);
    }
    while (List.Count() > n)
        List.Delete(List.Count() - 1);
}

} // namespace

// ---- TOrvoItem

void TOrvoItem::Assign(ui::TreeItem& Item)
{
    auto& map = TOrvoItemElTreeMap::GetInstance();
    FDesc = map.GetDescription(Item);
    FID = map.GetID(Item);
    const bool checked = map.GetSelected(Item);
    FHasChanged = checked != FSelected;
    SetSelected(checked);
}

void TOrvoItem::AssignTo(ui::TreeItem& Item) const
{
    auto& map = TOrvoItemElTreeMap::GetInstance();
    map.SetDescription(Item, FDesc);
    map.SetID(Item, FID);
    map.SetSelected(Item, FSelected);
}

void TOrvoItem::Assign(ui::GridRow& Row)
{
    // Grid rows are read directly, without a map, so sub-item names registered there have no
    // effect on them.
    FDesc = Row.CellText(0);
    FID = Row.Tag();
    const bool checked = Row.Checked();
    FHasChanged = checked != FSelected;
    SetSelected(checked);
}

void TOrvoItem::AssignTo(ui::GridRow& Row) const
{
    Row.SetCellText(0, FDesc);
    // The ID goes into both data and tag; reading a row back uses the tag.
    Row.SetData(FID);
    Row.SetTag(FID);
    Row.SetChecked(FSelected);
    // The checked state is stored in any case, but the box is shown and enabled here only if the
    // row sits in a tree that displays check boxes.
    if (Row.Tree() && Row.Tree()->ShowCheckboxes()) {
        Row.SetShowCheckBox(true);
        Row.SetCheckBoxEnabled(true);
    }
}

// ---- TOrvoItemList

void TOrvoItemList::Assign(ui::TreeControl& Tree)
{
    // Nested items become neighbours in one flat list; their level is not kept.
    AssignItemsFrom(*this, Tree.AllItems());
}

void TOrvoItemList::Assign(ui::GridTreeControl& Tree)
{
    AssignItemsFrom(*this, Tree.AllRows());
}

void TOrvoItemList::AssignTo(ui::TreeControl& Tree) const
{
    TItemTreeUpdate update(&Tree);
    Tree.Clear();
    auto& map = TOrvoItemElTreeMap::GetInstance();
    // The map's Add shows the check box and prepares the column texts before the entry writes its
    // own values.
    for (const TOrvoItem* item : *this)
        item->AssignTo(*map.Add(Tree));
}

void TOrvoItemList::AssignTo(ui::GridTreeControl& Tree) const
{
    TItemGridTreeUpdate update(Tree);
    Tree.Clear();
    for (const TOrvoItem* item : *this)
        item->AssignTo(*Tree.AddRow(nullptr));
}

void TOrvoItemList::AssignTo(ui::TreeItem& Node) const
{
    ui::TreeControl* tree = Node.Tree();
    TItemTreeUpdate update(tree);
    // Works from the last child back. A child in a tree is removed through that tree, a detached
    // one is deleted directly.
    while (Node.ChildCount() > 0) {
        ui::TreeItem* child = Node.Child(Node.ChildCount() - 1);
        if (tree)
            tree->DeleteItem(child);
        else
            delete child;
    }
    for (const TOrvoItem* item : *this) {
        ui::TreeItem* child = tree ? tree->AddItem(&Node) : new ui::TreeItem;
        if (!tree)
            Node.addChild(child);
        // Only text and ID are copied: the selection is not passed on to these children.
        child->SetText(item->GetDescription());
        child->SetData(item->GetID());
    }
}

// ---- TOrvoItemElTreeMap

TOrvoItemElTreeMap::TOrvoItemElTreeMap() = default;
// Needs the complete rtl::TStringList, which the header only forward-declares.
TOrvoItemElTreeMap::~TOrvoItemElTreeMap() = default;

TOrvoItemElTreeMap& TOrvoItemElTreeMap::GetInstance()
{
    return InstanceOf<TOrvoItemElTreeMap>();
}

rtl::TStringList& TOrvoItemElTreeMap::GetSubItemIndexes()
{
    if (!FSubItemIndexes)
        FSubItemIndexes = std::make_unique<rtl::TStringList>();
    return *FSubItemIndexes;
}

void TOrvoItemElTreeMap::ResetSubItemIndexes()
{
    GetSubItemIndexes().Clear();
}

void TOrvoItemElTreeMap::InitListItem(ui::TreeItem& Item)
{
    Item.ClearColumnTexts();
    EnsureSubItems(Item);
}

void TOrvoItemElTreeMap::EnsureSubItems(ui::TreeItem& Item)
{
    // Adds texts but removes none: with 3 registered names and 1 existing text, two empty ones
    // follow it. Unlike in the list-view map, the main text takes no place in this count.
    const int wanted = GetSubItemIndexes().Count();
    while (Item.ColumnTextCount() < wanted)
        Item.AddColumnText(QString());
}

int TOrvoItemElTreeMap::GetID(ui::TreeItem& Item)
{
    EnsureSubItems(Item);
    return int(Item.Data());
}

void TOrvoItemElTreeMap::SetID(ui::TreeItem& Item, int Value)
{
    EnsureSubItems(Item);
    Item.SetData(Value);
}

QString TOrvoItemElTreeMap::GetDescription(ui::TreeItem& Item)
{
    EnsureSubItems(Item);
    return Item.Text();
}

void TOrvoItemElTreeMap::SetDescription(ui::TreeItem& Item, const QString& Value)
{
    EnsureSubItems(Item);
    Item.SetText(Value);
}

ui::TreeItem* TOrvoItemElTreeMap::Add(ui::TreeControl& Tree)
{
    ui::TreeItem* item = Tree.AddItem(nullptr);
    item->SetCheckBoxType(ui::CheckBoxType::Normal);
    item->SetCheckBoxEnabled(true);
    item->SetShowCheckBox(true);
    // Clears the column texts, so it has to precede any column values written to the item.
    InitListItem(*item);
    return item;
}

bool TOrvoItemElTreeMap::GetSelected(ui::TreeItem& Item)
{
    EnsureSubItems(Item);
    return Item.Checked();
}

void TOrvoItemElTreeMap::SetSelected(ui::TreeItem& Item, bool Value)
{
    EnsureSubItems(Item);
    Item.SetChecked(Value);
}

// ---- TOrvoStatistic

void TOrvoStatistic::AssignTo(ui::TreeItem& Item) const
{
    // The map calls in here first pad the item to the registered column texts, and the four texts
    // below are appended after those. On a new item with no names registered they land at
    // positions 0 to 3.
    TOrvoItem::AssignTo(Item);
    Item.AddColumnText(GetMinCDT()->GetAsString());
    Item.AddColumnText(GetMaxCDT()->GetAsString());
    Item.AddColumnText(QString::number(FLineCount));
    Item.AddColumnText(QString::number(FCustomerCount));
}
