#pragma once
// The grid-tree: rows in a tree, each row a line of cells with their own
// value, text, style, in-cell check box and editor. A QTreeView over one model
// that owns plain C++ rows (no widget or QObject per row or cell), so lists of
// 100k rows stay cheap; cells are made on first write.
#include "ui_GridTreeHeader.h"
#include "ui_ItemViews.h"
#include "ui_TreeControl.h"   // SortSection, HeaderSortMode
#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QTreeView>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GridTreeControl;
class GridTreeModel;
class GridRow;

// In-cell editors.
enum class EditorKind {
    None,       // not editable in place
    Text,
    Integer,    // value qlonglong; empty text = null
    Money,      // value double rounded to the column's decimals; empty = null
    Date,       // value QDate through a check-box date picker; unticked = null
    DateTime,   // value QDateTime, likewise
    Combo,      // value = index of the chosen entry, text = the entry
    CheckBox,   // the cells show an in-cell check box; no editor
    Button,     // the cells show a push button; a click raises OnCellButtonClick
};

// A header section and what its cells share.
struct GridColumn {
    QString Caption;                 // may hold markup; "<br />" breaks the line
    int Width = 80;                  // initial width
    bool Visible = true;             // initial visibility
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool Sortable = true;
    bool Editable = false;
    EditorKind Editor = EditorKind::Text;
    QStringList ComboItems;
    bool ComboEditable = false;      // free text besides the entries
    QString DateFormat = QStringLiteral("yyyy/MM/dd");
    int Decimals = 2;                // money
    QString Hint;
    QColor HeaderColor;              // background of the header section; invalid = the style's
};

class GridCell {
public:
    GridCell() = default;
    virtual ~GridCell();
    GridCell(const GridCell&) = delete;
    GridCell& operator=(const GridCell&) = delete;

    GridRow* Row() const { return FRow; }
    int Column() const { return FColumn; }

    // The shown text: the one set, else the value formatted for its column.
    QString Text() const;
    void SetText(const QString& text);
    QVariant Value() const { return FValue; }
    // Sets the value; the text then follows the value until SetText.
    void SetValue(const QVariant& value);
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // ---- in-cell check box (also present when the column's editor is CheckBox)
    bool HasCheckBox() const;
    void SetHasCheckBox(bool v);
    bool CheckBoxVisible() const { return FCheckVisible; }
    void SetCheckBoxVisible(bool v);
    bool CheckBoxEnabled() const { return FCheckEnabled; }
    void SetCheckBoxEnabled(bool v);
    CheckBoxType GetCheckBoxType() const { return FCheckThreeState ? CheckBoxType::ThreeState : CheckBoxType::Normal; }
    void SetCheckBoxType(CheckBoxType t);
    Qt::CheckState CheckBoxState() const { return Qt::CheckState(FCheckState); }
    void SetCheckBoxState(Qt::CheckState s);   // programmatic: no event
    bool Checked() const { return FCheckState == Qt::Checked; }
    void SetChecked(bool v) { SetCheckBoxState(v ? Qt::Checked : Qt::Unchecked); }

    // ---- editing
    bool Enabled() const { return FEnabled; }     // disabled cells take no edit and no copy
    void SetEnabled(bool v);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    // An editor of the cell's own instead of the column's (None = use the column's).
    void SetEditor(EditorKind kind, const QStringList& comboItems = {});
    EditorKind EditorOverride() const;
    QStringList ComboItems() const;               // the cell's own, else the column's

    // ---- own style (unset parts come from the row, then the grid)
    bool OwnStyle() const { return FStyle != nullptr; }
    // From now on the cell's style is its own (unset parts no longer follow the row).
    void UseOwnStyle();
    void ResetStyle();
    bool Bold() const;
    void SetBold(bool v);
    bool StrikeOut() const;
    void SetStrikeOut(bool v);
    QColor TextColor() const;
    void SetTextColor(const QColor& c);
    QColor BkColor() const;
    void SetBkColor(const QColor& c);
    // Alignment of the cell; 0 = the column's.
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment a);
    // Edges of the cell drawn as a border line (own style).
    Qt::Edges Borders() const;
    void SetBorders(Qt::Edges edges);

    // ---- joined cells: a cell drawn over the cells of the rows below it
    // (see GridTreeControl::JoinCellsDown). 1 when the cell spans only its row.
    int RowSpan() const;
    // True when the cell lies under a cell of a row above that is joined over it.
    bool IsJoinedOver() const;

    // ---- a widget shown over the cell (see GridTreeControl::SetCellWidget)
    QWidget* Widget() const;

    bool Selected() const;
    void SetSelected(bool v);

