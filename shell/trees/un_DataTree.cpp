/*
 * Keeps a tree of command entries in memory, reads and writes it as JSON, and fills grid-trees
 * from it. A list owns its items and each item owns a child list that uses the same item factory,
 * so saving, loading and walking recurse alternately through lists and items. Loading builds a
 * scratch list first and moves the finished items over. Grid rows point at the entries themselves,
 * so a list must outlive the rows filled from it, and replacing its items calls for a new fill.
 * Pictures are not part of the stored form; LoadDataTreePictures fetches them by name after a
 * load.
 */
#include "un_DataTree.h"
#include "shell/base/un_SecureAction.h"
#include "core/controls/un_ResourceHelper.h"
#include "platform/ui/ui_GridTree.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

const QString kDataTreeFormat = QStringLiteral("OrvoDataTree");
const int kDataTreeVersion = 1;

[[noreturn]] void RaiseStreamError(const QString& ADetail)
{
    throw EDataTreeStreamError(QStringLiteral("The data tree cannot be read: %1").arg(ADetail));
}

TDataTreeItemClass PlainItemClass()
{
    return {QStringLiteral("TDataTreeItem"),
            [](TDataTreeList& c) { return std::make_unique<TDataTreeItem>(c); }};
}

// A missing key reads as empty text, which lets writers leave out empty values, as happens with
// ReportClass. A key that is present with another type, JSON null included, raises instead.
QString ReadString(const QJsonObject& AObject, const QString& AKey)
{
    const QJsonValue v = AObject.value(AKey);
    if (v.isUndefined())
        return {};
    if (!v.isString())
        RaiseStreamError(QStringLiteral("the value of \"%1\" is not a text").arg(AKey));
    return v.toString();
}

QJsonArray WriteItems(const TDataTreeList& AList);

// Appends to AList without clearing it. Each item is added before it is read, so a failure leaves
// the items read so far plus a partly read one; LoadFromStream therefore passes a scratch list.
// Nested lists come in through ReadProperties, which calls back here.
void ReadItems(TDataTreeList& AList, const QJsonArray& AItems, const TDataTreeActionResolver& AResolver)
{
    for (const QJsonValue& v : AItems) {
        if (!v.isObject())
            RaiseStreamError(QStringLiteral("an item is not an object"));
        AList.Add().ReadProperties(v.toObject(), AResolver);
    }
}

QJsonArray WriteItems(const TDataTreeList& AList)
{
    QJsonArray items;
    for (int i = 0; i < AList.Count(); ++i) {
        QJsonObject o;
        AList.GetItem(i)->WriteProperties(o);
        items.append(o);
    }
    return items;
}

// Rows below ANode for the shown children of AItem.
void AddDataTreeChildRows(const TElXTreeDataTreeItem& AItem, ui::GridRow& ANode)
{
    TDataTreeList& children = AItem.GetChildList();
    for (int i = 0; i < children.Count(); ++i) {
        auto* child = dynamic_cast<TElXTreeDataTreeItem*>(children.GetItem(i));
        // Skipping an entry also drops everything below it: with A > B > C and the action of B
        // disabled, C gets no row even if its own action is enabled.
        if (!child || !child->IsShown())
            continue;
        ui::GridRow* row = ANode.AddChild();
        row->SetCellText(0, child->GetDisplayName());
        row->SetDataPointer(child);
        if (child->GetAction())
            row->SetVariantTag(DataTreeActionHint(child->GetAction()));
        AddDataTreeChildRows(*child, *row);
    }
}

} // namespace

QString DataTreeActionHint(const QAction* AAction)
{
    if (!AAction)
        return {};
    if (auto* secure = qobject_cast<const TSecureAction*>(AAction))
        return secure->GetHint();
    return AAction->statusTip();
}

// Picks the target by the same test as DataTreeActionHint, so a hint set here is the one read back
// there. A null action is ignored, which lets SetHint call this without checking for a link.
void SetDataTreeActionHint(QAction* AAction, const QString& AHint)
{
    if (!AAction)
        return;
    if (auto* secure = qobject_cast<TSecureAction*>(AAction))
        secure->SetHint(AHint);
    else
        AAction->setStatusTip(AHint);
}

// ---- TDataTreeList

TDataTreeList::TDataTreeList(TDataTreeItem* AOwner) : TDataTreeList(PlainItemClass(), AOwner) {}

TDataTreeList::TDataTreeList(TDataTreeItemClass AItemClass, TDataTreeItem* AOwner)
    : FItemClass(std::move(AItemClass)), FOwner(AOwner)
{
}

