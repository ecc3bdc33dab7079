/*
 * A multi-column tree built on QTreeWidget, whose items keep their texts, colours and check state
 * in their own fields and hand them to the view through data(). Edits and clicks come back through
 * setData(), which passes ticks to the tree for radio groups and branch propagation and edits to
 * the validation handler. Sorting works from one list of sort sections, filled by header clicks or
 * by calls, and rebuilds each level of children in order. Between BeginUpdate and EndUpdate a sort
 * is only noted and runs once at the end. Deleting an item in the tree reports it and its branch
 * to OnItemDeletion.
 */
#include "ui_TreeControl.h"
#include "ui_HeaderTitles.h"
#include "ui_Boundary.h"
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace ui {

namespace {

// Paints the optional cell lines over the standard item look.
class TreeLinesDelegate : public QStyledItemDelegate {
public:
    // The tree is also the delegate's QObject parent, so FTree stays valid as long as the delegate
    // lives.
    explicit TreeLinesDelegate(TreeControl* tree) : QStyledItemDelegate(tree), FTree(tree) {}
    // Takes over the drawing only for radio buttons, which exist in column 0 alone, and for cells
    // whose item is marked as HTML and whose text also passes IsHtmlText. The remaining cells get
    // Qt's standard look.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* item = FTree->ItemOf(index);
        const bool radio = item && index.column() == 0 && item->GetCheckBoxType() == CheckBoxType::RadioButton;
        const bool html = item && item->IsHtml() && IsHtmlText(item->CellText(index.column()));
        if (radio || html) {
            QStyleOptionViewItem o(option);
            // The option handed in is const and not yet filled with the cell's text, font and
            // check state, so a copy is completed from the model first.
            initStyleOption(&o, index);
            PaintSpecialItem(painter, o, radio, html);
        } else {
            QStyledItemDelegate::paint(painter, option, index);
        }
        // Drawn last, so that the item's background cannot cover the lines.
        PaintCellLines(painter, option, FTree->HorizontalLines(), FTree->VerticalLines());
    }

private:
    TreeControl* FTree;
};

// Appends the TreeItems below parent, but not parent itself, depth first: an item comes before its
// children, as on the screen. The walk also goes down through items it does not collect, so a
// selected child of an unselected parent is found.
void CollectTreeItems(QTreeWidgetItem* parent, std::vector<TreeItem*>& out, bool selectedOnly)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* c = parent->child(i);
        if (auto* t = dynamic_cast<TreeItem*>(c); t && (!selectedOnly || t->isSelected()))
            out.push_back(t);
        CollectTreeItems(c, out, selectedOnly);
    }
}

// Reports an item before its children. Calls the handler without testing it, so the caller must
// first check that OnItemDeletion is set.
void NotifyTreeDeletion(TreeControl* tree, QTreeWidgetItem* item)
{
    if (auto* t = dynamic_cast<TreeItem*>(item))
        tree->OnItemDeletion(t);
    for (int i = 0; i < item->childCount(); ++i)
        NotifyTreeDeletion(tree, item->child(i));
}

} // namespace

// ---------------------------------------------------------------- TreeItem

TreeItem::TreeItem() : QTreeWidgetItem(ItemType)
{
}

TreeItem::~TreeItem()
{
    // Children are detached from the view before Qt deletes them, so this
    // item speaks for its whole branch.
    if (TreeControl* tree = Tree(); tree && tree->OnItemDeletion)
        NotifyTreeDeletion(tree, this);
}

// Null while the item is in no tree, for instance before it is added or after TakeItem; callers
// have to test for that.
TreeControl* TreeItem::Tree() const
{
    return qobject_cast<TreeControl*>(treeWidget());
}

TreeItem* TreeItem::Parent() const
{
    return dynamic_cast<TreeItem*>(parent());
}

// Counts the ancestors: 0 for a top-level item, 2 for a grandchild of one. Qt gives no parent for
// top-level items, so the invisible root is not counted.
int TreeItem::Level() const
{
    int level = 0;
    for (QTreeWidgetItem* p = parent(); p; p = p->parent())
        ++level;
    return level;
}

