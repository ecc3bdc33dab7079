/*
 * Presents a tree of GridRow objects to Qt's views as an item model, and paints and edits its
 * cells through a delegate. Every valid index carries its row's pointer, and each row knows its
 * parent and position, so changes to the tree must renumber siblings before views look again.
 * Views hear of changes one by one, or as a single reset when a batch is open. In the delegate an
 * edit runs from createEditor and setEditorData through the key check in eventFilter to
 * setModelData. Clicks on check boxes go through setData to the tree control.
 */
#include "ui_GridTreeModel.h"
#include "ui_NullDateTimePicker.h"
#include "ui_Boundary.h"
#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>

namespace ui {

// ------------------------------------------------------------------ model

GridTreeModel::GridTreeModel(GridTreeControl* tree) : QAbstractItemModel(tree), FTree(tree), FRoot(std::make_unique<GridRow>())
{
    // The root has a tree but no parent. It is never shown: IndexOf gives it the invalid index,
    // which Qt reads as the top level.
    FRoot->FTree = tree;
}

GridTreeModel::~GridTreeModel() = default;

// The model is checked before the cast, because an index of another model carries some other
// pointer.
GridRow* GridTreeModel::RowOf(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this ? static_cast<GridRow*>(index.internalPointer()) : nullptr;
}

// Reads the position from FIndex instead of searching the siblings, so it is only as right as the
// last renumbering. Null, the root, a row of another tree and a row without a parent all give an
// invalid index.
QModelIndex GridTreeModel::IndexOf(const GridRow* row, int column) const
{
    if (!row || row == FRoot.get() || row->FTree != FTree || !row->FParent)
        return {};
    return createIndex(row->FIndex, column, const_cast<GridRow*>(row));
}

// An invalid index means the root, while a foreign one gives nullptr, so callers still have to
// test the result.
GridRow* GridTreeModel::ParentRow(const QModelIndex& parent) const
{
    return parent.isValid() ? RowOf(parent) : FRoot.get();
}

// Opens the batch's reset at the first structural change, so a batch that changes no structure
// resets nothing. It must run before the children are touched, as views have to be told ahead of
// the change.
void GridTreeModel::StructureChanging()
{
    if (FBatch > 0 && !FResetOpen) {
        beginResetModel();
        FResetOpen = true;
    }
}

GridRow* GridTreeModel::Insert(GridRow* parent, int index, std::unique_ptr<GridRow> row)
{
    if (!parent)
        parent = FRoot.get();
    auto& kids = parent->FChildren;
    // Out of range positions are pulled in: with three children, -1 inserts at the front and 99 at
    // the end.
    index = std::clamp(index, 0, int(kids.size()));
    StructureChanging();
    // Read after StructureChanging, which may just have opened the reset; inside a reset no row
    // signals may be sent.
    const bool signal = !FResetOpen;
    if (signal)
        beginInsertRows(IndexOf(parent, 0), index, index);
    // Kept because the move into the vector empties the unique_ptr.
    GridRow* r = row.get();
    r->FParent = parent;
    r->Attach(FTree);
    kids.insert(kids.begin() + index, std::move(row));
    // Everything from the new row on has shifted. This has to be finished before endInsertRows,
    // during which views ask for indexes again.
    for (int i = index; i < int(kids.size()); ++i)
        kids[std::size_t(i)]->FIndex = i;
    if (signal)
        endInsertRows();
    return r;
}

// Takes out the row with its whole branch and destroys it, so the caller's pointer is dead
// afterwards. A row without a parent is left alone.
void GridTreeModel::Remove(GridRow* row)
{
    GridRow* parent = row->FParent;
    if (!parent)
        return;
    auto& kids = parent->FChildren;
    const int index = row->FIndex;
    StructureChanging();
    const bool signal = !FResetOpen;
    if (signal)
        beginRemoveRows(IndexOf(parent, 0), index, index);
    // Held here until the views have been told, so that indexes still in their hands point to a
    // living row during endRemoveRows.
    std::unique_ptr<GridRow> gone = std::move(kids[std::size_t(index)]);
    kids.erase(kids.begin() + index);
    for (int i = index; i < int(kids.size()); ++i)
        kids[std::size_t(i)]->FIndex = i;
    if (signal)
        endRemoveRows();
    gone.reset();
}

// Works without StructureChanging: unless the batch's reset is already open, it begins and ends a
// reset of its own on the spot.
void GridTreeModel::RemoveAll()
{
    if (!FResetOpen)
        beginResetModel();
    FRoot->FChildren.clear();
    if (!FResetOpen)
        endResetModel();
}

// A negative column stands for the whole row: with five columns, -1 reports 0 to 4, while 2
// reports only column 2.
void GridTreeModel::RowChanged(const GridRow* row, int column)
{
    if (FBatch > 0 || !row || !row->FParent)
        return;   // the view repaints as a whole after the batch
    // Keeps the column from going negative when there are no columns.
    const int last = std::max(0, columnCount() - 1);
    const QModelIndex from = IndexOf(row, column < 0 ? 0 : column);
    const QModelIndex to = IndexOf(row, column < 0 ? last : column);
    if (from.isValid())
        emit dataChanged(from, to);
}

void GridTreeModel::ColumnInserted(int column)
{
    if (FResetOpen)
        return;
    beginInsertColumns(QModelIndex(), column, column);
    endInsertColumns();
}

// The change runs between the two reset signals, so no view works with old column numbers while it
// is made. In a batch whose reset is open, the batch's own signals do that job.
void GridTreeModel::ColumnsReset(const std::function<void()>& change)
{
    if (!FResetOpen)
        beginResetModel();
    change();
    if (!FResetOpen)
        endResetModel();
}

void GridTreeModel::HeaderChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Sorts each branch within itself, so rows never change parents. Outside an open reset the
// persistent indexes, on which views base their selection and current cell, are carried over to
// the rows' new places.
void GridTreeModel::Sort(const std::function<bool(const GridRow*, const GridRow*)>& less)
{
    const bool signal = !FResetOpen;
    QModelIndexList before;
    std::vector<std::pair<GridRow*, int>> keep;
    if (signal) {
        emit layoutAboutToBeChanged();
        // Collected after layoutAboutToBeChanged, since views may create persistent indexes in
        // answer to it.
        before = persistentIndexList();
        keep.reserve(std::size_t(before.size()));
        // The row pointer is remembered because the row number in the index goes stale with the
        // sort.
        for (const QModelIndex& i : before)
            keep.emplace_back(RowOf(i), i.column());
    }
    // A std::function because the lambda has to call itself by name.
    std::function<void(GridRow*)> sortBranch = [&](GridRow* parent) {
        auto& kids = parent->FChildren;
        // Stable, so rows that compare equal keep their order and an earlier sort by another
        // column still shows among them.
        std::stable_sort(kids.begin(), kids.end(),
                         [&](const std::unique_ptr<GridRow>& a, const std::unique_ptr<GridRow>& b) { return less(a.get(), b.get()); });
        for (int i = 0; i < int(kids.size()); ++i) {
            kids[std::size_t(i)]->FIndex = i;
            if (!kids[std::size_t(i)]->FChildren.empty())
                sortBranch(kids[std::size_t(i)].get());
        }
    };
    sortBranch(FRoot.get());
    if (signal) {
        QModelIndexList after;
        after.reserve(before.size());
        // IndexOf now reads the new FIndex: a row that moved from 0 to 2 gets row 2 here, in the
        // same column. The order must stay that of the list before, as Qt pairs the two by
        // position.
        for (const auto& [row, col] : keep)
            after << IndexOf(row, col);
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
}

void GridTreeModel::BeginBatch()
{
    ++FBatch;
}

// Batches nest, and only the outermost end closes the reset. True means the views were reset,
// false that the batch is still open, changed no structure or was never begun.
bool GridTreeModel::EndBatch()
{
    if (FBatch == 0 || --FBatch > 0)
        return false;
    if (!FResetOpen)
        return false;
    // Cleared before the signal, so that changes made by its receivers are announced in their own
    // right.
    FResetOpen = false;
    endResetModel();
    return true;
}

QModelIndex GridTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const GridRow* p = ParentRow(parent);
    if (!p || row < 0 || row >= int(p->FChildren.size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, p->FChildren[std::size_t(row)].get());
}

// Parents are always given in column 0, matching rowCount and hasChildren, which report no
// children for other columns.
QModelIndex GridTreeModel::parent(const QModelIndex& child) const
{
    const GridRow* r = RowOf(child);
    if (!r || !r->FParent || r->FParent == FRoot.get())
        return {};
    return IndexOf(r->FParent, 0);
}

int GridTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const GridRow* p = ParentRow(parent);
    return p ? int(p->FChildren.size()) : 0;
}

int GridTreeModel::columnCount(const QModelIndex&) const
{
    return FTree->ColumnCount();
}

bool GridTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return false;
    const GridRow* p = ParentRow(parent);
    // FForceButtons gives a row its expand button while it has no children yet. The root is left
    // out by the validity test.
    return p && (!p->FChildren.empty() || (parent.isValid() && p->FForceButtons));
}