TDataTreeList::~TDataTreeList() = default;

TDataTreeItem* TDataTreeList::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)].get();
}

// The item object stays in place and only its values change, so pointers to it, such as those held
// by grid rows, remain valid. How much is copied depends on the item class's Assign.
void TDataTreeList::SetItem(int Index, const TDataTreeItem& Value)
{
    GetItem(Index)->Assign(Value);
}

TDataTreeItem& TDataTreeList::Add()
{
    // The factory receives this list so that the new item knows its collection and takes over the
    // item class for its own children. Items live on the heap, so the returned reference survives
    // later growth of the vector.
    FItems.push_back(FItemClass.Create(*this));
    return *FItems.back();
}

void TDataTreeList::Delete(int Index)
{
    // Called only for its range check; erasing at an index outside the vector would be undefined
    // behaviour.
    GetItem(Index);
    FItems.erase(FItems.begin() + Index);
}

void TDataTreeList::Clear()
{
    FItems.clear();
}

void TDataTreeList::Assign(const TDataTreeList& Source)
{
    // Without this test Clear would destroy the items about to be copied.
    if (&Source == this)
        return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < Source.Count(); ++i)
        Add().Assign(*Source.GetItem(i));
    EndUpdate();
}

QByteArray TDataTreeList::SaveToStream() const
{
    QJsonObject root;
    root.insert(QStringLiteral("Format"), kDataTreeFormat);
    root.insert(QStringLiteral("Version"), kDataTreeVersion);
    // Only the root names the item class; the nested lists share it, so they do not repeat it.
    root.insert(QStringLiteral("ItemClass"), FItemClass.ClassName);
    root.insert(QStringLiteral("Items"), WriteItems(*this));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void TDataTreeList::LoadFromStream(const QByteArray& AStream, const TDataTreeActionResolver& AResolver)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(AStream, &err);
    if (err.error != QJsonParseError::NoError)
        RaiseStreamError(QStringLiteral("%1 at offset %2").arg(err.errorString()).arg(err.offset));
    if (!doc.isObject())
        RaiseStreamError(QStringLiteral("the stream holds no data tree"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("Format")).toString() != kDataTreeFormat)
        RaiseStreamError(QStringLiteral("the stream holds no data tree"));
    // A version that is missing, is a text or has a fraction, such as 1.5, turns into -1 and is
    // refused like any unknown number.
    if (root.value(QStringLiteral("Version")).toInt(-1) != kDataTreeVersion)
        RaiseStreamError(QStringLiteral("unknown version %1").arg(root.value(QStringLiteral("Version")).toVariant().toString()));
    const QString itemClass = ReadString(root, QStringLiteral("ItemClass"));
    // The factory of this list creates every item, so a stream written for another class is
    // refused rather than read with some of its values ignored.
    if (itemClass != FItemClass.ClassName)
        RaiseStreamError(QStringLiteral("the items are of class \"%1\", not \"%2\"").arg(itemClass, FItemClass.ClassName));
    const QJsonValue items = root.value(QStringLiteral("Items"));
    if (!items.isArray())
        RaiseStreamError(QStringLiteral("\"Items\" is not a list"));

    // Read into a scratch list so that a failure leaves this one as it was.
    TDataTreeList scratch(FItemClass, FOwner);
    ReadItems(scratch, items.toArray(), AResolver);
    // All parsing and action lookups have succeeded by this point, so the old items can go.
    // Pointers to them end here.
    BeginUpdate();
    FItems.clear();
    for (auto& item : scratch.FItems) {
        // The items were created for the scratch list, which dies on return; without the new link
        // Collection() and Index() would follow a dangling pointer. Deeper items need no change,
        // because their collection is the parent's heap-allocated child list, which moves along
        // with the parent.
        item->FCollection = this;
        FItems.push_back(std::move(item));
    }
    scratch.FItems.clear();
    EndUpdate();
}

// F must not add to or remove from the list being walked, since that invalidates the loop over the
// vector. It may change the children of the item it is given, because they are visited only after
// F returns.
void TDataTreeList::ForEachItem(const std::function<void(TDataTreeItem&)>& F) const
{
    for (const auto& item : FItems) {
        F(*item);
        item->GetChildList().ForEachItem(F);
    }
}

// ---- TDataTreeItem

TDataTreeItem::TDataTreeItem(TDataTreeList& Collection)
    : FCollection(&Collection), FChildList(std::make_unique<TDataTreeList>(Collection.ItemClass(), this))
{
}

TDataTreeItem::~TDataTreeItem() = default;