// Position among the siblings, or -1 for an item with neither a parent nor a tree. The casts are
// there because Qt's search functions take non-const pointers.
int TreeItem::Index() const
{
    if (QTreeWidgetItem* p = parent())
        return p->indexOfChild(const_cast<TreeItem*>(this));
    if (QTreeWidget* w = treeWidget())
        return w->indexOfTopLevelItem(const_cast<TreeItem*>(this));
    return -1;
}

TreeItem* TreeItem::Child(int index) const
{
    return dynamic_cast<TreeItem*>(child(index));
}

void TreeItem::SetText(const QString& text)
{
    if (FText == text)
        return;
    FText = text;
    Changed();
}

// The index counts the texts after the item's own one, so index 0 is shown in view column 1. An
// index out of range gives an empty string, which lets a row hold fewer texts than the tree has
// sections.
QString TreeItem::ColumnText(int index) const
{
    return index >= 0 && index < int(FColumns.size()) ? FColumns[std::size_t(index)].Text : QString();
}

void TreeItem::SetColumnText(int index, const QString& text)
{
    if (index < 0)
        return;
    // The list grows to reach the index: setting index 2 on an empty list makes three entries,
    // with the first two left without text.
    if (index >= int(FColumns.size()))
        FColumns.resize(std::size_t(index) + 1);
    FColumns[std::size_t(index)].Text = text;
    Changed();
}

QStringList TreeItem::ColumnTexts() const
{
    QStringList out;
    out.reserve(qsizetype(FColumns.size()));
    for (const ColumnEntry& e : FColumns)
        out << e.Text;
    return out;
}

// Replaces the whole list, so the objects attached to the former texts are dropped and each new
// entry starts with object 0.
void TreeItem::SetColumnTexts(const QStringList& texts)
{
    FColumns.clear();
    for (const QString& t : texts)
        FColumns.push_back({t, 0});
    Changed();
}

void TreeItem::SetColumnTexts(std::initializer_list<QString> texts)
{
    FColumns.clear();
    FColumns.reserve(texts.size());
    for (const QString& t : texts)
        FColumns.push_back({t, 0});
    Changed();
}

void TreeItem::AddColumnText(const QString& text, qintptr object)
{
    FColumns.push_back({text, object});
    Changed();
}

// Entries from index on move one column to the right. The index is clamped: with 3 entries, -1
// inserts at the front and 10 appends.
void TreeItem::InsertColumnText(int index, const QString& text, qintptr object)
{
    index = std::clamp(index, 0, int(FColumns.size()));
    FColumns.insert(FColumns.begin() + index, ColumnEntry{text, object});
    Changed();
}

void TreeItem::DeleteColumnText(int index)
{
    if (index < 0 || index >= int(FColumns.size()))
        return;
    FColumns.erase(FColumns.begin() + index);
    Changed();
}

void TreeItem::ClearColumnTexts()
{
    FColumns.clear();
    Changed();
}

// Gives 0 both for an entry without an object and for an index out of range; compare with
// ColumnTextCount to tell them apart.
qintptr TreeItem::ColumnObject(int index) const
{
    return index >= 0 && index < int(FColumns.size()) ? FColumns[std::size_t(index)].Object : 0;
}

// Can lengthen the list just as SetColumnText does. The object is never part of what data()
// returns, so the view is not told of a change.
void TreeItem::SetColumnObject(int index, qintptr object)
{
    if (index < 0)
        return;
    if (index >= int(FColumns.size()))
        FColumns.resize(std::size_t(index) + 1);
    FColumns[std::size_t(index)].Object = object;
}

// Maps view columns to storage: column 0 is the item's own text, column 3 is entry 2 of the column
// texts.
QString TreeItem::CellText(int column) const
{
    return column == 0 ? FText : ColumnText(column - 1);
}

void TreeItem::SetShowCheckBox(bool v)
{
    FShowCheckBox = v;
    Changed();
}

void TreeItem::SetCheckBoxEnabled(bool v)
{
    FCheckBoxEnabled = v;
    UpdateFlags();
}

void TreeItem::SetCheckBoxType(CheckBoxType t)
{
    FCheckBoxType = t;
    UpdateFlags();
}

void TreeItem::SetCheckBoxState(Qt::CheckState s)
{
    if (FCheckState == s)
        return;
    FCheckState = s;
    Changed();
}

