/*
 * Keeps a tree of rows and cells with their values, texts, styles and flags, and shows it in a
 * QTreeView through a model. A change to a cell goes to its row and from there to the model, once
 * the row is in the tree. Between BeginUpdate and the outermost EndUpdate, focus, row selection,
 * sorting and cell widgets are kept as pending and then applied in a fixed order. An optional
 * second view lies over the first columns and shares the scroll position, open rows and hidden
 * rows. FSyncing keeps the view's signals from reaching the user's handlers while stored flags are
 * being copied into the views.
 */
#include "ui_GridTree.h"
#include "ui_HeaderTitles.h"
#include <QCoreApplication>
#include "ui_GridTreeFixed.h"
#include "ui_GridTreeModel.h"
#include "ui_Boundary.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QLocale>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace ui {

namespace {

// The type of the value chooses the format first, and the column definition supplies the details.
// An invalid or null value gives an empty text.
QString FormatCellValue(const QVariant& v, const GridColumn& def)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(def.DateFormat);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(def.DateFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        // Money has a fixed number of decimals: 2.5 with Decimals = 2 shows as 2.50.
        if (def.Editor == EditorKind::Money)
            return QLocale::c().toString(v.toDouble(), 'f', def.Decimals);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not
        // 0.30000000000000004.
        return QLocale::c().toString(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return {};
    default:
        break;
    }
    if (def.Editor == EditorKind::Combo && v.canConvert<int>()) {
        const int i = v.toInt();
        // An index outside the list falls through to the plain text: with three items, 2 shows the
        // last one and 3 shows as the number 3.
        if (i >= 0 && i < def.ComboItems.size())
            return def.ComboItems[i];
    }
    return v.toString();
}

// One shared default definition, so that Column() can return a reference even for an index out of
// range, and a cell without a tree can still be formatted.
const GridColumn& NoColumn()
{
    static const GridColumn none;
    return none;
}

// Visits everything below parent, but not parent itself, each row before its children. The row is
// used again after f returns, so f must not delete it.
void CollectGridRows(const GridRow* parent, const std::function<void(GridRow*)>& f)
{
    for (int i = 0; i < parent->ChildCount(); ++i) {
        GridRow* c = parent->Child(i);
        f(c);
        if (c->ChildCount() > 0)
            CollectGridRows(c, f);
    }
}

} // namespace

// ---------------------------------------------------------------- GridCell

GridCell::~GridCell()
{
    // The cell owns its widget and deletes it here. Code that wants to keep the widget has to
    // clear this pointer first, as TakeCellWidget does.
    if (FExtra && FExtra->Widget)
        delete FExtra->Widget.data();
}

// The block is made on first write. Readers test FExtra and use defaults without it, so a plain
// cell costs no more than the empty pointer.
GridCell::Extra& GridCell::ExtraData()
{
    if (!FExtra)
        FExtra = std::make_unique<Extra>();
    return *FExtra;
}

// A text of its own wins over the formatted value. The test is for a null string, not an empty
// one: an empty own text is a valid choice and shows a blank cell.
QString GridCell::Text() const
{
    if (!FText.isNull())
        return FText;
    const GridTreeControl* tree = FRow ? FRow->Tree() : nullptr;
    return FormatCellValue(FValue, tree ? tree->Column(FColumn) : NoColumn());
}

void GridCell::SetText(const QString& text)
{
    // Null would mean "no own text" and bring the formatted value back, so it is stored as an
    // empty string.
    FText = text.isNull() ? QStringLiteral("") : text;
    Changed();
}

void GridCell::SetValue(const QVariant& value)
{
    FValue = value;
    // Drops the own text, so that Text() formats the new value instead of showing what belonged to
    // the old one.
    FText = QString();
    Changed();
}

// The cell's own flag can only add a box. Where the column's editor is CheckBox, clearing the flag
// does not take the box away.
bool GridCell::HasCheckBox() const
{
    if (FHasCheckBox)
        return true;
    const GridTreeControl* tree = FRow ? FRow->Tree() : nullptr;
    return tree && tree->Column(FColumn).Editor == EditorKind::CheckBox;
}

void GridCell::SetHasCheckBox(bool v) { FHasCheckBox = v; Changed(); }
void GridCell::SetCheckBoxVisible(bool v) { FCheckVisible = v; Changed(); }
void GridCell::SetCheckBoxEnabled(bool v) { FCheckEnabled = v; Changed(); }
void GridCell::SetCheckBoxType(CheckBoxType t) { FCheckThreeState = t == CheckBoxType::ThreeState; Changed(); }

void GridCell::SetCheckBoxState(Qt::CheckState s)
{
    if (FCheckState == s)
        return;
    FCheckState = quint8(s);
    Changed();
}

void GridCell::SetEnabled(bool v) { FEnabled = v; Changed(); }
void GridCell::SetReadOnly(bool v) { FReadOnly = v; Changed(); }

void GridCell::SetEditor(EditorKind kind, const QStringList& comboItems)
{
    // ExtraData() creates the block when needed, which is why the next line can use FExtra
    // directly.
    ExtraData().Editor = kind;
    FExtra->ComboItems = comboItems;
}

EditorKind GridCell::EditorOverride() const
{
    return FExtra ? FExtra->Editor : EditorKind::None;
}

// An empty list in the cell means that the column's list applies, so a cell cannot replace the
// column's choices with none.
QStringList GridCell::ComboItems() const
{
    if (FExtra && !FExtra->ComboItems.isEmpty())
        return FExtra->ComboItems;
    const GridTreeControl* tree = FRow ? FRow->Tree() : nullptr;
    return tree ? tree->Column(FColumn).ComboItems : QStringList();
}

// Once this block exists the cell no longer takes Bold and StrikeOut from its row. Setting just a
// colour is enough to cut that link; ResetStyle restores it.
GridCell::Style& GridCell::OwnStyleData()
{
    if (!FStyle)
        FStyle = std::make_unique<Style>();
    return *FStyle;
}

void GridCell::ResetStyle() { FStyle.reset(); Changed(); }
void GridCell::UseOwnStyle() { OwnStyleData(); Changed(); }
bool GridCell::Bold() const { return FStyle ? FStyle->Bold : (FRow && FRow->Bold()); }
void GridCell::SetBold(bool v) { OwnStyleData().Bold = v; Changed(); }
bool GridCell::StrikeOut() const { return FStyle ? FStyle->StrikeOut : (FRow && FRow->StrikeOut()); }
void GridCell::SetStrikeOut(bool v) { OwnStyleData().StrikeOut = v; Changed(); }
QColor GridCell::TextColor() const { return FStyle ? FStyle->TextColor : QColor(); }
void GridCell::SetTextColor(const QColor& c) { OwnStyleData().TextColor = c; Changed(); }
QColor GridCell::BkColor() const { return FStyle ? FStyle->BkColor : QColor(); }
void GridCell::SetBkColor(const QColor& c) { OwnStyleData().BkColor = c; Changed(); }
Qt::Alignment GridCell::Alignment() const { return FStyle ? FStyle->Alignment : Qt::Alignment(); }
void GridCell::SetAlignment(Qt::Alignment a) { OwnStyleData().Alignment = a; Changed(); }