// Searches the collection by object identity, so the cost grows with the list; -1 means the
// collection does not hold this item.
int TDataTreeItem::Index() const
{
    for (int i = 0; i < FCollection->Count(); ++i)
        if (FCollection->GetItem(i) == this)
            return i;
    return -1;
}

// The base has no values of its own, so this replaces just the children, and descendants add their
// fields.
void TDataTreeItem::Assign(const TDataTreeItem& Source)
{
    if (&Source == this)
        return;
    FChildList->Assign(Source.GetChildList());
}

void TDataTreeItem::WriteProperties(QJsonObject& AObject) const
{
    if (FChildList->Count() > 0)
        AObject.insert(QStringLiteral("ChildList"), WriteItems(*FChildList));
}

// Without a "ChildList" key the present children stay, and with one the stored items are appended
// to them. The result matches the stream only for a newly made item, which is what ReadItems
// supplies.
void TDataTreeItem::ReadProperties(const QJsonObject& AObject, const TDataTreeActionResolver& AResolver)
{
    const QJsonValue children = AObject.value(QStringLiteral("ChildList"));
    if (children.isUndefined())
        return;
    if (!children.isArray())
        RaiseStreamError(QStringLiteral("\"ChildList\" is not a list"));
    ReadItems(*FChildList, children.toArray(), AResolver);
}

// ---- TTextDataTreeItem

QString TTextDataTreeItem::GetDisplayName() const
{
    // The fallback is the virtual class name, so an entry with the text "  " displays as
    // "TElXTreeDataTreeItem". A text that is not blank is returned untrimmed.
    return FText.trimmed().isEmpty() ? TDataTreeItem::GetDisplayName() : FText;
}

void TTextDataTreeItem::Assign(const TDataTreeItem& Source)
{
    TDataTreeItem::Assign(Source);
    // A source without a text replaces the children but leaves the present text alone.
    if (auto* text = dynamic_cast<const TTextDataTreeItem*>(&Source))
        FText = text->FText;
}

void TTextDataTreeItem::WriteProperties(QJsonObject& AObject) const
{
    AObject.insert(QStringLiteral("Text"), FText);
    TDataTreeItem::WriteProperties(AObject);
}

void TTextDataTreeItem::ReadProperties(const QJsonObject& AObject, const TDataTreeActionResolver& AResolver)
{
    FText = ReadString(AObject, QStringLiteral("Text"));
    TDataTreeItem::ReadProperties(AObject, AResolver);
}

// ---- TElXTreeDataTreeItem

TDataTreeItemClass TElXTreeDataTreeItem::ItemClass()
{
    // This name is written into saved streams and compared on loading, so changing it makes
    // streams saved under the old name unreadable.
    return {QStringLiteral("TElXTreeDataTreeItem"),
            [](TDataTreeList& c) { return std::make_unique<TElXTreeDataTreeItem>(c); }};
}

QString TElXTreeDataTreeItem::GetHint() const
{
    if (FAction)
        return DataTreeActionHint(FAction);
    return FHint;
}

// With a linked action the change reaches every other entry linked to that action, since they all
// read their hint from it.
void TElXTreeDataTreeItem::SetHint(const QString& Value)
{
    FHint = Value;
    SetDataTreeActionHint(FAction, Value);
}

// An entry without an action always shows, and so does one whose action has been destroyed,
// because the link is null by then.
bool TElXTreeDataTreeItem::IsShown() const
{
    return !FAction || FAction->isEnabled();
}

// Null when the child is of another class; an index outside the list raises from GetItem.
TElXTreeDataTreeItem* TElXTreeDataTreeItem::Items(int Index) const
{
    return dynamic_cast<TElXTreeDataTreeItem*>(GetChildList().GetItem(Index));
}

void TElXTreeDataTreeItem::Assign(const TDataTreeItem& Source)
{
    if (&Source == this)
        return;
    if (auto* other = dynamic_cast<const TElXTreeDataTreeItem*>(&Source)) {
        SetText(other->GetText());
        FAction = other->FAction;
        FFormClass = other->FFormClass;
        FReportClass = other->FReportClass;
        return;
    }
    // Sources of other classes take the inherited path, which does replace the children, unlike
    // the entry-to-entry copy above.
    TTextDataTreeItem::Assign(Source);
}

// A row that carries no entry leaves this one unchanged.
void TElXTreeDataTreeItem::AssignFromGridRow(const ui::GridRow& Source)
{
    if (TElXTreeDataTreeItem* item = DataTreeItemOfRow(&Source))
        Assign(*item);
}