QVariant GridTreeModel::data(const QModelIndex& index, int role) const
{
    const GridRow* r = RowOf(index);
    if (!r)
        return {};
    const int col = index.column();
    // May be nullptr: rows need not hold a cell for every column, and the column's definition or
    // the row then decides.
    const GridCell* cell = r->FindCell(col);
    const GridColumn& def = FTree->Column(col);
    switch (role) {
    case Qt::DisplayRole:
        if (def.Editor == EditorKind::Button)
            return {};   // the delegate paints the button with the text
        return r->CellText(col);
    case Qt::EditRole:
        // An editor gets the typed value where there is one and otherwise the text.
        return cell && cell->Value().isValid() ? cell->Value() : QVariant(r->CellText(col));
    case Qt::CheckStateRole:
        // In column 0 the row's own box comes before any box of the cell. flags, setData and
        // CentredCheck use the same order and have to agree with it.
        if (col == 0 && FTree->ShowCheckboxes() && r->FShowCheckBox)
            return int(r->CheckBoxState());
        // A cell that exists decides for itself. The column's CheckBox kind counts only where
        // there is no cell, and then shows an unchecked box.
        if (cell ? (cell->HasCheckBox() && cell->CheckBoxVisible()) : def.Editor == EditorKind::CheckBox)
            return int(cell ? cell->CheckBoxState() : Qt::Unchecked);
        return {};
    case Qt::DecorationRole:
        if (col == 0 && r->FImageIndex >= 0)
            return FTree->Image(r->FImageIndex);
        return {};
    case Qt::FontRole: {
        // A cell with its own style replaces both marks of the row: in a bold row, a cell styled
        // only as struck out is not bold.
        const bool bold = (cell && cell->OwnStyle()) ? cell->Bold() : r->FBold;
        const bool strike = (cell && cell->OwnStyle()) ? cell->StrikeOut() : r->FStrikeOut;
        // No font at all lets the view use its own.
        if (!bold && !strike)
            return {};
        QFont f = FTree->font();
        f.setBold(bold);
        f.setStrikeOut(strike);
        return f;
    }
    case Qt::ForegroundRole:
        // The cell's colour comes first, then the row's unless FParentColors is set, then the
        // view's default. The background follows the same order.
        if (cell && cell->OwnStyle() && cell->TextColor().isValid())
            return cell->TextColor();
        if (!r->FParentColors && r->FTextColor.isValid())
            return r->FTextColor;
        return {};
    case Qt::BackgroundRole:
        if (cell && cell->OwnStyle() && cell->BkColor().isValid())
            return cell->BkColor();
        if (!r->FParentColors && r->FBkColor.isValid())
            return r->FBkColor;
        return {};
    case Qt::TextAlignmentRole: {
        const Qt::Alignment a = cell ? cell->Alignment() : Qt::Alignment();
        // Zero means the cell states no alignment, so the column's applies.
        return int(a ? a : def.Alignment);
    }
    default:
        return {};
    }
}