Qt::Edges GridCell::Borders() const { return FStyle ? FStyle->Borders : Qt::Edges(); }
void GridCell::SetBorders(Qt::Edges edges) { OwnStyleData().Borders = edges; Changed(); }

int GridCell::RowSpan() const { return FExtra ? FExtra->RowSpan : 1; }

// True for a lower cell of a join, which is drawn as part of another row's cell. The origin itself
// gives false.
bool GridCell::IsJoinedOver() const
{
    return FRow && FRow->Tree() && FRow->Tree()->JoinOrigin(FRow, FColumn) != FRow;
}

QWidget* GridCell::Widget() const { return FExtra ? FExtra->Widget.data() : nullptr; }

bool GridCell::Selected() const
{
    return FRow && FRow->Tree() && FRow->Tree()->IsCellSelected(FRow, FColumn);
}

void GridCell::SetSelected(bool v)
{
    if (FRow && FRow->Tree())
        FRow->Tree()->SetCellSelected(FRow, FColumn, v);
}

void GridCell::Changed()
{
    if (FRow)
        FRow->Changed(FColumn);
}

// ----------------------------------------------------------------- GridRow

GridRow::~GridRow() = default;

// The root is known by having no parent of its own. It is never handed out: a top-level row
// answers null, and the control's methods in turn take null to mean the root.
GridRow* GridRow::Parent() const
{
    return FParent && FParent->FParent ? FParent : nullptr;
}

// A top-level row is at level 0, its child at 1 and its grandchild at 2.
int GridRow::Level() const
{
    int level = 0;
    for (const GridRow* p = Parent(); p; p = p->Parent())
        ++level;
    return level;
}

GridRow* GridRow::Child(int index) const
{
    return index >= 0 && index < int(FChildren.size()) ? FChildren[std::size_t(index)].get() : nullptr;
}

GridRow* GridRow::AddChild()
{
    return FTree ? FTree->AddRow(this) : nullptr;
}

std::unique_ptr<GridCell> GridRow::CreateCell(int)
{
    return std::make_unique<GridCell>();
}

// Creates the cell if it is not there yet, growing the array as needed; a negative column counts
// as 0. The cells are held by pointer, so a reference stays good when the array grows later. Use
// FindCell to look without creating.
GridCell& GridRow::Cell(int column)
{
    column = std::max(column, 0);
    if (column >= int(FCells.size()))
        FCells.resize(std::size_t(column) + 1);
    auto& slot = FCells[std::size_t(column)];
    if (!slot) {
        slot = CreateCell(column);
        slot->FRow = this;
        slot->FColumn = column;
    }
    return *slot;
}

// Gives null both for a column out of range and for a cell nobody has asked for through Cell()
// yet.
const GridCell* GridRow::FindCell(int column) const
{
    return column >= 0 && column < int(FCells.size()) ? FCells[std::size_t(column)].get() : nullptr;
}

QString GridRow::CellText(int column) const
{
    // With virtual mode on and a handler set, the text is asked for on each call and the stored
    // cell is not consulted. The result stays empty when the handler leaves text alone.
    if (FTree && FTree->VirtualMode() && FTree->OnVirtualTextNeeded) {
        QString text;
        FTree->OnVirtualTextNeeded(this, column, text);
        return text;
    }
    const GridCell* c = FindCell(column);
    return c ? c->Text() : QString();
}

QVariant GridRow::CellValue(int column) const
{
    const GridCell* c = FindCell(column);
    return c ? c->Value() : QVariant();
}

int GridRow::CellTag(int column) const
{
    const GridCell* c = FindCell(column);
    return c ? c->Tag() : 0;
}

// A row's check box, image and buttons are reported as a change of column 0 alone, while colours
// and fonts report the row without naming a column.
void GridRow::SetShowCheckBox(bool v) { FShowCheckBox = v; Changed(0); }
void GridRow::SetCheckBoxEnabled(bool v) { FCheckEnabled = v; Changed(0); }

void GridRow::SetCheckBoxType(CheckBoxType t)
{
    FThreeState = t == CheckBoxType::ThreeState;
    FRadio = t == CheckBoxType::RadioButton;
    Changed(0);
}

void GridRow::SetCheckBoxState(Qt::CheckState s)
{
    if (FCheckState == s)
        return;
    FCheckState = quint8(s);
    Changed(0);
}

void GridRow::SetParentColors(bool v) { FParentColors = v; Changed(); }
void GridRow::SetTextColor(const QColor& c) { FTextColor = c; Changed(); }
void GridRow::SetBkColor(const QColor& c) { FBkColor = c; Changed(); }
void GridRow::SetBold(bool v) { FBold = v; Changed(); }
void GridRow::SetStrikeOut(bool v) { FStrikeOut = v; Changed(); }
void GridRow::SetImageIndex(int index) { FImageIndex = index; Changed(0); }
void GridRow::SetIsHtml(bool v) { FHtml = v; Changed(); }

void GridRow::SetHidden(bool v)
{
    FHidden = v;
    // The flag is always stored, but the views are told only for a row in the tree and outside an
    // update. Otherwise SyncBranch compares the flag with the view at EndUpdate.
    if (FTree && FParent && !FTree->IsUpdating())
        FTree->SetRowHiddenInViews(FIndex, FTree->IndexOf(Parent(), 0), v);
}

void GridRow::SetEnabled(bool v) { FEnabled = v; Changed(); }

void GridRow::SetExpanded(bool v)
{
    FExpanded = v;
    // Opening the row in the view can raise the expanded signal, whose handler asks
    // OnItemExpanding. A refusal there sets FExpanded back to false, so the flag may differ from v
    // on return.
    if (FTree && FParent && !FTree->IsUpdating())
        FTree->setExpanded(FTree->IndexOf(this, 0), v);
}

void GridRow::Expand(bool recursive)
{
    SetExpanded(true);
    if (recursive)
        for (auto& c : FChildren)
            c->Expand(true);
}

void GridRow::Collapse(bool recursive)
{
    // Children close first, so the inner rows are already closed when this one is opened again.
    if (recursive)
        for (auto& c : FChildren)
            c->Collapse(true);
    SetExpanded(false);
}

void GridRow::SetForceButtons(bool v) { FForceButtons = v; Changed(0); }

// One selected cell is enough for the row to count as selected. The root, which has no parent,
// never does.
bool GridRow::Selected() const
{
    if (!FTree || !FParent)
        return false;
    for (int c = 0; c < FTree->ColumnCount(); ++c)
        if (FTree->IsCellSelected(this, c))
            return true;
    return false;
}