private:
    friend class GridRow;
    friend class GridTreeModel;
    friend class GridTreeControl;
    friend class GridTreeDelegate;
    struct Style {
        bool Bold = false, StrikeOut = false;
        QColor TextColor, BkColor;
        Qt::Alignment Alignment = {};
        Qt::Edges Borders = {};
    };
    struct Extra {
        EditorKind Editor = EditorKind::None;
        QStringList ComboItems;
        int RowSpan = 1;          // rows the cell is drawn over, its own included
        int JoinUp = 0;           // > 0: covered by the cell that many rows up
        QPointer<QWidget> Widget; // owned by the cell
    };
    Extra& ExtraData();
    Style& OwnStyleData();
    void Changed();

    GridRow* FRow = nullptr;
    int FColumn = 0;
    QVariant FValue;
    QString FText;                     // null = follow the value
    int FTag = 0;
    std::unique_ptr<Style> FStyle;
    std::unique_ptr<Extra> FExtra;
    quint8 FCheckState = Qt::Unchecked;
    bool FHasCheckBox : 1 = false;
    bool FCheckVisible : 1 = true;
    bool FCheckEnabled : 1 = true;
    bool FCheckThreeState : 1 = false;
    bool FEnabled : 1 = true;
    bool FReadOnly : 1 = false;
};

class GridRow {
public:
    GridRow() = default;
    virtual ~GridRow();
    GridRow(const GridRow&) = delete;
    GridRow& operator=(const GridRow&) = delete;

    GridTreeControl* Tree() const { return FTree; }
    GridRow* Parent() const;              // nullptr for a top-level row
    int Index() const { return FIndex; }  // among its siblings
    int Level() const;
    int ChildCount() const { return int(FChildren.size()); }
    GridRow* Child(int index) const;
    // Child rows, through the grid (fires OnItemCreated).
    GridRow* AddChild();

    // ---- cells (made on first use; reading a missing cell gives empty values)
    GridCell& Cell(int column);
    const GridCell* FindCell(int column) const;
    int CellCount() const { return int(FCells.size()); }
    // The shown text of a cell, asking the grid's virtual-text hook in virtual mode.
    QString CellText(int column) const;
    void SetCellText(int column, const QString& text) { Cell(column).SetText(text); }
    QVariant CellValue(int column) const;
    void SetCellValue(int column, const QVariant& v) { Cell(column).SetValue(v); }
    int CellTag(int column) const;
    void SetCellTag(int column, int tag) { Cell(column).SetTag(tag); }

    // ---- values carried by the row
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    qintptr Data() const { return FData; }
    void SetData(qintptr data) { FData = data; }
    template <class T> T* DataPointer() const { return reinterpret_cast<T*>(FData); }
    void SetDataPointer(const void* p) { FData = reinterpret_cast<qintptr>(p); }
    QVariant VariantTag() const { return FVariantTag; }
    void SetVariantTag(const QVariant& v) { FVariantTag = v; }
    std::shared_ptr<void> DataInterface() const { return FInterface; }
    template <class T> void SetDataInterface(std::shared_ptr<T> p) { FInterface = std::move(p); }
    void ClearDataInterface() { FInterface.reset(); }
    template <class T> std::shared_ptr<T> DataInterfaceAs() const { return std::static_pointer_cast<T>(FInterface); }

    // ---- the row's check box, in column 0 while the grid shows check boxes
    bool ShowCheckBox() const { return FShowCheckBox; }
    void SetShowCheckBox(bool v);
    bool CheckBoxEnabled() const { return FCheckEnabled; }
    void SetCheckBoxEnabled(bool v);
    CheckBoxType GetCheckBoxType() const
    {
        return FRadio ? CheckBoxType::RadioButton : FThreeState ? CheckBoxType::ThreeState : CheckBoxType::Normal;
    }
    void SetCheckBoxType(CheckBoxType t);
    Qt::CheckState CheckBoxState() const { return Qt::CheckState(FCheckState); }
    void SetCheckBoxState(Qt::CheckState s);   // programmatic: no event, no propagation
    bool Checked() const { return FCheckState == Qt::Checked; }
    void SetChecked(bool v) { SetCheckBoxState(v ? Qt::Checked : Qt::Unchecked); }