void TreeItem::SetParentColors(bool v) { FParentColors = v; Changed(); }
void TreeItem::SetColor(const QColor& c) { FColor = c; Changed(); }
void TreeItem::SetBkColor(const QColor& c) { FBkColor = c; Changed(); }
void TreeItem::SetRowBkColor(const QColor& c) { FRowBkColor = c; Changed(); }
void TreeItem::SetUseBkColor(bool v) { FUseBkColor = v; Changed(); }
void TreeItem::SetBold(bool v) { FBold = v; Changed(); }
void TreeItem::SetItalic(bool v) { FItalic = v; Changed(); }
void TreeItem::SetStrikeOut(bool v) { FStrikeOut = v; Changed(); }
void TreeItem::SetImageIndex(int index) { FImageIndex = index; Changed(); }
// Unlike its neighbours this does not call Changed(): data() reads the hint at the moment the view
// asks for a tool tip.
void TreeItem::SetHint(const QString& hint) { FHint = hint; }
void TreeItem::SetIsHtml(bool v) { FHtml = v; Changed(); }

// Keyed by view column, with 0 for the item's own text, while the column-text indexes start one
// column later.
void TreeItem::SetCellStyle(int column, const CellStyle& style)
{
    FCellStyles[column] = style;
    Changed();
}

void TreeItem::ClearCellStyle(int column)
{
    if (FCellStyles.erase(column))
        Changed();
}

// The pointer leads into the item's own map; do not keep it past a ClearCellStyle for that column.
const TreeItem::CellStyle* TreeItem::FindCellStyle(int column) const
{
    const auto found = FCellStyles.find(column);
    return found == FCellStyles.end() ? nullptr : &found->second;
}

// Qt keeps the expanded state in the view, so expanding or collapsing has no effect on an item
// that is not in a tree yet.
void TreeItem::Expand(bool recursive)
{
    setExpanded(true);
    if (recursive)
        for (int i = 0; i < childCount(); ++i)
            if (TreeItem* c = Child(i))
                c->Expand(true);
}

void TreeItem::Collapse(bool recursive)
{
    if (recursive)
        for (int i = 0; i < childCount(); ++i)
            if (TreeItem* c = Child(i))
                c->Collapse(true);
    setExpanded(false);
}