void GridRow::SetSelected(bool v)
{
    if (!FTree || !FParent)
        return;
    // While updating, the row only waits in FPendingSelect. EndUpdate calls this method again
    // after the model and the views have been brought into line.
    if (FTree->IsUpdating() && FTree->FModel && v) {
        FTree->FPendingSelect.push_back(this);
        return;
    }
    // The selection spans from column 0 to the last one; max keeps the index at 0 when the grid
    // has no columns.
    const int last = std::max(0, FTree->ColumnCount() - 1);
    const QItemSelection sel(FTree->IndexOf(this, 0), FTree->IndexOf(this, last));
    FTree->selectionModel()->select(sel, v ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void GridRow::Changed(int column)
{
    // A row without a tree or a parent has no place in the model, so it can be filled before it is
    // inserted without reporting anything.
    if (FTree && FParent)
        FTree->Model()->RowChanged(this, column);
}

// Renews the back pointers of a whole branch: the tree in each row, the row and column in each
// cell, the parent in each child. Cells and rows reach the control only through these pointers.
// The parent of the topmost row is not set here and is left to the caller.
void GridRow::Attach(GridTreeControl* tree)
{
    FTree = tree;
    for (std::size_t i = 0; i < FCells.size(); ++i)
        if (FCells[i]) {
            FCells[i]->FRow = this;
            FCells[i]->FColumn = int(i);
        }
    for (auto& c : FChildren) {
        c->FParent = this;
        c->Attach(tree);
    }
}

// --------------------------------------------------------- GridTreeControl

GridTreeControl::GridTreeControl(QWidget* parent) : QTreeView(parent)
{
    // The order matters: the header is replaced before anything connects to it, and setModel
    // creates the selection model that the connections further down use.
    setHeader(new BandedHeaderView(this));
    FModel = new GridTreeModel(this);
    setModel(FModel);
    FDelegate = new GridTreeDelegate(this);
    setItemDelegate(FDelegate);
    // Lets the view measure one row for all, which is much faster for long lists. It holds only
    // while text is not wrapped; SetWordWrap switches it.
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setAllColumnsShowFocus(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    KeepTitlesWhole(*header());
    ui::Connect(header(), &QHeaderView::sectionClicked, this, &GridTreeControl::HeaderClicked);
    ui::Connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (FHasJoins)
            viewport()->update();   // every piece of a joined cell shows its origin's state
        if (OnSelectionChanged && !FSyncing)
            OnSelectionChanged();
    });
    ui::Connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (OnItemFocused && !FSyncing)
            OnItemFocused(RowOf(cur));
    });
    ui::Connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) {
        if (OnDblClick)
            OnDblClick(RowOf(i), i.column());
    });
    ui::Connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        GridRow* r = RowOf(i);
        if (!r || FSyncing)
            return;
        // The view has already opened the row when this runs. The flag is set first, so the
        // handler sees the row as open, and a refusal has to undo both the flag and the view.
        r->FExpanded = true;
        bool allow = true;
        if (OnItemExpanding)
            OnItemExpanding(r, allow);
        if (!allow) {
            r->FExpanded = false;
            collapse(IndexOf(r, 0));
        }
    });
    ui::Connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (GridRow* r = RowOf(i); r && !FSyncing)
            r->FExpanded = false;
    });
}

GridTreeControl::~GridTreeControl()
{
    // The handlers go first, so that taking the grid apart does not call out. Both views let go of
    // the model before it is deleted, and FFixed is cleared before its object dies, so code
    // running in between finds null and not a dying view.
    OnItemDeletion = nullptr;
    OnSelectionChanged = nullptr;
    OnItemFocused = nullptr;
    delete std::exchange(FFixed, nullptr);
    setModel(nullptr);
    delete FModel;
    FModel = nullptr;
}

// ---- columns

int GridTreeControl::AddColumn(const GridColumn& column)
{
    const int index = int(FColumns.size());
    FColumns.push_back(column);
    // The definition is stored before the model announces the column. Width and visibility come
    // after that, because they belong to a header section that has to exist first.
    FModel->ColumnInserted(index);
    setColumnWidth(index, column.Width);
    setColumnHidden(index, !column.Visible);
    PlaceFixedView();   // a new column shows in the fixed view until it is hidden there
    return index;
}

int GridTreeControl::AddColumn(const QString& caption, int width, EditorKind editor, bool editable)
{
    GridColumn c;
    c.Caption = caption;
    c.Width = width;
    c.Editor = editor;
    c.Editable = editable;
    return AddColumn(c);
}

int GridTreeControl::ColumnCount() const
{
    return int(FColumns.size());
}

const GridColumn& GridTreeControl::Column(int column) const
{
    return column >= 0 && column < int(FColumns.size()) ? FColumns[std::size_t(column)] : NoColumn();
}

void GridTreeControl::SetColumn(int column, const GridColumn& def)
{
    if (column < 0 || column >= ColumnCount())
        return;
    // The view holds its own copies of width and visibility, so these two are pushed to it; the
    // rest is read from FColumns when needed.
    FColumns[std::size_t(column)] = def;
    setColumnWidth(column, def.Width);
    setColumnHidden(column, !def.Visible);
    FModel->HeaderChanged(column);
    PlaceFixedView();
    viewport()->update();
}

void GridTreeControl::ClearColumns()
{
    // The clearing is passed in as an action, so that it runs inside the model's own column reset
    // and not before the model knows of it.
    FModel->ColumnsReset([this] { FColumns.clear(); });
    PlaceFixedView();
}

void GridTreeControl::SetColumnCaption(int column, const QString& caption)
{
    if (column < 0 || column >= ColumnCount())
        return;
    FColumns[std::size_t(column)].Caption = caption;
    FModel->HeaderChanged(column);
}

void GridTreeControl::SetColumnAlignment(int column, Qt::Alignment a)
{
    if (column < 0 || column >= ColumnCount())
        return;
    FColumns[std::size_t(column)].Alignment = a;
    FModel->HeaderChanged(column);
    viewport()->update();
}

void GridTreeControl::SetColumnEditor(int column, EditorKind kind, const QStringList& comboItems)
{
    if (column < 0 || column >= ColumnCount())
        return;
    FColumns[std::size_t(column)].Editor = kind;
    FColumns[std::size_t(column)].ComboItems = comboItems;
    viewport()->update();
}

void GridTreeControl::SetColumnEditable(int column, bool editable)
{
    if (column >= 0 && column < ColumnCount())
        FColumns[std::size_t(column)].Editable = editable;
}

void GridTreeControl::SetColumnSortable(int column, bool sortable)
{
    if (column >= 0 && column < ColumnCount())
        FColumns[std::size_t(column)].Sortable = sortable;
}

void GridTreeControl::SetColumnHeaderColor(int column, const QColor& color)
{
    if (column < 0 || column >= ColumnCount())
        return;
    FColumns[std::size_t(column)].HeaderColor = color;
    FModel->HeaderChanged(column);
}

void GridTreeControl::SetHeaderBands(const std::vector<HeaderBand>& bands)
{
    if (auto* h = qobject_cast<BandedHeaderView*>(header()))
        h->SetBands(bands);
    PlaceFixedView();
}

std::vector<HeaderBand> GridTreeControl::HeaderBands() const
{
    auto* h = qobject_cast<BandedHeaderView*>(header());
    return h ? h->Bands() : std::vector<HeaderBand>();
}

void GridTreeControl::SetWordWrap(bool v)
{
    setWordWrap(v);
    // Wrapped rows differ in height, so the single measured height can no longer stand for all of
    // them.
    setUniformRowHeights(!v);
    PlaceFixedView();
}

// ---- fixed columns