bool GridTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Qt writes here from a view's click or editor: the tree's handlers run guarded.
    return ui::Guarded(false, [&] {
        GridRow* r = RowOf(index);
        if (!r)
            return false;
        const int col = index.column();
        // Both branches go to the tree's functions for user clicks, not straight to the row or
        // cell.
        if (role == Qt::CheckStateRole) {
            // The view writes the check state only on a user click.
            if (col == 0 && FTree->ShowCheckboxes() && r->FShowCheckBox)
                FTree->RowCheckedByUser(r, Qt::CheckState(value.toInt()));
            else
                FTree->CellCheckedByUser(r, col, Qt::CheckState(value.toInt()));
            return true;
        }
        // Returns what CommitCell returns, so the caller learns whether the value was taken.
        if (role == Qt::EditRole)
            return FTree->CommitCell(r, col, value, value.toString());
        return false;
    });
}

Qt::ItemFlags GridTreeModel::flags(const QModelIndex& index) const
{
    GridRow* r = RowOf(index);
    if (!r)
        return Qt::NoItemFlags;
    const int col = index.column();
    Qt::ItemFlags f = Qt::ItemIsSelectable;
    if (r->FEnabled)
        f |= Qt::ItemIsEnabled;
    const GridCell* cell = r->FindCell(col);
    const GridColumn& def = FTree->Column(col);
    if (col == 0 && FTree->ShowCheckboxes() && r->FShowCheckBox) {
        if (r->FCheckEnabled)
            f |= Qt::ItemIsUserCheckable;
        if (r->FThreeState)
            f |= Qt::ItemIsUserTristate;
    } else if (cell ? (cell->HasCheckBox() && cell->CheckBoxVisible()) : def.Editor == EditorKind::CheckBox) {
        if (!cell || (cell->CheckBoxEnabled() && cell->Enabled()))
            f |= Qt::ItemIsUserCheckable;
        if (cell && cell->FCheckThreeState)
            f |= Qt::ItemIsUserTristate;
    }
    // A cell joined to one above is not edited itself; only the row where the join starts is.
    // JoinUp alone is not enough, since JoinOrigin may still name this very row.
    const bool covered = cell && cell->FExtra && cell->FExtra->JoinUp > 0 && FTree->JoinOrigin(r, col) != r;
    if (!covered && !FTree->ReadOnly() && def.Editable && (!cell || (cell->Enabled() && !cell->ReadOnly()))) {
        // These are the kinds for which createEditor builds a widget. A new kind must be added
        // here, there, in setEditorData and in ReadEditor.
        switch (FTree->EditorFor(r, col)) {
        case EditorKind::Text:
        case EditorKind::Integer:
        case EditorKind::Money:
        case EditorKind::Date:
        case EditorKind::DateTime:
        case EditorKind::Combo:
            f |= Qt::ItemIsEditable;
            break;
        default:
            break;
        }
    }
    return f;
}