// Writes every child, including those whose action is disabled, and sets no hint tags, unlike
// AssignDataTreeToGridTree. Existing child rows are deleted first, so repeating the call does not
// double them.
void TElXTreeDataTreeItem::AssignToGridRow(ui::GridRow& Dest) const
{
    ui::GridTreeControl* tree = Dest.Tree();
    auto fill = [&] {
        Dest.SetDataPointer(this);
        Dest.SetCellText(0, GetText());
        while (Dest.ChildCount() > 0)
            tree->DeleteRow(Dest.Child(Dest.ChildCount() - 1));
        for (int i = 0; i < GetChildList().Count(); ++i)
            if (TElXTreeDataTreeItem* child = Items(i))
                child->AssignToGridRow(*Dest.AddChild());
    };
    if (tree)
        tree->DoWithinUpdate(fill);
    else
        fill();
}

void TElXTreeDataTreeItem::WriteProperties(QJsonObject& AObject) const
{
    TTextDataTreeItem::WriteProperties(AObject);
    // The link is stored as the action's object name, the key the resolver looks up on loading. An
    // action without a name is written as empty text and comes back as no link.
    AObject.insert(QStringLiteral("Action"), FAction ? FAction->objectName() : QString());
    AObject.insert(QStringLiteral("FormClass"), FFormClass);
    if (!FReportClass.isEmpty())
        AObject.insert(QStringLiteral("ReportClass"), FReportClass);
    AObject.insert(QStringLiteral("PictureName"), FPictureName);
    AObject.insert(QStringLiteral("Note"), FNote);
    AObject.insert(QStringLiteral("Hint"), GetHint());
}

void TElXTreeDataTreeItem::ReadProperties(const QJsonObject& AObject, const TDataTreeActionResolver& AResolver)
{
    // The inherited part goes first so that the text is already known for the error message below.
    // It also reads the children, so an unknown action deeper down is reported before one on this
    // entry.
    TTextDataTreeItem::ReadProperties(AObject, AResolver);
    const QString actionName = ReadString(AObject, QStringLiteral("Action"));
    FAction = nullptr;
    if (!actionName.isEmpty()) {
        // An empty resolver counts as finding nothing, so a stream that names any action cannot be
        // loaded without one.
        QAction* action = AResolver ? AResolver(actionName) : nullptr;
        if (!action)
            RaiseStreamError(QStringLiteral("the action \"%1\" of \"%2\" does not exist").arg(actionName, GetText()));
        FAction = action;
    }
    FFormClass = ReadString(AObject, QStringLiteral("FormClass"));
    FReportClass = ReadString(AObject, QStringLiteral("ReportClass"));
    FPictureName = ReadString(AObject, QStringLiteral("PictureName"));
    FNote = ReadString(AObject, QStringLiteral("Note"));
    // The stored hint is the action's own; keep the action's when linked.
    FHint = ReadString(AObject, QStringLiteral("Hint"));
}

// ---- TElXTreeDataTreeList

TElXTreeDataTreeList::TElXTreeDataTreeList(TDataTreeItem* AOwner)
    : TDataTreeList(TElXTreeDataTreeItem::ItemClass(), AOwner)
{
}

TElXTreeDataTreeItem* TElXTreeDataTreeList::Items(int Index) const
{
    // The cast holds because the constructor fixes the item class, so Add creates nothing but
    // TElXTreeDataTreeItem objects.
    return static_cast<TElXTreeDataTreeItem*>(GetItem(Index));
}

TElXTreeDataTreeItem& TElXTreeDataTreeList::AddItem()
{
    return static_cast<TElXTreeDataTreeItem&>(Add());
}