void GridTreeControl::SetFixedColumns(int count)
{
    // Keeps the first count columns in sight by laying a second view over the grid. The count goes
    // by screen order, not by column index. The view is made at the first count above zero, is
    // only placed anew on later changes, and is deleted at zero; a negative count is taken as
    // zero.
    count = std::max(0, count);
    if (count == FFixedColumns)
        return;
    FFixedColumns = count;
    if (count == 0) {
        if (FFixed) {
            // FFixedColumns is already 0 here, so ViewOf names the grid for every column. This has
            // to happen before the delete, or the widgets would die with the view that holds them.
            AttachCellWidgets();   // widgets of the fixed cells come back to the grid
            delete std::exchange(FFixed, nullptr);
        }
        return;
    }
    if (!FFixed) {
        // Pixels, so a column half under the fixed ones can be scrolled clear of them.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        FFixed = new FixedColumnView(this);
        FixedColumnView* fixed = FFixed;
        // Rows open and close together, whichever view the click was in.
        // The grid decides (OnItemExpanding may refuse); the fixed view follows it.
        ui::Connect(this, &QTreeView::expanded, fixed, [this](const QModelIndex& i) {
            // The constructor's handler was connected earlier and has run by now. If it refused,
            // the row is closed again and the fixed view must stay closed too.
            if (FFixed && isExpanded(i))
                FFixed->expand(i);
        });
        ui::Connect(this, &QTreeView::collapsed, fixed, &QTreeView::collapse);
        ui::Connect(fixed, &QTreeView::expanded, this, [this](const QModelIndex& i) {
            expand(i);
            if (FFixed && !isExpanded(i))
                FFixed->collapse(i);
        });
        ui::Connect(fixed, &QTreeView::collapsed, this, &QTreeView::collapse);
        ui::Connect(fixed, &QTreeView::doubleClicked, this, &QTreeView::doubleClicked);
        // The grid's scroll position leads; the fixed view's own (wheel, keys) follows back.
        auto follow = [this] {
            if (!FFixed || FScrollingFixed)
                return;
            // Each scroll bar moves the other; the flag stops the answer from coming back as a new
            // movement.
            FScrollingFixed = true;
            FFixed->verticalScrollBar()->setValue(verticalScrollBar()->value());
            FScrollingFixed = false;
        };
        ui::Connect(verticalScrollBar(), &QScrollBar::valueChanged, fixed, follow);
        // A scroll bar clamps its value to its range. A position copied while the fixed view's
        // range was still too short is therefore set again when the range changes.
        ui::Connect(fixed->verticalScrollBar(), &QScrollBar::rangeChanged, this, follow);
        ui::Connect(fixed->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (FScrollingFixed)
                return;
            FScrollingFixed = true;
            verticalScrollBar()->setValue(value);
            FScrollingFixed = false;
        });
        ui::Connect(header(), &QHeaderView::sectionResized, fixed, [this] { PlaceFixedView(); });
        ui::Connect(header(), &QHeaderView::sectionMoved, fixed, [this] {
            PlaceFixedView();
            AttachCellWidgets();
        });
        ui::Connect(header(), &QHeaderView::sortIndicatorChanged, fixed, [fixed](int section, Qt::SortOrder order) {
            fixed->header()->setSortIndicator(section, order);
        });
        ui::Connect(fixed->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            // Takes over a width dragged in the fixed header. FPlacingFixed leaves out the widths
            // PlaceFixedView sets itself, and the size test leaves out hiding a section, which a
            // header reports as a resize to 0.
            if (!FPlacingFixed && IsFixedColumn(section) && size > 0 && !isColumnHidden(section))
                setColumnWidth(section, size);
        });
        ui::Connect(fixed->header(), &QHeaderView::sectionClicked, this, &GridTreeControl::HeaderClicked);
        fixed->header()->setSortIndicator(header()->sortIndicatorSection(), header()->sortIndicatorOrder());
        // The new view starts with all rows closed and shown. FSyncing keeps its opening rows from
        // being taken for the user's.
        FSyncing = true;
        CopyRowStateToFixedView(FModel->Root(), QModelIndex());
        FSyncing = false;
    }
    PlaceFixedView();
    AttachCellWidgets();
}

QTreeView* GridTreeControl::FixedView() const
{
    return FFixed;
}

bool GridTreeControl::IsFixedColumn(int column) const
{
    // Goes by the place on screen, so a column moved among the first ones becomes fixed and pushes
    // another out. Without a fixed view no column is fixed, whatever the count.
    const int visual = FFixed ? header()->visualIndex(column) : -1;
    return visual >= 0 && visual < FFixedColumns;
}

// The view in which a cell of this column is seen, and so the one that has to hold its widget.
QAbstractItemView* GridTreeControl::ViewOf(int column) const
{
    if (IsFixedColumn(column))
        return FFixed;
    return const_cast<GridTreeControl*>(this);
}

void GridTreeControl::SetRowHiddenInViews(int row, const QModelIndex& parent, bool hidden)
{
    setRowHidden(row, parent, hidden);
    if (FFixed)
        FFixed->setRowHidden(row, parent, hidden);
}

void GridTreeControl::CopyRowStateToFixedView(GridRow* parent, const QModelIndex& parentIndex)
{
    // Sets only what differs from a fresh view and does not go into closed rows; a branch opened
    // later follows through the expanded signal. FFixed must exist.
    for (auto& c : parent->FChildren) {
        if (isRowHidden(c->FIndex, parentIndex))
            FFixed->setRowHidden(c->FIndex, parentIndex, true);
        const QModelIndex i = IndexOf(c.get(), 0);
        if (isExpanded(i)) {
            FFixed->setExpanded(i, true);
            CopyRowStateToFixedView(c.get(), i);
        }
    }
}

// Brings the fixed view in line with the grid: look, column order, visibility, widths and
// position. It is called after each change that can affect these. The changes it makes raise
// signals that lead back here, so FPlacingFixed stops a nested run.
void GridTreeControl::PlaceFixedView()
{
    if (!FFixed || FPlacingFixed)
        return;
    FPlacingFixed = true;
    FFixed->FollowGridLook();
    // The fixed columns are the first ones as the grid shows them, in its order.
    QHeaderView* mine = FFixed->header();
    for (int v = 0; v < std::min(FFixedColumns, header()->count()); ++v) {
        const int logical = header()->logicalIndex(v);
        // Places left of v are already right. The wanted column lies further right, so moving it
        // to v does not disturb them.
        if (mine->logicalIndex(v) != logical)
            mine->moveSection(mine->visualIndex(logical), v);
    }
    int width = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        const bool shown = IsFixedColumn(c) && !isColumnHidden(c);
        // The two values being equal means the fixed view is wrong: hidden while it should show,
        // or shown while it should be hidden.
        if (FFixed->isColumnHidden(c) == shown)
            FFixed->setColumnHidden(c, !shown);
        if (shown) {
            if (FFixed->columnWidth(c) != columnWidth(c))
                FFixed->setColumnWidth(c, columnWidth(c));
            width += columnWidth(c);
        }
    }
    const QRect vg = viewport()->geometry();
    // The fixed view has a header of its own, so it starts above the viewport by the header's
    // height. With a viewport from 24 to 223 and a header of 24, top is 0 and the height 223 - 0 +
    // 1 = 224.
    const int top = isHeaderHidden() ? vg.top() : vg.top() - header()->sizeHint().height();
    // Never wider than the viewport: fixed columns of 80 and 120 in a viewport of 150 get 150.
    width = std::min(width, vg.width());
    FFixed->setGeometry(vg.left(), top, width, vg.bottom() - top + 1);
    FFixed->setVisible(width > 0);
    FPlacingFixed = false;
}