bool TreeItem::ForceButtons() const
{
    return childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

// Switching off returns to Qt's default, where the expand button shows only if there are children;
// it does not hide the button of an item that has some.
void TreeItem::SetForceButtons(bool v)
{
    setChildIndicatorPolicy(v ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TreeItem::SetAllowEdit(bool v)
{
    FAllowEdit = v;
    UpdateFlags();
}

// Derives the Qt flags from the item's fields and from the tree. Since editing needs both the
// item's permission and an editable tree, this has to run again when the item enters a tree or the
// tree's Editable changes.
void TreeItem::UpdateFlags()
{
    Qt::ItemFlags f = flags();
    const TreeControl* tree = Tree();
    f.setFlag(Qt::ItemIsUserCheckable, FCheckBoxEnabled);
    // With this flag Qt's click cycle includes the partial state; the other box types only switch
    // between checked and unchecked.
    f.setFlag(Qt::ItemIsUserTristate, FCheckBoxType == CheckBoxType::ThreeState);
    f.setFlag(Qt::ItemIsEditable, FAllowEdit && tree && tree->Editable());
    // Setting flags notifies the view, so an unchanged value is not written again.
    if (f != flags())
        setFlags(f);
}

// Answers the view from the item's fields instead of Qt's own storage. An empty QVariant means
// "nothing special", and the view then uses its default. Roles not handled here stay with
// QTreeWidgetItem.
QVariant TreeItem::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellText(column);
    case Qt::CheckStateRole:
        // A box needs both switches, the item's and the tree's. Without a value for this role the
        // view draws no box at all.
        if (column == 0 && FShowCheckBox) {
            const TreeControl* tree = Tree();
            if (tree && tree->ShowCheckboxes())
                return int(FCheckState);
        }
        return {};
    case Qt::DecorationRole:
        if (column == 0 && FImageIndex >= 0)
            if (const TreeControl* tree = Tree())
                return tree->Image(FImageIndex);
        return {};
    case Qt::FontRole:
        // A cell style replaces the item's font flags instead of adding to them: in a bold item, a
        // cell whose style has Bold off is drawn in normal weight.
        if (const CellStyle* cell = FindCellStyle(column)) {
            QFont f = treeWidget() ? treeWidget()->font() : QFont();
            f.setBold(cell->Bold);
            f.setStrikeOut(cell->StrikeOut);
            return f;
        }
        if (FBold || FItalic || FStrikeOut) {
            QFont f = treeWidget() ? treeWidget()->font() : QFont();
            f.setBold(FBold);
            f.setItalic(FItalic);
            f.setStrikeOut(FStrikeOut);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        // The cell's own colour comes first and applies even when the item takes its parent
        // colours; FParentColors only switches off the item-wide colour below.
        if (const CellStyle* cell = FindCellStyle(column); cell && cell->Color.isValid())
            return cell->Color;
        if (!FParentColors && FColor.isValid())
            return FColor;
        return {};
    case Qt::BackgroundRole:
        if (!FParentColors && FUseBkColor) {
            // The first column and the rest of the row have separate backgrounds, and FUseBkColor
            // governs both.
            const QColor& c = column == 0 ? FBkColor : FRowBkColor;
            if (c.isValid())
                return c;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Cells follow the alignment of their header section, so it is set once per column and not
        // per item.
        if (const TreeControl* tree = Tree())
            return int(tree->SectionAlignment(column));
        return {};
    case Qt::ToolTipRole:
        return FHint.isEmpty() ? QVariant() : QVariant(FHint);
    default:
        return QTreeWidgetItem::data(column, role);
    }
}

// Entry point for changes made in the view. The plain setters do not come through here, so
// OnItemChange and the validator run for edits, not for SetText or SetColumnText called by the
// program.
void TreeItem::setData(int column, int role, const QVariant& value)
{
    if (role == Qt::CheckStateRole && column == 0) {
        // Only the view writes the check state this way: a user click.
        const auto s = Qt::CheckState(value.toInt());
        if (TreeControl* tree = Tree())
            tree->UserChecked(this, s);
        else
            SetCheckBoxState(s);
        return;
    }
    if (role == Qt::EditRole) {
        QString text = value.toString();
        bool accept = true;
        TreeControl* tree = Tree();
        if (tree && tree->OnInplaceEditorValidate)
            tree->OnInplaceEditorValidate(this, column, text, accept);
        // A refused edit leaves the old text in place and does not reach OnItemChange.
        if (!accept)
            return;
        if (column == 0)
            SetText(text);
        else
            SetColumnText(column - 1, text);
        if (tree && tree->OnItemChange)
            tree->OnItemChange(this, column);
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}

// Used when Qt itself compares items. Outside a TreeControl, or against an item of another class,
// Qt's own comparison applies.
bool TreeItem::operator<(const QTreeWidgetItem& other) const
{
    const TreeControl* tree = Tree();
    const auto* o = dynamic_cast<const TreeItem*>(&other);
    if (!tree || !o)
        return QTreeWidgetItem::operator<(other);
    return tree->CompareItems(*this, *o) < 0;
}

// ------------------------------------------------------------- TreeControl

TreeControl::TreeControl(QWidget* parent) : QTreeWidget(parent)
{
    // The header is replaced first, because the lines below configure and connect whatever
    // header() returns at that moment.
    setHeader(new BandedHeaderView(this));
    setColumnCount(1);
    // One section without a name, which the first AddSection call takes over.
    setHeaderLabels({QString()});
    setItemDelegate(new TreeLinesDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    header()->setSortIndicatorShown(false);
    KeepTitlesWhole(*header());
    ui::Connect(header(), &QHeaderView::sectionClicked, this, &TreeControl::HeaderClicked);
    // The lambdas look at the handler when the signal arrives, so handlers may be set, replaced or
    // emptied at any time after construction.
    ui::Connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (OnSelectionChanged)
            OnSelectionChanged();
    });
    ui::Connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur, QTreeWidgetItem*) {
        if (OnItemFocused)
            OnItemFocused(dynamic_cast<TreeItem*>(cur));
    });
    ui::Connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (OnDblClick)
            OnDblClick(dynamic_cast<TreeItem*>(item), column);
    });
    // Qt reports an expansion after it has happened, so a refusal by the handler collapses the
    // item again. That in turn runs OnItemCollapsed.
    ui::Connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        auto* t = dynamic_cast<TreeItem*>(item);
        bool allow = true;
        if (t && OnItemExpanding)
            OnItemExpanding(t, allow);
        if (!allow)
            item->setExpanded(false);
    });
    ui::Connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (OnItemCollapsed)
            OnItemCollapsed(dynamic_cast<TreeItem*>(item));
    });
}