QVariant GridTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const GridColumn& def = FTree->Column(section);
    switch (role) {
    case Qt::DisplayRole:
        return HeaderCaptionForDisplay(def.Caption);
    case Qt::TextAlignmentRole:
        return int(def.Alignment);
    case Qt::ToolTipRole:
        return def.Hint.isEmpty() ? QVariant() : QVariant(def.Hint);
    case Qt::BackgroundRole:
        // Without a valid colour no brush is returned, and the style paints its usual header.
        return def.HeaderColor.isValid() ? QVariant(QBrush(def.HeaderColor)) : QVariant();
    default:
        return {};
    }
}

// --------------------------------------------------------------- delegate

GridTreeDelegate::GridTreeDelegate(GridTreeControl* tree) : QStyledItemDelegate(tree), FTree(tree)
{
}

// Returns nullptr for kinds without an in-place editor, and the view then opens none. Otherwise
// the editor, its index and its kind are recorded, and the other methods rely on that record.
QWidget* GridTreeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    GridRow* r = FTree->RowOf(index);
    if (!r)
        return nullptr;
    const int col = index.column();
    const GridColumn& def = FTree->Column(col);
    const EditorKind kind = FTree->EditorFor(r, col);
    QWidget* editor = nullptr;
    switch (kind) {
    case EditorKind::Text:
        editor = new QLineEdit(parent);
        break;
    case EditorKind::Integer: {
        auto* e = new QLineEdit(parent);
        // Eighteen digits fit in 64 bits, so toLongLong in ReadEditor cannot overflow. A lone
        // minus sign passes here and is refused there.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,18}")), e));
        editor = e;
        break;
    }
    case EditorKind::Money: {
        auto* e = new QLineEdit(parent);
        auto* v = new QDoubleValidator(e);
        v->setDecimals(def.Decimals);
        v->setNotation(QDoubleValidator::StandardNotation);
        // The C locale has a point as decimal sign, as ReadEditor expects when it parses the text.
        v->setLocale(QLocale::c());
        e->setValidator(v);
        editor = e;
        break;
    }
    case EditorKind::Date:
    case EditorKind::DateTime: {
        auto* e = new NullDateTimePicker(parent);
        e->SetDisplayFormat(def.DateFormat);
        // Keeps the cell's painted text from showing through behind the editor.
        e->setAutoFillBackground(true);
        editor = e;
        break;
    }
    case EditorKind::Combo: {
        auto* e = new QComboBox(parent);
        e->addItems(r->FindCell(col) ? r->FindCell(col)->ComboItems() : def.ComboItems);
        e->setEditable(def.ComboEditable);
        editor = e;
        break;
    }
    default:
        return nullptr;
    }
    FEditor = editor;
    FIndex = index;
    FKind = kind;
    return editor;
}