void GridTreeControl::updateGeometries()
{
    QTreeView::updateGeometries();
    PlaceFixedView();
}

void GridTreeControl::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!FFixed || !FFixed->isVisible() || !index.isValid()) {
        QTreeView::scrollTo(index, hint);
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    // The base class may scroll sideways as well, so the position is kept to be put back for a
    // fixed column.
    const int sideways = bar->value();
    QTreeView::scrollTo(index, hint);
    if (IsFixedColumn(index.column())) {
        bar->setValue(sideways);   // always in sight: only the rows move
        return;
    }
    // Not hidden under the fixed columns.
    const int hidden = FFixed->width() - visualRect(index).left();
    // The fixed view covers the left edge of the viewport. If it is 200 wide and the cell starts
    // at 150, 50 pixels are covered and the grid scrolls back by 50. This relies on scrolling by
    // pixels, set in SetFixedColumns.
    if (hidden > 0)
        bar->setValue(bar->value() - hidden);
}

void GridTreeControl::AutoSizeColumns()
{
    for (int i = 0; i < ColumnCount(); ++i)
        resizeColumnToContents(i);
}

// ---- rows

GridRow* GridTreeControl::AddRow(GridRow* parent)
{
    return InsertRow(parent, ChildCount(parent));
}

GridRow* GridTreeControl::InsertRow(GridRow* parent, int index)
{
    // RowFactory, when set, supplies the row object, so a grid can hold rows of a derived class. A
    // null parent means the top level. OnItemCreated runs after the insertion, when the row
    // already has its place.
    std::unique_ptr<GridRow> row = RowFactory ? RowFactory() : std::make_unique<GridRow>();
    GridRow* r = FModel->Insert(parent ? parent : FModel->Root(), index, std::move(row));
    if (OnItemCreated)
        OnItemCreated(r);
    return r;
}

void GridTreeControl::DeleteRow(GridRow* row)
{
    // Ignores null, a row of another grid, and a row without a parent, which covers the root.
    if (!row || row->FTree != this || !row->FParent)
        return;
    // Pending focus and selection are plain pointers and must be dropped before the rows die. The
    // deletion handler then sees the row and all rows below it while they are still in the tree.
    ForgetPending(row);
    if (OnItemDeletion) {
        OnItemDeletion(row);
        CollectGridRows(row, OnItemDeletion);
    }
    FModel->Remove(row);
}

void GridTreeControl::Clear()
{
    // The join data lies in the cells and goes with them, so the flag can be reset without walking
    // the rows.
    FHasJoins = false;
    if (OnItemDeletion)
        CollectGridRows(FModel->Root(), OnItemDeletion);
    FPendingFocus = nullptr;
    FPendingSelect.clear();
    FModel->RemoveAll();
}

int GridTreeControl::ChildCount(const GridRow* parent) const
{
    return (parent ? parent : FModel->Root())->ChildCount();
}

GridRow* GridTreeControl::Child(const GridRow* parent, int index) const
{
    return (parent ? parent : FModel->Root())->Child(index);
}

// Counts rows of all levels, hidden and closed ones too, by walking the tree on each call. Keep it
// out of inner loops.
int GridTreeControl::RowCount() const
{
    int n = 0;
    CollectGridRows(FModel->Root(), [&n](GridRow*) { ++n; });
    return n;
}

std::vector<GridRow*> GridTreeControl::AllRows() const
{
    std::vector<GridRow*> out;
    CollectGridRows(FModel->Root(), [&out](GridRow* r) { out.push_back(r); });
    return out;
}

void GridTreeControl::ForEachRow(const std::function<void(GridRow*)>& f) const
{
    CollectGridRows(FModel->Root(), f);
}

// Looks only at direct children and returns the first match; duplicate tags further down the list
// are not found.
GridRow* GridTreeControl::FindChildByTag(const GridRow* parent, int tag) const
{
    const GridRow* p = parent ? parent : FModel->Root();
    for (int i = 0; i < p->ChildCount(); ++i)
        if (p->Child(i)->Tag() == tag)
            return p->Child(i);
    return nullptr;
}

GridRow* GridTreeControl::FindChildByData(const GridRow* parent, qintptr data) const
{
    const GridRow* p = parent ? parent : FModel->Root();
    for (int i = 0; i < p->ChildCount(); ++i)
        if (p->Child(i)->Data() == data)
            return p->Child(i);
    return nullptr;
}

GridRow* GridTreeControl::RowAt(const QPoint& viewportPos) const
{
    return RowOf(indexAt(viewportPos));
}

GridRow* GridTreeControl::RowOf(const QModelIndex& index) const
{
    return FModel->RowOf(index);
}

QModelIndex GridTreeControl::IndexOf(const GridRow* row, int column) const
{
    return FModel->IndexOf(row, column);
}

void GridTreeControl::ScrollToRow(const GridRow* row)
{
    if (const QModelIndex i = IndexOf(row, 0); i.isValid())
        scrollTo(i);
}

// ---- check boxes

void GridTreeControl::SetShowCheckboxes(bool v)
{
    FShowCheckboxes = v;
    viewport()->update();
}

void GridTreeControl::SetCheckStateRecursive(GridRow* row, Qt::CheckState state)
{
    if (!row)
        return;
    // Sets the whole branch to one state. No OnItemChecked is raised here; RowCheckedByUser does
    // that once, for the row that was clicked.
    row->SetCheckBoxState(state);
    for (auto& c : row->FChildren)
        SetCheckStateRecursive(c.get(), state);
}

void GridTreeControl::UpdateParentCheckStates(GridRow* row)
{
    UpdateParentCheckStatesOf(row);
}

// Carries out a click on a row's box, with its effect on other rows. Unlike SetCheckBoxState it
// keeps a radio group to one tick or, with FCheckPropagation, passes the state down to the
// children and up to the parents. The handler runs last, when all states are settled. The row must
// not be null.
void GridTreeControl::RowCheckedByUser(GridRow* row, Qt::CheckState state)
{
    if (row->FRadio) {
        // A radio button is cleared only by ticking another of its group.
        if (state != Qt::Checked || row->Checked())
            return;
        // The group is the radio rows under the same parent; siblings with another kind of box are
        // left alone.
        for (auto& sibling : row->FParent->FChildren)
            if (sibling.get() != row && sibling->FRadio)
                sibling->SetCheckBoxState(Qt::Unchecked);
        row->SetCheckBoxState(Qt::Checked);
        if (FCheckPropagation)
            UpdateParentCheckStates(row->Parent());
        if (OnItemChecked)
            OnItemChecked(row);
        return;
    }
    if (FCheckPropagation) {
        // A half tick on a parent stands for mixed children, which a click cannot produce. It is
        // taken as a full tick and goes to all of them.
        if (state == Qt::PartiallyChecked && row->ChildCount() > 0)
            state = Qt::Checked;
        SetCheckStateRecursive(row, state);
        // The branch now has a single state, so the parent's box needs no third one.
        if (row->ChildCount() > 0)
            row->SetCheckBoxType(CheckBoxType::Normal);
        UpdateParentCheckStates(row->Parent());
    } else {
        row->SetCheckBoxState(state);
    }
    if (OnItemChecked)
        OnItemChecked(row);
}