TreeControl::~TreeControl()
{
    // Handlers may point into an owner that is already gone.
    OnItemDeletion = nullptr;
    // The items are deleted later, by the base class, so destroying the tree does not report them
    // one by one.
    OnSelectionChanged = nullptr;
    OnItemFocused = nullptr;
}

TreeItem* TreeControl::AddItem(TreeItem* parent)
{
    return InsertItem(parent, ChildCount(parent));
}

// The index is clamped to the existing children: with 3 children, -1 puts the item first and 99
// puts it last. The tree owns the new item.
TreeItem* TreeControl::InsertItem(TreeItem* parent, int index)
{
    TreeItem* item = NewItem();
    index = std::clamp(index, 0, ChildCount(parent));
    if (parent)
        parent->insertChild(index, item);
    else
        insertTopLevelItem(index, item);
    // Only now does the item know its tree, which the editable flag depends on.
    item->UpdateFlags();
    return item;
}

void TreeControl::AddExistingItem(TreeItem* parent, TreeItem* item) { AddExistingItems(parent, {item}); }

// Adds prepared branches in a single call to Qt and skips null entries. The items must not belong
// to a tree or parent already; from here on this tree owns them.
void TreeControl::AddExistingItems(TreeItem* parent, const std::vector<TreeItem*>& items)
{
    QList<QTreeWidgetItem*> list;
    list.reserve(qsizetype(items.size()));
    for (TreeItem* item : items)
        if (item)
            list << item;
    if (list.isEmpty())
        return;
    if (parent)
        parent->addChildren(list);
    else
        addTopLevelItems(list);
    std::vector<TreeItem*> branch;
    for (TreeItem* item : items)
        if (item) {
            // CollectTreeItems leaves out its starting item, so the item is added by hand. The
            // whole branch needs new flags, since they were worked out while it had no tree.
            branch.push_back(item);
            CollectTreeItems(item, branch, false);
        }
    for (TreeItem* t : branch)
        t->UpdateFlags();
}

// Detaches the item with its children without deleting it, so OnItemDeletion does not run and the
// caller becomes the owner. Null or an item of another tree gives null.
TreeItem* TreeControl::TakeItem(TreeItem* item)
{
    if (!item || item->treeWidget() != this)
        return nullptr;
    if (QTreeWidgetItem* p = item->parent())
        p->removeChild(item);
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
    return item;
}

// The destructors do the work: TreeItem's reports the branch, Qt's then removes the item from the
// view. Null is allowed.
void TreeControl::DeleteItem(TreeItem* item)
{
    delete item;
}

// Reports the items while the tree is still whole, so the handler can look at parents and
// siblings.
void TreeControl::Clear()
{
    if (OnItemDeletion)
        for (int i = 0; i < topLevelItemCount(); ++i)
            NotifyTreeDeletion(this, topLevelItem(i));
    // With the handler put aside during clear(), no destructor can report an item a second time.
    // It is emptied explicitly because a moved-from object need not be empty.
    const auto handler = std::move(OnItemDeletion);
    OnItemDeletion = nullptr;
    clear();
    OnItemDeletion = handler;
}

int TreeControl::ChildCount(TreeItem* parent) const
{
    return parent ? parent->childCount() : topLevelItemCount();
}

TreeItem* TreeControl::Child(TreeItem* parent, int index) const
{
    QTreeWidgetItem* c = parent ? parent->child(index) : topLevelItem(index);
    return dynamic_cast<TreeItem*>(c);
}

// Walks the whole tree on each call; keep the result instead of calling it in a loop.
int TreeControl::ItemCount() const
{
    return int(AllItems().size());
}

std::vector<TreeItem*> TreeControl::AllItems() const
{
    std::vector<TreeItem*> out;
    CollectTreeItems(invisibleRootItem(), out, false);
    return out;
}