// The casts below depend on FKind, which describes only the recorded editor; hence any other
// widget is left alone.
void GridTreeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    GridRow* r = FTree->RowOf(index);
    if (!r || editor != FEditor)
        return;
    const int col = index.column();
    const GridCell* cell = r->FindCell(col);
    const QVariant value = cell ? cell->Value() : QVariant();
    const QString text = r->CellText(col);
    switch (FKind) {
    case EditorKind::Text:
    case EditorKind::Integer:
    case EditorKind::Money:
        static_cast<QLineEdit*>(editor)->setText(text);
        break;
    case EditorKind::Date:
    case EditorKind::DateTime: {
        auto* e = static_cast<NullDateTimePicker*>(editor);
        // A plain date is given midnight as its time.
        const QDateTime dt = value.metaType().id() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        if (dt.isValid())
            e->SetDateTime(dt);
        e->SetChecked(dt.isValid());
        break;
    }
    case EditorKind::Combo: {
        auto* e = static_cast<QComboBox*>(editor);
        // A text that is not in the list is put into the edit field if there is one; otherwise
        // nothing is selected, rather than a wrong item.
        const int i = e->findText(text);
        if (i >= 0)
            e->setCurrentIndex(i);
        else if (e->isEditable())
            e->setEditText(text);
        else
            e->setCurrentIndex(-1);
        break;
    }
    default:
        break;
    }
}

// Turns the editor's content into a value and its display text. False means it cannot be read and
// must not be stored; true with an invalid value means the cell was emptied.
bool GridTreeDelegate::ReadEditor(QWidget* editor, EditorKind kind, int column, QVariant& value, QString& text) const
{
    const GridColumn& def = FTree->Column(column);
    switch (kind) {
    case EditorKind::Text:
        text = static_cast<QLineEdit*>(editor)->text();
        value = text;
        return true;
    case EditorKind::Integer: {
        text = static_cast<QLineEdit*>(editor)->text().trimmed();
        bool ok = true;
        // Empty input succeeds with no value. For 007 the value is 7, and the text is rewritten as
        // 7.
        value = text.isEmpty() ? QVariant() : QVariant(text.toLongLong(&ok));
        if (ok && value.isValid())
            text = QString::number(value.toLongLong());
        return ok;
    }
    case EditorKind::Money: {
        text = static_cast<QLineEdit*>(editor)->text().trimmed();
        bool ok = true;
        if (text.isEmpty()) {
            value = QVariant();
            return true;
        }
        const double d = QLocale::c().toDouble(text, &ok);
        if (!ok)
            return false;
        // Rounds to the column's decimals and writes the text from the rounded value, so both
        // agree. With two decimals, 3.5 becomes 350, then 3.5 again, with the text 3.50.
        const double scale = std::pow(10.0, def.Decimals);
        value = std::round(d * scale) / scale;
        text = QLocale::c().toString(value.toDouble(), 'f', def.Decimals);
        return true;
    }
    case EditorKind::Date:
    case EditorKind::DateTime: {
        auto* e = static_cast<NullDateTimePicker*>(editor);
        if (e->IsNull()) {
            value = QVariant();
            text.clear();
        } else if (kind == EditorKind::Date) {
            value = e->Date();
            text = e->Date().toString(def.DateFormat);
        } else {
            value = e->DateTime();
            text = e->DateTime().toString(def.DateFormat);
        }
        return true;
    }
    case EditorKind::Combo: {
        auto* e = static_cast<QComboBox*>(editor);
        text = e->currentText();
        // An entry of the list is stored as its position, any other text as the text itself: with
        // items A, B and C, B gives 1 and a typed X gives X. Entries with equal text all give the
        // position of the first.
        const int i = e->findText(text);
        value = i >= 0 ? QVariant(i) : QVariant(text);
        return true;
    }
    default:
        return false;
    }
}