void GridTreeControl::CellCheckedByUser(GridRow* row, int column, Qt::CheckState state)
{
    row->Cell(column).SetCheckBoxState(state);
    if (OnCellCheckBoxClick)
        OnCellCheckBoxClick(row, column);
}

void GridTreeControl::ClickCellCheckBox(GridRow* row, int column)
{
    if (!row)
        return;
    GridCell& cell = row->Cell(column);
    if (!cell.HasCheckBox() || !cell.CheckBoxEnabled())
        return;
    // Two states toggle, and a half tick becomes a full one. With three states the enum values 0,
    // 1, 2 give the cycle: unchecked, half, checked, then (2 + 1) % 3 = 0, unchecked again.
    Qt::CheckState next = cell.CheckBoxState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    if (cell.GetCheckBoxType() == CheckBoxType::ThreeState)
        next = Qt::CheckState((int(cell.CheckBoxState()) + 1) % 3);
    CellCheckedByUser(row, column, next);
}

// ---- joined cells

void GridTreeControl::JoinCellsDown(GridRow* row, int column, int rowCount)
{
    // Joins a cell with the same column of the siblings below it. The origin keeps the number of
    // rows in RowSpan, and each lower cell keeps its distance to the origin in JoinUp. Joining
    // three rows from index 2 gives RowSpan 3 there and JoinUp 1 and 2 at indexes 3 and 4. A count
    // of 1 or less just undoes the join.
    if (!row || row->FTree != this || !row->FParent || column < 0)
        return;
    const auto& kids = row->FParent->FChildren;
    const int first = row->FIndex;
    // Undo what was joined from here before.
    if (const GridCell* c = row->FindCell(column); c && c->RowSpan() > 1)
        for (int i = first + 1; i < std::min(int(kids.size()), first + c->RowSpan()); ++i)
            if (GridCell* below = kids[std::size_t(i)]->FCells.size() > std::size_t(column)
                                      ? kids[std::size_t(i)]->FCells[std::size_t(column)].get() : nullptr;
                below && below->FExtra && below->FExtra->JoinUp == i - first)
                below->FExtra->JoinUp = 0;
    // A cell under another join ends that join above itself.
    if (GridRow* above = JoinOrigin(row, column); above != row) {
        // JoinOrigin names another row only if its span is above 1, so FExtra is there. An origin
        // at index 1 cut by a join at index 3 keeps a span of 3 - 1 = 2, and cells further down no
        // longer reach it.
        GridCell& ac = above->Cell(column);
        ac.FExtra->RowSpan = first - above->FIndex;
    }
    // A join ends with the last sibling: of five rows, starting at index 3, a count of 4 becomes
    // 2.
    rowCount = std::clamp(rowCount, 1, int(kids.size()) - first);
    GridCell& origin = row->Cell(column);
    if (origin.FExtra)
        origin.FExtra->JoinUp = 0;
    // A single cell needs no extra block to say that its span is 1.
    if (rowCount > 1 || origin.FExtra)
        origin.ExtraData().RowSpan = rowCount;
    for (int i = 1; i < rowCount; ++i) {
        GridCell& below = kids[std::size_t(first + i)]->Cell(column);
        below.ExtraData().JoinUp = i;
        // A lower cell may have been an origin itself. With its span back at 1, the cells that
        // pointed to it count as not joined.
        below.FExtra->RowSpan = 1;
    }
    FHasJoins = FHasJoins || rowCount > 1;
    viewport()->update();
}

void GridTreeControl::ClearJoins()
{
    if (!FHasJoins)
        return;
    ForEachRow([](GridRow* r) {
        for (auto& c : r->FCells)
            if (c && c->FExtra) {
                c->FExtra->RowSpan = 1;
                c->FExtra->JoinUp = 0;
            }
    });
    FHasJoins = false;
    viewport()->update();
}

// Returns the row whose cell covers this one, or the row itself when it is not joined. FHasJoins
// gives a quick way out for grids that have no joins at all.
GridRow* GridTreeControl::JoinOrigin(GridRow* row, int column) const
{
    if (!FHasJoins || !row || !row->FParent)
        return row;
    const GridCell* c = row->FindCell(column);
    if (!c || !c->FExtra || c->FExtra->JoinUp <= 0)
        return row;
    // Rows moved or deleted since the join leave it undone rather than wrong.
    const int up = c->FExtra->JoinUp;
    GridRow* origin = row->FParent->Child(row->FIndex - up);
    const GridCell* oc = origin ? origin->FindCell(column) : nullptr;
    // Both ends must agree: with JoinUp 2 the origin needs a span of 3 or more. Child() gives null
    // for an index above the first row, which also leaves the cell on its own.
    return oc && oc->RowSpan() > up ? origin : row;
}

// ---- cell widgets

void GridTreeControl::SetCellWidget(GridRow* row, int column, QWidget* widget)
{
    if (!row || row->FTree != this || !row->FParent || column < 0)
        return;
    GridCell& cell = row->Cell(column);
    QWidget* old = cell.Widget();
    // Setting the same widget again must end here, since the code below would delete it and then
    // use it.
    if (old == widget)
        return;
    if (old) {
        // The view keeps its index widgets by pointer: let go of it first.
        cell.FExtra->Widget = nullptr;
        ReleaseCellWidget(IndexOf(row, column), old);
        delete old;
    }
    if (!widget)
        return;
    widget->setProperty("gridCellWidget", true);
    cell.ExtraData().Widget = widget;
    FHasCellWidgets = true;
    if (IsUpdating()) {
        // Model indexes may still change during an update. The widget waits hidden under the
        // viewport until AttachCellWidgets puts it on its cell at EndUpdate.
        widget->setParent(viewport());
        widget->hide();
        FCellWidgetsPending = true;
    } else {
        ViewOf(column)->setIndexWidget(IndexOf(row, column), widget);
    }
}

void GridTreeControl::ReleaseCellWidget(const QModelIndex& index, QWidget* widget)
{
    // The widget can sit in either view, so both are asked. It has to leave its view before it is
    // deleted, handed out or given to the other view; it stays alive here.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(this), static_cast<QAbstractItemView*>(FFixed)})
        if (view && index.isValid() && view->indexWidget(index) == widget)
            view->setIndexWidget(index, nullptr);   // the delegate only hides it
    // A view letting go of an index widget deletes it later: the cell keeps it.
    QCoreApplication::removePostedEvents(widget, QEvent::DeferredDelete);
}

QWidget* GridTreeControl::CellWidget(const GridRow* row, int column) const
{
    const GridCell* c = row ? row->FindCell(column) : nullptr;
    return c ? c->Widget() : nullptr;
}