TreeItem* TreeControl::FindChildByTag(TreeItem* parent, int tag) const
{
    for (int i = 0; i < ChildCount(parent); ++i)
        if (TreeItem* c = Child(parent, i); c && c->Tag() == tag)
            return c;
    return nullptr;
}

// A negative column compares the item's Data(); otherwise column is an index into the column
// texts. The count is checked because ColumnObject returns 0 out of range, and a search for 0
// would then match items without that column.
TreeItem* TreeControl::FindChildByData(TreeItem* parent, int column, qintptr data) const
{
    for (int i = 0; i < ChildCount(parent); ++i) {
        TreeItem* c = Child(parent, i);
        if (!c)
            continue;
        if (column < 0 ? c->Data() == data : (column < c->ColumnTextCount() && c->ColumnObject(column) == data))
            return c;
    }
    return nullptr;
}

TreeItem* TreeControl::ItemAt(const QPoint& viewportPos) const
{
    return dynamic_cast<TreeItem*>(itemAt(viewportPos));
}

void TreeControl::SetSections(const QStringList& captions)
{
    // Tells AddSection that the sections are real ones, so that it appends after them.
    FSectionsSet = true;
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
}

// Returns the index of the section: on a new tree the first call gives 0 and the second 1. A
// negative width leaves the column as wide as it is.
int TreeControl::AddSection(const QString& caption, int width)
{
    // A new tree has one unnamed section; the first AddSection takes it.
    const int index = FSectionsSet ? columnCount() : 0;
    FSectionsSet = true;
    setColumnCount(index + 1);
    headerItem()->setText(index, caption);
    if (width >= 0)
        setColumnWidth(index, width);
    return index;
}

QString TreeControl::SectionText(int section) const
{
    return headerItem()->text(section);
}

void TreeControl::SetSectionText(int section, const QString& text)
{
    headerItem()->setText(section, text);
}