// Takes top-level rows only, and each new item gets what the entry's Assign copies, so no
// children. A row without an entry still yields an empty item, which keeps the count equal to the
// rows. The rows must not carry entries of this list, because Clear destroys those before the rows
// are read.
void TElXTreeDataTreeList::AssignFromGridTree(const ui::GridTreeControl& Source)
{
    BeginUpdate();
    try {
        Clear();
        for (int i = 0; i < Source.TopCount(); ++i)
            AddItem().AssignFromGridRow(*Source.TopRow(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TElXTreeDataTreeItem* DataTreeItemOfRow(const ui::GridRow* ARow)
{
    return ARow ? ARow->DataPointer<TElXTreeDataTreeItem>() : nullptr;
}

// Returns the text stored when the row was filled; a later change of the action's hint appears
// only after another fill.
QString DataTreeRowHint(const ui::GridRow* ARow)
{
    return ARow ? ARow->VariantTag().toString() : QString();
}

void AssignDataTreeToGridTree(const TElXTreeDataTreeList& AList, ui::GridTreeControl& ATree)
{
    ATree.DoWithinUpdate([&] {
        ATree.Clear();
        for (int i = 0; i < AList.Count(); ++i) {
            TElXTreeDataTreeItem* item = AList.Items(i);
            if (!item->IsShown())
                continue;
            ui::GridRow* row = ATree.AddRow();
            row->SetCellText(0, item->GetText());
            row->SetDataPointer(item);
            AddDataTreeChildRows(*item, *row);
            row->SetVariantTag(item->GetAction() ? DataTreeActionHint(item->GetAction()) : QString());
        }
    });
}

namespace {
// Assign brings over the caption, action and class names; the remaining values are set one by one
// and the children are copied by recursion.
void CopyDataTreeItem(const TElXTreeDataTreeItem& Source, TElXTreeDataTreeItem& Dest)
{
    Dest.Assign(Source);
    Dest.SetNote(Source.GetNote());
    Dest.SetPictureName(Source.GetPictureName());
    Dest.SetPicture(Source.GetPicture());
    // A linked copy shares the source's action and reads its hint from there; calling SetHint
    // would write to that shared action. Only an unlinked entry has a hint text of its own to
    // carry over.
    if (!Source.GetAction())
        Dest.SetHint(Source.GetHint());
    TDataTreeList& children = Dest.GetChildList();
    children.Clear();
    for (int i = 0; i < Source.GetChildList().Count(); ++i)
        if (auto* child = Source.Items(i))
            if (auto* copy = dynamic_cast<TElXTreeDataTreeItem*>(&children.Add()))
                CopyDataTreeItem(*child, *copy);
}
} // namespace

void CopyDataTree(const TElXTreeDataTreeList& Source, TElXTreeDataTreeList& Dest)
{
    // Copying a list onto itself would clear the source first.
    if (&Source == &Dest)
        return;
    Dest.BeginUpdate();
    Dest.Clear();
    for (int i = 0; i < Source.Count(); ++i)
        CopyDataTreeItem(*Source.Items(i), Dest.AddItem());
    Dest.EndUpdate();
}

void LoadDataTreePictures(TElXTreeDataTreeList& AList)
{
    AList.ForEachItem([](TDataTreeItem& item) {
        auto* entry = dynamic_cast<TElXTreeDataTreeItem*>(&item);
        if (!entry)
            return;
        QPixmap picture;
        if (!entry->GetPictureName().isEmpty()) {
            // A failure is caught per entry, so one unloadable resource does not keep the others
            // from getting their pictures.
            try {
                ResourceHelper::LoadPictureFromResource(picture, entry->GetPictureName(), QStringLiteral("JPG"));
            } catch (const std::exception&) {
                picture = QPixmap();
            }
        }
        // Runs also with an empty picture, so an entry whose name was cleared or no longer loads
        // loses its earlier one.
        entry->SetPicture(picture);
    });
}

// ---- TDataTreeComp

TDataTreeComp::TDataTreeComp(QObject* AOwner)
    : QObject(AOwner), FDataTree(std::make_unique<TElXTreeDataTreeList>())
{
    setObjectName(QStringLiteral("DataTreeComp"));
}

TDataTreeComp::~TDataTreeComp() = default;

// All previous entry objects are replaced, so rows filled from the old tree must be filled again
// before their entries are used.
void TDataTreeComp::SetDataTree(const TElXTreeDataTreeList& Value)
{
    CopyDataTree(Value, *FDataTree);
}

void TDataTreeComp::Notification(QObject* AComponent, bool ARemoving)
{
    // Must be called while the object is still a QAction; once only its QObject part is left the
    // cast gives null and nothing happens here, and the QPointer in each entry drops the link
    // instead.
    auto* action = qobject_cast<QAction*>(AComponent);
    if (!ARemoving || !action)
        return;
    FDataTree->ForEachItem([action](TDataTreeItem& item) {
        auto* entry = dynamic_cast<TElXTreeDataTreeItem*>(&item);
        if (entry && entry->GetAction() == action)
            entry->SetAction(nullptr);
    });
}

void TDataTreeComp::LoadFromStream(const QByteArray& AStream)
{
    QObject* owner = parent();
    FDataTree->LoadFromStream(AStream, [owner](const QString& name) -> QAction* {
        // Without an owner no action is found, so only streams that name no action can be loaded.
        return owner ? owner->findChild<QAction*>(name) : nullptr;
    });
}