QWidget* GridTreeControl::TakeCellWidget(GridRow* row, int column)
{
    GridCell* cell = row && column >= 0 && column < row->CellCount() ? row->FCells[std::size_t(column)].get() : nullptr;
    QWidget* w = cell ? cell->Widget() : nullptr;
    if (!w)
        return nullptr;
    // The cell forgets the widget first, so that its destructor can no longer delete what now
    // belongs to the caller.
    cell->FExtra->Widget = nullptr;
    ReleaseCellWidget(IndexOf(row, column), w);   // the caller owns it now
    w->setProperty("gridCellWidget", QVariant());
    w->hide();
    return w;
}

// Puts each cell widget into the view that shows its column: after a reset, after an update, or
// when the fixed columns change. Widgets already in place are skipped, so calling it again moves
// nothing.
void GridTreeControl::AttachCellWidgets()
{
    if (!FHasCellWidgets)
        return;
    ForEachRow([this](GridRow* r) {
        for (std::size_t i = 0; i < r->FCells.size(); ++i)
            if (QWidget* w = r->FCells[i] ? r->FCells[i]->Widget() : nullptr) {
                const QModelIndex index = IndexOf(r, int(i));
                QAbstractItemView* view = ViewOf(int(i));
                if (view->indexWidget(index) == w)
                    continue;
                ReleaseCellWidget(index, w);   // moving between the views
                view->setIndexWidget(index, w);
            }
    });
}

void GridTreeControl::keyboardSearch(const QString& search)
{
    // Without FColumnLookup typed letters are dropped here and do not move the current row.
    if (FColumnLookup)
        QTreeView::keyboardSearch(search);
}

// ---- selection

void GridTreeControl::SetRowSelect(bool v)
{
    setSelectionBehavior(v ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(v);
    PlaceFixedView();
}

void GridTreeControl::SetMultiSelect(bool v)
{
    setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    PlaceFixedView();
}

GridRow* GridTreeControl::ItemFocused() const
{
    // Within an update a caller reads back the row it has just set, although the view does not
    // know of it yet.
    if (FPendingFocus)
        return FPendingFocus;
    return RowOf(currentIndex());
}

void GridTreeControl::SetItemFocused(GridRow* row, int column)
{
    if (IsUpdating()) {
        FPendingFocus = row;
        return;
    }
    if (!row) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        return;
    }
    // The column is brought into range: with three columns, 7 becomes 2. The inner max keeps the
    // upper bound from falling below 0 when there are no columns.
    const QModelIndex i = IndexOf(row, std::clamp(column, 0, std::max(0, ColumnCount() - 1)));
    // The selection model does not know the view's row behaviour, so whole rows have to be asked
    // for with the Rows flag.
    const auto flags = RowSelect() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                   : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(i, flags);
}

int GridTreeControl::FocusedColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

GridRow* GridTreeControl::Selected() const
{
    // The focused row has priority when it is selected; otherwise the first selected row in tree
    // order, or null when there is none.
    GridRow* cur = ItemFocused();
    if (cur && cur->Selected())
        return cur;
    const auto rows = SelectedRows();
    return rows.empty() ? nullptr : rows.front();
}

int GridTreeControl::SelectedCount() const
{
    // The selection is a list of cells. The set counts a row once, however many of its cells are
    // selected.
    std::unordered_set<const GridRow*> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        rows.insert(RowOf(i));
    return int(rows.size());
}

std::vector<GridRow*> GridTreeControl::SelectedRows() const
{
    std::vector<GridRow*> out;
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    if (sel.isEmpty())
        return out;
    // The selected cells come in no useful order. Collecting their rows in a set and then walking
    // the tree returns each row once, from top to bottom.
    std::unordered_set<const GridRow*> rows;
    for (const QModelIndex& i : sel)
        rows.insert(RowOf(i));
    CollectGridRows(FModel->Root(), [&](GridRow* r) {
        if (rows.count(r))
            out.push_back(r);
    });
    return out;
}

bool GridTreeControl::IsCellSelected(const GridRow* row, int column) const
{
    const QModelIndex i = IndexOf(row, column);
    return i.isValid() && selectionModel()->isSelected(i);
}