// Stores the editor's content in one of two ways: as already checked by eventFilter, or read now
// and passed to CommitCell.
void GridTreeDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    ui::Guarded([&] {
        GridRow* r = FTree->RowOf(index);
        if (!r || editor != FEditor)
            return;
        if (FValidated == editor) {
            // Checked on Enter already: store without asking twice.
            FValidated = nullptr;
            GridCell& cell = r->Cell(index.column());
            cell.SetValue(FValidatedValue);
            cell.SetText(FValidatedText);
            // CommitCell is not used on this path, so the change is reported from here, once the
            // cell holds the new value and text.
            if (FTree->OnCellChange)
                FTree->OnCellChange(r, index.column());
            return;
        }
        QVariant value;
        QString text;
        // Content that cannot be read is dropped, and the cell keeps what it had.
        if (ReadEditor(editor, FKind, index.column(), value, text))
            FTree->CommitCell(r, index.column(), value, text);
    });
}

void GridTreeDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor && editor->property("gridCellWidget").toBool()) {
        // A widget over a cell belongs to the cell: the view only lets go of it.
        editor->hide();
        return;
    }
    // If another editor has been recorded meanwhile, its record stays untouched.
    if (editor == FEditor) {
        FEditor = nullptr;
        FIndex = QPersistentModelIndex();
        FKind = EditorKind::None;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Ends the open edit from code, storing first unless cancelled; without an open editor it does
// nothing. The editor closes even when its content could not be read.
void GridTreeDelegate::Finish(bool cancel)
{
    QWidget* editor = FEditor.data();
    if (!editor)
        return;
    // Before closeEditor, because the view may dispose of the editor in answer to that signal.
    if (!cancel)
        setModelData(editor, FTree->Model(), FIndex);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    FEditor = nullptr;
}

// Checks the content on the keys with which the base class commits, before it sees them. Other
// keys go through unchecked, among them Escape, which closes the editor without storing.
bool GridTreeDelegate::eventFilter(QObject* object, QEvent* event)
{
    return ui::GuardedEvent(event, [&]() -> bool {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && editor == FEditor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                GridRow* r = FTree->RowOf(FIndex);
                QVariant value;
                QString text;
                // The tree's handler is asked only about content that could be read for a row that
                // still exists, and it may then refuse it.
                bool accept = r && ReadEditor(editor, FKind, FIndex.column(), value, text);
                if (accept && FTree->OnInplaceEditorValidate)
                    FTree->OnInplaceEditorValidate(r, FIndex.column(), value, text, accept);
                if (!accept)
                    return true;   // the editor stays open on the refused value
                // The base class commits through a separate call to setModelData, so the checked
                // result waits in these fields until then.
                FValidated = editor;
                FValidatedValue = value;
                FValidatedText = text;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    });
}

// Joined cells are tried first. If PaintJoined declines, the cell is painted like any other.
void GridTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    GridRow* r = FTree->RowOf(index);
    const GridCell* cell = r ? r->FindCell(index.column()) : nullptr;
    if (cell && cell->FExtra && (cell->FExtra->RowSpan > 1 || cell->FExtra->JoinUp > 0)) {
        if (PaintJoined(painter, option, index, r))
            return;
    }
    PaintCell(painter, option, index, r);
    // Last, so that the cell's background does not cover the lines.
    PaintCellLines(painter, option, FTree->HorizontalLines(), FTree->VerticalLines());
}