    // ---- row look (cells with an own style override it)
    bool ParentColors() const { return FParentColors; }
    void SetParentColors(bool v);
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& c);
    QColor BkColor() const { return FBkColor; }
    void SetBkColor(const QColor& c);
    bool Bold() const { return FBold; }
    void SetBold(bool v);
    bool StrikeOut() const { return FStrikeOut; }
    void SetStrikeOut(bool v);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    // Cell texts of the row that begin with "<html>" are drawn as rich text.
    bool IsHtml() const { return FHtml; }
    void SetIsHtml(bool v);

    // ---- state
    bool Hidden() const { return FHidden; }
    void SetHidden(bool v);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool v);
    void Expand(bool recursive);
    void Collapse(bool recursive);
    bool ForceButtons() const { return FForceButtons; }   // expand button without children
    void SetForceButtons(bool v);
    bool Selected() const;                    // any of its cells selected
    void SetSelected(bool v);                 // the whole row

protected:
    // The row's cell class; override to give every cell of the row a class of its own.
    virtual std::unique_ptr<GridCell> CreateCell(int column);
    void Changed(int column = -1);

private:
    friend class GridCell;
    friend class GridTreeModel;
    friend class GridTreeControl;
    friend class GridTreeDelegate;
    void Attach(GridTreeControl* tree);

    GridTreeControl* FTree = nullptr;
    GridRow* FParent = nullptr;
    int FIndex = 0;
    std::vector<std::unique_ptr<GridRow>> FChildren;
    std::vector<std::unique_ptr<GridCell>> FCells;
    int FTag = 0;
    qintptr FData = 0;
    QVariant FVariantTag;
    std::shared_ptr<void> FInterface;
    QColor FTextColor, FBkColor;
    int FImageIndex = -1;
    quint8 FCheckState = Qt::Unchecked;
    bool FShowCheckBox : 1 = true;
    bool FCheckEnabled : 1 = true;
    bool FThreeState : 1 = false;
    bool FParentColors : 1 = true;
    bool FBold : 1 = false;
    bool FStrikeOut : 1 = false;
    bool FHidden : 1 = false;
    bool FEnabled : 1 = true;
    bool FExpanded : 1 = false;
    bool FForceButtons : 1 = false;
    bool FRadio : 1 = false;
    bool FHtml : 1 = false;
};

class GridTreeControl : public QTreeView {
    Q_OBJECT
public:
    explicit GridTreeControl(QWidget* parent = nullptr);
    ~GridTreeControl() override;

    // ---- columns (header sections)
    int AddColumn(const GridColumn& column);
    int AddColumn(const QString& caption, int width = 80, EditorKind editor = EditorKind::Text, bool editable = false);
    int ColumnCount() const;
    const GridColumn& Column(int column) const;   // Width/Visible: use ColumnWidth/ColumnVisible
    void SetColumn(int column, const GridColumn& def);
    void ClearColumns();
    QString ColumnCaption(int column) const { return Column(column).Caption; }
    void SetColumnCaption(int column, const QString& caption);
    bool ColumnVisible(int column) const { return !isColumnHidden(column); }
    void SetColumnVisible(int column, bool visible) { setColumnHidden(column, !visible); }
    int ColumnWidth(int column) const { return columnWidth(column); }
    void SetColumnWidth(int column, int width) { setColumnWidth(column, width); }
    void SetColumnAlignment(int column, Qt::Alignment a);
    void SetColumnEditor(int column, EditorKind kind, const QStringList& comboItems = {});
    void SetColumnEditable(int column, bool editable);
    void SetColumnSortable(int column, bool sortable);
    void SetShowHeader(bool v) { setHeaderHidden(!v); }
    // A line above the header sections with captions over runs of columns.
    void SetHeaderBands(const std::vector<HeaderBand>& bands);
    std::vector<HeaderBand> HeaderBands() const;
    void AutoSizeColumns();
    // Background of a header section (e.g. white for editable columns, button
    // face for read-only ones); an invalid colour gives the style's own.
    void SetColumnHeaderColor(int column, const QColor& color);
    QColor ColumnHeaderColor(int column) const { return Column(column).HeaderColor; }
    // Wrapped cell texts; rows then take the height their texts need.
    void SetWordWrap(bool v);
    bool WordWrap() const { return wordWrap(); }
    // The first `count` columns stay at the left edge while the others scroll
    // sideways under them (0: every column scrolls).
    void SetFixedColumns(int count);
    int FixedColumns() const { return FFixedColumns; }
    // The view showing the fixed columns over the grid's left edge; nullptr
    // without fixed columns. It shares the grid's rows, selection and current cell.
    QTreeView* FixedView() const;