void GridTreeControl::SetCellSelected(const GridRow* row, int column, bool selected)
{
    const QModelIndex i = IndexOf(row, column);
    if (i.isValid())
        selectionModel()->select(i, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void GridTreeControl::SelectAllRows()
{
    selectAll();
}

void GridTreeControl::DeselectAll()
{
    // Rows waiting for EndUpdate must be dropped too, or they would be selected again after this
    // call.
    FPendingSelect.clear();
    selectionModel()->clearSelection();
}

void GridTreeControl::FullExpand()
{
    BeginUpdate();
    // Only the flags are set here. EndUpdate opens the rows through SyncViewState with FSyncing
    // on, so OnItemExpanding is not asked. Rows without children stay closed unless they force
    // their buttons.
    ForEachRow([](GridRow* r) { r->FExpanded = !r->FChildren.empty() || r->FForceButtons; });
    EndUpdate();
}

void GridTreeControl::FullCollapse()
{
    ForEachRow([](GridRow* r) { r->FExpanded = false; });
    // The flags are already cleared, so the collapsed handler has nothing to record.
    FSyncing = true;
    collapseAll();
    if (FFixed)
        FFixed->collapseAll();
    FSyncing = false;
}

// ---- sorting

void GridTreeControl::SetSortMode(HeaderSortMode m)
{
    FSortMode = m;
    header()->setSectionsClickable(m != HeaderSortMode::None);
}

void GridTreeControl::ClearSortList()
{
    // Forgets the sort order and hides the arrow; the rows stay in their present order.
    FSortList.clear();
    header()->setSortIndicatorShown(false);
}

void GridTreeControl::AddSortSection(int column, Qt::SortOrder order, bool reSort)
{
    if (AddToSortList(FSortList, column, order, ColumnCount()) && reSort)
        Sort();
}

// Goes through the sort sections in order, and the first one that tells the rows apart decides.
// Zero means equal in all of them. A handler in OnCompareItems replaces the built-in comparison
// for each section.
int GridTreeControl::CompareRows(const GridRow& a, const GridRow& b) const
{
    for (const SortSection& s : FSortList) {
        int c = 0;
        if (OnCompareItems) {
            c = OnCompareItems(&a, &b, s.Column);
        } else {
            const QVariant va = a.CellValue(s.Column), vb = b.CellValue(s.Column);
            // Two values of the same type other than a string are compared as values, so 9 comes
            // before 10. Mixed types, strings and missing values are compared by their texts, and
            // so is virtual mode, where the stored values are not what is shown. Values that
            // cannot be ordered count as equal.
            if (!FVirtualMode && va.isValid() && vb.isValid() && va.metaType() == vb.metaType()
                && va.metaType().id() != QMetaType::QString)
                c = QVariant::compare(va, vb) == QPartialOrdering::Less ? -1 : (QVariant::compare(va, vb) == QPartialOrdering::Greater ? 1 : 0);
            else
                c = CompareItemTexts(a.CellText(s.Column), b.CellText(s.Column));
        }
        // Handlers compare in ascending order only; the direction is applied here.
        if (c != 0)
            return s.Order == Qt::AscendingOrder ? c : -c;
    }
    return 0;
}

void GridTreeControl::Sort()
{
    if (FSortList.empty())
        return;
    if (IsUpdating()) {
        // However many times it is asked for during an update, the sort runs once, in EndUpdate.
        FSortPending = true;
        return;
    }
    FModel->Sort([this](const GridRow* a, const GridRow* b) { return CompareRows(*a, *b) < 0; });
    // The header can show one arrow, so it goes to the leading section. The views are then matched
    // with the row flags, as rows have changed places.
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(FSortList.front().Column, FSortList.front().Order);
    SyncViewState();
}

void GridTreeControl::HeaderClicked(int section)
{
    if (FSortMode == HeaderSortMode::None || !Column(section).Sortable)
        return;
    auto it = std::find_if(FSortList.begin(), FSortList.end(), [&](const SortSection& s) { return s.Column == section; });
    // In Click mode the clicked column becomes the only section: the first click sorts it
    // ascending, the second descending, the third ascending again. In the other mode a new column
    // is added behind the existing ones, and a column already listed turns its direction but keeps
    // its rank.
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

// ---- editing

EditorKind GridTreeControl::EditorFor(GridRow* row, int column) const
{
    // The column's editor is the starting point, a cell's own one replaces it, and the handler has
    // the last word. In a cell None means "no override", so only the handler can take away an
    // editor that the column gives.
    EditorKind kind = Column(column).Editor;
    if (const GridCell* c = row ? row->FindCell(column) : nullptr; c && c->EditorOverride() != EditorKind::None)
        kind = c->EditorOverride();
    if (OnInplaceEditorNeeded && row)
        OnInplaceEditorNeeded(row, column, kind);
    return kind;
}

bool GridTreeControl::EditCell(GridRow* row, int column)
{
    const QModelIndex i = IndexOf(row, column);
    // Cells that the model does not report as editable are refused before the current index moves.
    // Even after that no editor may open, so the result is read from the delegates and not
    // assumed.
    if (!i.isValid() || !(FModel->flags(i) & Qt::ItemIsEditable))
        return false;
    setCurrentIndex(i);
    edit(i);
    return IsEditing();
}

bool GridTreeControl::IsEditing() const
{
    return ActiveEditor() != nullptr;
}

QWidget* GridTreeControl::ActiveEditor() const
{
    // Each view has its own delegate, so the editor may belong to the grid or to the fixed view.
    // EndEdit finishes both for the same reason.
    if (QWidget* e = FDelegate->Editor())
        return e;
    return FFixed ? FFixed->Delegate()->Editor() : nullptr;
}

void GridTreeControl::EndEdit(bool cancel)
{
    FDelegate->Finish(cancel);
    if (FFixed)
        FFixed->Delegate()->Finish(cancel);
}

bool GridTreeControl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A fixed cell is edited where it is seen: in the view over the fixed columns.
    if (FFixed && FFixed->isVisible() && index.isValid() && IsFixedColumn(index.column())) {
        FFixed->FollowGridLook();
        return FFixed->EditHere(index, trigger, event);
    }
    return QTreeView::edit(index, trigger, event);
}

bool GridTreeControl::CommitCell(GridRow* row, int column, QVariant value, QString text)
{
    if (!row)
        return false;
    // The handler can refuse by clearing accept. The cell is then left untouched and OnCellChange
    // is not raised.
    bool accept = true;
    if (OnInplaceEditorValidate)
        OnInplaceEditorValidate(row, column, value, text, accept);
    if (!accept)
        return false;
    GridCell& cell = row->Cell(column);
    // The value must be set before the text, because SetValue clears the cell's own text.
    cell.SetValue(value);
    cell.SetText(text);
    if (OnCellChange)
        OnCellChange(row, column);
    return true;
}

void GridTreeControl::SetVirtualMode(bool v)
{
    FVirtualMode = v;
    viewport()->update();
}

// ---- update batching

void GridTreeControl::BeginUpdate()
{
    // Updates nest: only the outermost pair stops painting and opens the model's batch. Each call
    // needs its own EndUpdate, or the grid stays frozen; DoWithinUpdate takes care of the pairing.
    if (FUpdateCount++ == 0) {
        setUpdatesEnabled(false);
        FModel->BeginBatch();
    }
}

void GridTreeControl::EndUpdate()
{
    // A surplus call is ignored. After two BeginUpdate calls the first EndUpdate only lowers the
    // count to 1; the second does the work below.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    const bool reset = FModel->EndBatch();
    const bool attach = reset || std::exchange(FCellWidgetsPending, false);
    if (FSortPending) {
        // The count is 0 by now, so Sort runs at once and does not put itself off again.
        FSortPending = false;
        Sort();
    }
    // After a reset the view knows nothing of hidden or expanded rows; without
    // one, flags set while updating are still to be shown.
    SyncViewState();
    // Focus comes before the pending selection, since SetItemFocused clears whatever is selected.
    // The pointer is emptied first, so that ItemFocused answers from the view again while handlers
    // run.
    if (FPendingFocus) {
        GridRow* r = FPendingFocus;
        FPendingFocus = nullptr;
        SetItemFocused(r);
    }
    // The list is emptied before the loop, so rows that a handler adds meanwhile go into a new
    // list and not into the one being walked.
    for (GridRow* r : std::exchange(FPendingSelect, {}))
        r->SetSelected(true);
    // A reset took the widgets off their cells; widgets set while updating wait here too.
    if (attach)
        AttachCellWidgets();
    // Painting starts again only after everything is in place, so the user sees one change and no
    // steps in between.
    setUpdatesEnabled(true);
    viewport()->update();
}

void GridTreeControl::DoWithinUpdate(const std::function<void()>& action)
{
    if (!action)
        return;
    BeginUpdate();
    try {
        action();
    } catch (...) {
        // An exception must not leave the count raised, or painting would stay off. The update is
        // closed and the exception passed on.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Compares the flags of each row with the view and writes only the differences. It goes into
// closed rows as well, so inner rows already have their right state when the parent is opened.
void GridTreeControl::SyncBranch(GridRow* parent, const QModelIndex& parentIndex)
{
    for (auto& c : parent->FChildren) {
        if (c->FHidden != isRowHidden(c->FIndex, parentIndex))
            SetRowHiddenInViews(c->FIndex, parentIndex, c->FHidden);
        // A row without children or forced buttons has nothing to open, and no branch below it to
        // visit.
        if (c->FChildren.empty() && !c->FForceButtons)
            continue;
        const QModelIndex i = IndexOf(c.get(), 0);
        if (c->FExpanded != isExpanded(i))
            setExpanded(i, c->FExpanded);
        SyncBranch(c.get(), i);
    }
}

void GridTreeControl::SyncViewState()
{
    // With the flag on, opening a row here neither asks OnItemExpanding nor writes back to the
    // row, whose flag is the source.
    FSyncing = true;
    SyncBranch(FModel->Root(), QModelIndex());
    FSyncing = false;
}

void GridTreeControl::ForgetPending(const GridRow* row)
{
    // Walks up from r to see whether it is the row itself or lies below it, since the whole branch
    // is deleted together. A null r gives false.
    auto inBranch = [row](const GridRow* r) {
        for (; r; r = r->Parent())
            if (r == row)
                return true;
        return false;
    };
    if (inBranch(FPendingFocus))
        FPendingFocus = nullptr;
    std::erase_if(FPendingSelect, inBranch);
}

} // namespace ui