QSize GridTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The tree view measures rows without a width; wrapped texts need their column's.
    const bool wrap = FTree->wordWrap();
    auto measure = [&](const QModelIndex& i) {
        QStyleOptionViewItem o(option);
        // Column 0 loses the indentation: at a width of 120 and an indentation of 20, its text
        // wraps within 100. The lower limit of 1 keeps the rectangle valid for very narrow
        // columns.
        if (wrap)   // a valid rect: the style wraps only within one
            o.rect = QRect(0, 0, std::max(1, FTree->columnWidth(i.column()) - (i.column() == 0 ? FTree->indentation() : 0)),
                           std::max(1, o.rect.height()));
        return QStyledItemDelegate::sizeHint(o, i);
    };
    QSize s = measure(index);
    // With a single view, or with rows all of one height, the cell's own size is enough and the
    // other columns need not be measured.
    if (FTree->FixedColumns() == 0 || FTree->uniformRowHeights() || !index.isValid())
        return s;
    // Rows of varying height: the grid and its fixed view each measure only
    // the columns they show, so every cell answers with the tallest of its row.
    for (int c = 0; c < FTree->ColumnCount(); ++c)
        if (c != index.column() && !FTree->isColumnHidden(c))
            s.setHeight(std::max(s.height(), measure(index.siblingAtColumn(c)).height()));
    return s;
}

// Returns false, having painted nothing, when the cell spans one row or the joined area has no
// place on screen.
bool GridTreeDelegate::PaintJoined(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, GridRow* r) const
{
    const int col = index.column();
    GridRow* origin = FTree->JoinOrigin(r, col);
    const GridCell* oc = origin->FindCell(col);
    const int span = oc ? oc->RowSpan() : 1;
    if (span <= 1)
        return false;
    // The span is cut at the last sibling: starting at row 2 with a span of 4 under a parent with
    // 5 children, min(6, 5) - 1 makes row 4 the last.
    GridRow* last = origin->FParent->Child(std::min(origin->FIndex + span, origin->FParent->ChildCount()) - 1);
    const QModelIndex originIndex = FTree->IndexOf(origin, col);
    const QRect top = FTree->visualRect(originIndex), bottom = FTree->visualRect(FTree->IndexOf(last, col));
    if (top.isEmpty() || bottom.isEmpty())
        return false;
    // Each row paints the whole joined cell clipped to its own part, so the
    // parts meet seamlessly whichever of them is repainted.
    QStyleOptionViewItem o(option);
    // Top and bottom come from the grid, left and right from the option, because the fixed view
    // may show the column at another place.
    o.rect = QRect(QPoint(option.rect.left(), top.top()), QPoint(option.rect.right(), bottom.bottom()));
    // The first row's selection decides for the whole cell; the state of the row being painted
    // would give the parts different colours.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (FTree->selectionModel()->isSelected(originIndex))
        o.state |= QStyle::State_Selected;
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    PaintCell(painter, o, originIndex, origin);
    painter->restore();
    // The horizontal line belongs only below the last row, or it would cut through the joined
    // cell.
    PaintCellLines(painter, option, FTree->HorizontalLines() && r == last, FTree->VerticalLines());
    return true;
}