    // ---- rows (a null parent means the top level)
    // Makes the rows AddRow and InsertRow add (the grid's row class).
    std::function<std::unique_ptr<GridRow>()> RowFactory;
    GridRow* AddRow(GridRow* parent = nullptr);
    GridRow* InsertRow(GridRow* parent, int index);
    void DeleteRow(GridRow* row);
    void Clear();
    int ChildCount(const GridRow* parent) const;
    GridRow* Child(const GridRow* parent, int index) const;
    int TopCount() const { return ChildCount(nullptr); }
    GridRow* TopRow(int index) const { return Child(nullptr, index); }
    int RowCount() const;                                        // all levels
    std::vector<GridRow*> AllRows() const;                       // tree order
    void ForEachRow(const std::function<void(GridRow*)>& f) const;   // tree order
    GridRow* FindChildByTag(const GridRow* parent, int tag) const;
    GridRow* FindChildByData(const GridRow* parent, qintptr data) const;
    GridRow* RowAt(const QPoint& viewportPos) const;
    GridRow* RowOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const GridRow* row, int column = 0) const;
    void ScrollToRow(const GridRow* row);

    // ---- check boxes
    bool ShowCheckboxes() const { return FShowCheckboxes; }
    void SetShowCheckboxes(bool v);
    bool CheckPropagation() const { return FCheckPropagation; }
    void SetCheckPropagation(bool v) { FCheckPropagation = v; }
    static void SetCheckStateRecursive(GridRow* row, Qt::CheckState state);
    static void UpdateParentCheckStates(GridRow* row);
    // Clicks a cell's check box as the user would (toggle, then OnCellCheckBoxClick).
    void ClickCellCheckBox(GridRow* row, int column);

    // ---- joined cells
    // Draws the cell of `column` in `row` over the same column of the next
    // rowCount-1 siblings (as one cell); rowCount 1 or less undoes a join there.
    // The covered cells keep their own values but are not shown or edited.
    void JoinCellsDown(GridRow* row, int column, int rowCount);
    // Undoes every join of the grid.
    void ClearJoins();
    // The row whose cell is drawn at (row, column): row itself unless covered.
    GridRow* JoinOrigin(GridRow* row, int column) const;

    // ---- widgets over cells (a combo box, a button ...): the cell owns the
    // widget and deletes it with itself; nullptr removes (and deletes) it.
    // Meant for small grids: every widget is a real child of the view.
    void SetCellWidget(GridRow* row, int column, QWidget* widget);
    QWidget* CellWidget(const GridRow* row, int column) const;
    // Takes the widget off the cell without deleting it (hidden; the caller owns it).
    QWidget* TakeCellWidget(GridRow* row, int column);

    // ---- selection and focus
    void SetRowSelect(bool v);          // whole rows, else single cells
    bool RowSelect() const { return selectionBehavior() == QAbstractItemView::SelectRows; }
    void SetMultiSelect(bool v);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    GridRow* ItemFocused() const;
    void SetItemFocused(GridRow* row, int column = 0);
    int FocusedColumn() const;
    GridRow* Selected() const;                                   // focused if selected, else first
    int SelectedCount() const;                                   // rows
    std::vector<GridRow*> SelectedRows() const;                  // tree order
    bool IsCellSelected(const GridRow* row, int column) const;
    void SetCellSelected(const GridRow* row, int column, bool selected);
    void SelectAllRows();
    void DeselectAll();

    void FullExpand();
    void FullCollapse();

    // ---- sorting (as TreeControl)
    HeaderSortMode SortMode() const { return FSortMode; }
    void SetSortMode(HeaderSortMode m);
    const std::vector<SortSection>& SortList() const { return FSortList; }
    void ClearSortList();
    void AddSortSection(int column, Qt::SortOrder order, bool reSort);
    void Sort();
    std::function<int(const GridRow*, const GridRow*, int column)> OnCompareItems;
    int CompareRows(const GridRow& a, const GridRow& b) const;

    // ---- editing
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    EditorKind EditorFor(GridRow* row, int column) const;        // after OnInplaceEditorNeeded
    bool EditCell(GridRow* row, int column);                     // opens the in-cell editor
    bool IsEditing() const;
    QWidget* ActiveEditor() const;
    // Ends the open edit, storing the value unless cancel (or the validation refuses it).
    void EndEdit(bool cancel);
    // Runs the validation hook and stores value and text; false when refused.
    bool CommitCell(GridRow* row, int column, QVariant value, QString text);

    // ---- column lookup: typing finds the next row whose cell in the focused
    // column begins with the typed text (on by default)
    bool ColumnLookup() const { return FColumnLookup; }
    void SetColumnLookup(bool v) { FColumnLookup = v; }
    void keyboardSearch(const QString& search) override;

    // ---- virtual text: asked for on paint and export, nothing stored
    bool VirtualMode() const { return FVirtualMode; }
    void SetVirtualMode(bool v);
    std::function<void(const GridRow*, int column, QString& text)> OnVirtualTextNeeded;

    // ---- look
    void SetImages(const QList<QIcon>& images) { FImages = images; viewport()->update(); }
    QIcon Image(int index) const { return index >= 0 && index < FImages.size() ? FImages[index] : QIcon(); }
    void SetHorizontalLines(bool v) { FHorzLines = v; viewport()->update(); }
    bool HorizontalLines() const { return FHorzLines; }
    void SetVerticalLines(bool v) { FVertLines = v; viewport()->update(); }
    bool VerticalLines() const { return FVertLines; }

    // ---- update batching: nested; rows added inside reach the view in one reset
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    // Runs the action inside BeginUpdate/EndUpdate, also when it throws.
    void DoWithinUpdate(const std::function<void()>& action);

    // ---- events
    std::function<void(GridRow*)> OnItemCreated;                 // a row was added
    std::function<void(GridRow*)> OnItemDeletion;                // before a row goes
    std::function<void(GridRow*)> OnItemChecked;                 // user tick of a row's box
    std::function<void(GridRow*, int column)> OnCellCheckBoxClick;
    std::function<void(GridRow*, int column)> OnCellButtonClick;
    std::function<void(GridRow*, int column)> OnCellChange;      // after an in-place edit
    std::function<void(GridRow*, int column, EditorKind& kind)> OnInplaceEditorNeeded;
    // Before an edited value is stored: change value/text, or set accept false
    // (Enter then keeps the editor open; leaving the cell drops the value).
    std::function<void(GridRow*, int column, QVariant& value, QString& text, bool& accept)> OnInplaceEditorValidate;
    std::function<void()> OnSelectionChanged;
    std::function<void(GridRow*)> OnItemFocused;
    std::function<void(GridRow*, int column)> OnDblClick;
    std::function<void(GridRow*, bool& allow)> OnItemExpanding;

    GridTreeModel* Model() const { return FModel; }