// Left and vertically centred unless set otherwise. TreeItem::data() asks here for the cells of
// the column too.
Qt::Alignment TreeControl::SectionAlignment(int section) const
{
    const QVariant v = headerItem()->data(section, Qt::TextAlignmentRole);
    return v.isValid() ? Qt::Alignment(v.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
}

void TreeControl::SetSectionAlignment(int section, Qt::Alignment a)
{
    headerItem()->setData(section, Qt::TextAlignmentRole, int(a));
    // The cells take their alignment from the header item, so they have to be repainted along with
    // it.
    viewport()->update();
}

void TreeControl::SetHeaderBands(const std::vector<HeaderBand>& bands)
{
    if (auto* h = qobject_cast<BandedHeaderView*>(header()))
        h->SetBands(bands);
}

std::vector<HeaderBand> TreeControl::HeaderBands() const
{
    auto* h = qobject_cast<BandedHeaderView*>(header());
    return h ? h->Bands() : std::vector<HeaderBand>();
}

QColor TreeControl::SectionColor(int section) const
{
    const QVariant v = headerItem()->data(section, Qt::BackgroundRole);
    return v.canConvert<QBrush>() ? v.value<QBrush>().color() : QColor();
}

// An invalid colour removes the setting, after which SectionColor returns an invalid colour again.
void TreeControl::SetSectionColor(int section, const QColor& color)
{
    if (section < 0 || section >= columnCount())
        return;
    headerItem()->setData(section, Qt::BackgroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
}

TreeItem* TreeControl::ItemOf(const QModelIndex& index) const
{
    return dynamic_cast<TreeItem*>(itemFromIndex(index));
}

void TreeControl::AutoSizeColumns()
{
    for (int i = 0; i < columnCount(); ++i)
        resizeColumnToContents(i);
}

void TreeControl::SetShowCheckboxes(bool v)
{
    FShowCheckboxes = v;
    viewport()->update();
}

void TreeControl::SetCheckStateRecursive(TreeItem* item, Qt::CheckState state)
{
    if (!item)
        return;
    if (item->CheckBoxState() != state)
        item->SetCheckBoxState(state);
    // Goes on even where the item already had the state, since its children may differ.
    for (int i = 0; i < item->ChildCount(); ++i)
        SetCheckStateRecursive(item->Child(i), state);
}

void TreeControl::UpdateParentCheckStates(TreeItem* item)
{
    UpdateParentCheckStatesOf(item);
}

// Applies a click on a box. It stores states through SetCheckBoxState, not setData(), so it does
// not call itself. OnItemChecked runs once, for the clicked item, and not for others that change
// with it.
void TreeControl::UserChecked(TreeItem* item, Qt::CheckState state)
{
    if (item->GetCheckBoxType() == CheckBoxType::RadioButton) {
        // A radio button is cleared only by ticking another of its group.
        if (state != Qt::Checked || item->Checked())
            return;
        // A radio group is the set of RadioButton items under one parent; siblings with other box
        // types keep their state.
        QTreeWidgetItem* parent = item->parent() ? item->parent() : invisibleRootItem();
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* sibling = dynamic_cast<TreeItem*>(parent->child(i));
                sibling && sibling != item && sibling->GetCheckBoxType() == CheckBoxType::RadioButton)
                sibling->SetCheckBoxState(Qt::Unchecked);
        item->SetCheckBoxState(Qt::Checked);
        if (FCheckPropagation)
            UpdateParentCheckStates(item->Parent());
        if (OnItemChecked)
            OnItemChecked(item);
        return;
    }
    if (FCheckPropagation) {
        // A user tick is never "partial": the cycle of a three-state box that
        // reached grayed goes on to checked for the whole branch.
        if (state == Qt::PartiallyChecked && item->ChildCount() > 0)
            state = Qt::Checked;
        // Downwards first, then upwards: the parents' states are worked out from children that are
        // already final.
        SetCheckStateRecursive(item, state);
        // A box with children becomes a two-state one, so later clicks on it no longer pass
        // through the partial state.
        if (item->ChildCount() > 0)
            item->SetCheckBoxType(CheckBoxType::Normal);
        UpdateParentCheckStates(item->Parent());
    } else {
        item->SetCheckBoxState(state);
    }
    if (OnItemChecked)
        OnItemChecked(item);
}

void TreeControl::SetMultiSelect(bool v)
{
    setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

TreeItem* TreeControl::ItemFocused() const
{
    return dynamic_cast<TreeItem*>(currentItem());
}

void TreeControl::SetItemFocused(TreeItem* item)
{
    if (item)
        setCurrentItem(item);
    else
        setCurrentItem(nullptr);
}

// Prefers the focused item when it is selected. With multiple selection the focus may be on an
// unselected item; then the first selected one in tree order is returned.
TreeItem* TreeControl::Selected() const
{
    TreeItem* cur = ItemFocused();
    if (cur && cur->isSelected())
        return cur;
    const auto sel = SelectedItems();
    return sel.empty() ? nullptr : sel.front();
}

std::vector<TreeItem*> TreeControl::SelectedItems() const
{
    std::vector<TreeItem*> out;
    // Qt's list is used only to skip the walk when nothing is selected; the walk gives the items
    // in tree order.
    if (selectedItems().isEmpty())
        return out;
    CollectTreeItems(invisibleRootItem(), out, true);
    return out;
}

void TreeControl::FullExpand()
{
    BeginUpdate();
    expandAll();
    EndUpdate();
}

void TreeControl::FullCollapse()
{
    collapseAll();
}

// A column already in the list keeps its place, and so its priority; only its direction changes.
// Returns false, with the list untouched, for a column the tree does not have.
bool AddToSortList(std::vector<SortSection>& list, int column, Qt::SortOrder order, int columnCount)
{
    if (column < 0 || column >= columnCount)
        return false;
    auto it = std::find_if(list.begin(), list.end(), [&](const SortSection& s) { return s.Column == column; });
    if (it != list.end())
        it->Order = order;
    else
        list.push_back({column, order});
    return true;
}

void TreeControl::SetSortMode(HeaderSortMode m)
{
    FSortMode = m;
    header()->setSectionsClickable(m != HeaderSortMode::None);
}

// The rows stay in the order they have; only later sorts are affected.
void TreeControl::ClearSortList()
{
    FSortList.clear();
    header()->setSortIndicatorShown(false);
}

void TreeControl::AddSortSection(int column, Qt::SortOrder order, bool reSort)
{
    if (AddToSortList(FSortList, column, order, columnCount()) && reSort)
        Sort();
}

// The first section that tells the items apart decides. With column 1 ascending and column 0
// descending, items equal in column 1 go on to column 0, where a result of -1 is turned into 1.
// Returns 0 if no section differs.
int TreeControl::CompareItems(const TreeItem& a, const TreeItem& b) const
{
    for (const SortSection& s : FSortList) {
        const int c = OnCompareItems ? OnCompareItems(&a, &b, s.Column) : CompareItemTexts(a.CellText(s.Column), b.CellText(s.Column));
        if (c != 0)
            return s.Order == Qt::AscendingOrder ? c : -c;
    }
    return 0;
}

void TreeControl::SortChildren(QTreeWidgetItem* parent)
{
    QList<QTreeWidgetItem*> kids = parent->takeChildren();
    // A stable sort, so items that compare equal keep their present order.
    std::stable_sort(kids.begin(), kids.end(), [this](QTreeWidgetItem* x, QTreeWidgetItem* y) {
        auto* a = dynamic_cast<TreeItem*>(x);
        auto* b = dynamic_cast<TreeItem*>(y);
        return a && b && CompareItems(*a, *b) < 0;
    });
    parent->addChildren(kids);
    for (QTreeWidgetItem* k : kids)
        if (k->childCount() > 0)
            SortChildren(k);
}

void TreeControl::Sort()
{
    if (FSortList.empty())
        return;
    if (IsUpdating()) {
        FSorting = true;   // done by the last EndUpdate
        return;
    }
    // Taking children out loses selection, focus and expansion; put them back.
    const auto all = AllItems();
    // Collected before the items are taken out, because expansion and selection can only be read
    // while they are in the view.
    std::vector<TreeItem*> expanded, selected;
    for (TreeItem* t : all) {
        if (t->isExpanded())
            expanded.push_back(t);
        if (t->isSelected())
            selected.push_back(t);
    }
    TreeItem* focused = ItemFocused();
    // The selection and focus end up as they were, so the tree's handlers must not see the steps
    // in between.
    const bool blocked = blockSignals(true);
    SortChildren(invisibleRootItem());
    for (TreeItem* t : all)
        t->UpdateFlags();
    for (TreeItem* t : expanded)
        t->setExpanded(true);
    // NoUpdate moves the focus without touching the selection, which is restored separately below.
    if (focused)
        setCurrentItem(focused, 0, QItemSelectionModel::NoUpdate);
    for (TreeItem* t : selected)
        t->setSelected(true);
    blockSignals(blocked);
    header()->setSortIndicatorShown(true);
    // The header can show one arrow, so it marks the section with the highest priority.
    header()->setSortIndicator(FSortList.front().Column, FSortList.front().Order);
}

void TreeControl::HeaderClicked(int section)
{
    if (FSortMode == HeaderSortMode::None)
        return;
    auto it = std::find_if(FSortList.begin(), FSortList.end(), [&](const SortSection& s) { return s.Column == section; });
    // In Click mode the clicked section becomes the only one. It turns descending only if it
    // already led the list in ascending order: clicking 2, 2, 0 gives 2 ascending, 2 descending, 0
    // ascending. In the other mode, clicks add sections with lower priority or reverse one in its
    // place.
    if (FSortMode == HeaderSortMode::Click) {
        const Qt::SortOrder order = (it != FSortList.end() && it == FSortList.begin() && it->Order == Qt::AscendingOrder)
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        FSortList.assign(1, SortSection{section, order});
    } else if (it != FSortList.end()) {
        it->Order = it->Order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        FSortList.push_back({section, Qt::AscendingOrder});
    }
    Sort();
}

void TreeControl::SetEditable(bool v)
{
    FEditable = v;
    setEditTriggers(v ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed)
                      : QAbstractItemView::NoEditTriggers);
    // The triggers alone are not enough: Qt opens an editor only on items whose flags allow it.
    for (TreeItem* t : AllItems())
        t->UpdateFlags();
}

// Calls may be nested; only the outermost pair switches painting off and on.
void TreeControl::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        setUpdatesEnabled(false);
}

void TreeControl::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count never drops below zero.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount > 0)
        return;
    // The count is zero by now, so Sort does its work instead of putting it off again. Painting is
    // still off, and the new order appears in one step.
    if (FSorting) {
        FSorting = false;
        Sort();
    }
    setUpdatesEnabled(true);
}

} // namespace ui