// Paints the content in one of three ways, then the cell's own borders and the button over it.
// With joined cells, option covers the whole area and r is the row where the join starts.
void GridTreeDelegate::PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, GridRow* r) const
{
    const int col = index.column();
    const bool radio = r && r->FRadio && col == 0 && FTree->ShowCheckboxes() && r->FShowCheckBox;
    const bool html = r && r->FHtml && IsHtmlText(r->CellText(col));
    QRect box;
    if (r && CentredCheck(option, index, r, &box)) {
        // A check box alone in a centred cell sits in the middle.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const Qt::CheckState state = o.checkState;
        // The style would draw the box at its usual place, so this pass draws only the rest of the
        // item.
        o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        QStyleOptionViewItem c(o);
        c.rect = box;
        c.state &= ~QStyle::State_HasFocus;
        c.state |= state == Qt::Checked ? QStyle::State_On : state == Qt::PartiallyChecked ? QStyle::State_NoChange : QStyle::State_Off;
        // A box that cannot be clicked is drawn as disabled.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            c.state &= ~QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &c, painter, w);
    } else if (radio || html) {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        PaintSpecialItem(painter, o, radio, html);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    const GridCell* cell = r ? r->FindCell(col) : nullptr;
    if (cell && cell->FStyle && cell->FStyle->Borders) {
        const Qt::Edges e = cell->FStyle->Borders;
        const QRect b = option.rect;
        painter->save();
        painter->setPen(option.palette.color(QPalette::WindowText));
        if (e & Qt::LeftEdge)
            painter->drawLine(b.topLeft(), b.bottomLeft());
        if (e & Qt::TopEdge)
            painter->drawLine(b.topLeft(), b.topRight());
        if (e & Qt::RightEdge)
            painter->drawLine(b.topRight(), b.bottomRight());
        if (e & Qt::BottomEdge)
            painter->drawLine(b.bottomLeft(), b.bottomRight());
        painter->restore();
    }
    // data returns no display text for this kind, so the caption appears only on the button.
    if (r && FTree->Column(index.column()).Editor == EditorKind::Button) {
        QStyleOptionButton b;
        b.rect = option.rect.adjusted(1, 1, -1, -1);
        b.text = r->CellText(index.column());
        b.state = option.state & QStyle::State_Enabled ? QStyle::State_Enabled : QStyle::State_None;
        b.palette = option.palette;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &b, painter, option.widget);
    }
}

// Handles clicks on buttons and centred check boxes itself and leaves the rest to the base class.
// True tells the view that the event has been used.
bool GridTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    return ui::GuardedEvent(event, [&]() -> bool {
        GridRow* r = FTree->RowOf(index);
        // The click counts on release, and only if the mouse is still inside the cell.
        if (r && event->type() == QEvent::MouseButtonRelease && FTree->Column(index.column()).Editor == EditorKind::Button) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint()) && r->Enabled()) {
                const GridCell* cell = r->FindCell(index.column());
                if ((!cell || cell->Enabled()) && FTree->OnCellButtonClick)
                    FTree->OnCellButtonClick(r, index.column());
                return true;
            }
        }
        if (QRect box; r && CentredCheck(option, index, r, &box)) {
            // The box is not where the style puts check boxes: hit it here.
            const auto type = event->type();
            // Presses and double clicks on the box are used up without effect, and only the
            // release toggles. A double click brings two releases, so it toggles twice.
            if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
                auto* me = static_cast<QMouseEvent*>(event);
                if (me->button() != Qt::LeftButton || !box.contains(me->position().toPoint()))
                    return false;
                if (type == QEvent::MouseButtonRelease && (model->flags(index) & Qt::ItemIsUserCheckable)) {
                    const Qt::ItemFlags flags = model->flags(index);
                    const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
                    // With three states the number goes round 0, 1, 2, 0, that is unchecked,
                    // partial, checked. With two, anything not checked becomes checked.
                    const Qt::CheckState next = (flags & Qt::ItemIsUserTristate) ? Qt::CheckState((int(state) + 1) % 3)
                                                : state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
                    // Through the model, so the change takes the same way as a click handled by
                    // the base class.
                    model->setData(index, int(next), Qt::CheckStateRole);
                }
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    });
}

// PaintCell and editorEvent both ask here, so the box is hit exactly where it is drawn. It applies
// to a cell with a visible check box, centred alignment and no text.
bool GridTreeDelegate::CentredCheck(const QStyleOptionViewItem& option, const QModelIndex& index, GridRow* r, QRect* box) const
{
    const int col = index.column();
    if (col == 0 && FTree->ShowCheckboxes() && r->FShowCheckBox)
        return false;   // the row's own box
    const GridCell* cell = r->FindCell(col);
    if (!cell || !cell->HasCheckBox() || !cell->CheckBoxVisible())
        return false;
    const Qt::Alignment a = cell->Alignment() ? cell->Alignment() : FTree->Column(col).Alignment;
    if (!(a & Qt::AlignHCenter) || !r->CellText(col).isEmpty())
        return false;
    if (box) {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        QRect c = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, w);
        // Only the horizontal position changes; size and height in the cell remain the style's.
        c.moveCenter(QPoint(option.rect.center().x(), c.center().y()));
        *box = c;
    }
    return true;
}

} // namespace ui