protected:
    void updateGeometries() override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

public:
    using QTreeView::edit;
    // Also keeps a scrolled-to cell clear of the fixed columns.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    friend class GridRow;
    friend class GridCell;
    friend class GridTreeModel;
    friend class GridTreeDelegate;
    void RowCheckedByUser(GridRow* row, Qt::CheckState state);
    void CellCheckedByUser(GridRow* row, int column, Qt::CheckState state);
    void SyncViewState();
    void SyncBranch(GridRow* parent, const QModelIndex& parentIndex);
    void HeaderClicked(int section);
    void ForgetPending(const GridRow* row);
    void AttachCellWidgets();
    // Takes the widget off whichever view shows it at index, without its deleting it.
    void ReleaseCellWidget(const QModelIndex& index, QWidget* widget);
    // The view a cell of the column is shown in (the fixed view for a fixed column).
    QAbstractItemView* ViewOf(int column) const;
    bool IsFixedColumn(int column) const;   // among the first FixedColumns() as shown
    void SetRowHiddenInViews(int row, const QModelIndex& parent, bool hidden);
    void PlaceFixedView();
    void CopyRowStateToFixedView(GridRow* parent, const QModelIndex& parentIndex);

    GridTreeModel* FModel = nullptr;
    class GridTreeDelegate* FDelegate = nullptr;
    std::vector<GridColumn> FColumns;
    bool FShowCheckboxes = false;
    bool FCheckPropagation = false;
    bool FReadOnly = false;
    bool FVirtualMode = false;
    bool FHorzLines = true, FVertLines = true;
    HeaderSortMode FSortMode = HeaderSortMode::None;
    std::vector<SortSection> FSortList;
    QList<QIcon> FImages;
    int FUpdateCount = 0;
    bool FSortPending = false;
    GridRow* FPendingFocus = nullptr;
    std::vector<GridRow*> FPendingSelect;
    bool FSyncing = false;
    bool FHasJoins = false;
    bool FHasCellWidgets = false;
    bool FCellWidgetsPending = false;
    bool FColumnLookup = true;
    class FixedColumnView* FFixed = nullptr;
    int FFixedColumns = 0;
    bool FPlacingFixed = false;
    bool FScrollingFixed = false;
};

} // namespace ui
