#pragma once
// The multi-column tree most lists of the client are shown in: items with a
// text, further column texts (column text N is shown in header section N+1),
// a tag, a data value, an owned data interface, a check box and own colours.
// Built on QTreeWidget; a TreeItem is a QTreeWidgetItem, so Qt's own item API
// stays usable where this one has nothing to add.
#include "ui_GridTreeHeader.h"
#include "ui_ItemViews.h"
#include <QColor>
#include <QIcon>
#include <QList>
#include <QTreeWidget>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace ui {

class TreeControl;

class TreeItem : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 1;
    TreeItem();
    ~TreeItem() override;

    TreeControl* Tree() const;
    // nullptr for a top-level item (the tree's root is not an item here).
    TreeItem* Parent() const;
    int Level() const;                      // 0 for top-level items
    int Index() const;                      // position among its siblings
    int ChildCount() const { return childCount(); }
    TreeItem* Child(int index) const;

    // ---- texts
    QString Text() const { return FText; }
    void SetText(const QString& text);
    int ColumnTextCount() const { return int(FColumns.size()); }
    QString ColumnText(int index) const;    // empty when missing
    // Pads with empty column texts up to the index.
    void SetColumnText(int index, const QString& text);
    QStringList ColumnTexts() const;
    void SetColumnTexts(const QStringList& texts);   // objects are cleared
    // The same from the texts at hand, with no list made for them.
    void SetColumnTexts(std::initializer_list<QString> texts);
    void AddColumnText(const QString& text, qintptr object = 0);
    void InsertColumnText(int index, const QString& text, qintptr object = 0);
    void DeleteColumnText(int index);       // nothing when out of range
    void ClearColumnTexts();
    // The object carried by a column text (0 when missing).
    qintptr ColumnObject(int index) const;
    void SetColumnObject(int index, qintptr object);   // pads like SetColumnText
    // Column 0 is the text, column C > 0 the column text C-1.
    QString CellText(int column) const;

    // ---- values carried by the item
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    qintptr Data() const { return FData; }
    void SetData(qintptr data) { FData = data; }
    template <class T> T* DataPointer() const { return reinterpret_cast<T*>(FData); }
    void SetDataPointer(const void* p) { FData = reinterpret_cast<qintptr>(p); }
    QVariant VariantTag() const { return FVariantTag; }
    void SetVariantTag(const QVariant& v) { FVariantTag = v; }
    // An object the item keeps alive; read it back as the type it was stored as.
    std::shared_ptr<void> DataInterface() const { return FInterface; }
    template <class T> void SetDataInterface(std::shared_ptr<T> p) { FInterface = std::move(p); }
    void ClearDataInterface() { FInterface.reset(); }
    template <class T> std::shared_ptr<T> DataInterfaceAs() const { return std::static_pointer_cast<T>(FInterface); }
    // Expires when the item goes, before its data interface is released, so an
    // object bound to the item can tell whether the item is still there.
    std::weak_ptr<void> LifeToken() const
    {
        if (!FLifeToken)
            FLifeToken = std::make_shared<char>(0);
        return FLifeToken;
    }

    // ---- check box (shown only while the tree shows check boxes)
    bool ShowCheckBox() const { return FShowCheckBox; }
    void SetShowCheckBox(bool v);
    bool CheckBoxEnabled() const { return FCheckBoxEnabled; }
    void SetCheckBoxEnabled(bool v);
    CheckBoxType GetCheckBoxType() const { return FCheckBoxType; }
    void SetCheckBoxType(CheckBoxType t);
    Qt::CheckState CheckBoxState() const { return FCheckState; }
    // Programmatic: raises no OnItemChecked and does not propagate.
    void SetCheckBoxState(Qt::CheckState s);
    bool Checked() const { return FCheckState == Qt::Checked; }
    void SetChecked(bool v) { SetCheckBoxState(v ? Qt::Checked : Qt::Unchecked); }

    // ---- look
    bool ParentColors() const { return FParentColors; }   // take the tree's colours
    void SetParentColors(bool v);
    QColor Color() const { return FColor; }               // text colour
    void SetColor(const QColor& c);
    QColor BkColor() const { return FBkColor; }           // background of the text cell
    void SetBkColor(const QColor& c);
    QColor RowBkColor() const { return FRowBkColor; }     // background of the other cells
    void SetRowBkColor(const QColor& c);
    bool UseBkColor() const { return FUseBkColor; }
    void SetUseBkColor(bool v);
    bool Bold() const { return FBold; }
    void SetBold(bool v);
    bool Italic() const { return FItalic; }
    void SetItalic(bool v);
    bool StrikeOut() const { return FStrikeOut; }
    void SetStrikeOut(bool v);
    int ImageIndex() const { return FImageIndex; }        // into the tree's images, -1 none
    void SetImageIndex(int index);
    QString Hint() const { return FHint; }
    void SetHint(const QString& hint);
    // One cell's own look over the item's (columns counted as in CellText).
    struct CellStyle {
        bool Bold = false;
        bool StrikeOut = false;
        QColor Color;   // invalid: the item's colour
    };
    void SetCellStyle(int column, const CellStyle& style);
    void ClearCellStyle(int column);
    const CellStyle* FindCellStyle(int column) const;   // nullptr when the cell has none
    // Texts of the item that begin with "<html>" are drawn as rich text.
    bool IsHtml() const { return FHtml; }
    void SetIsHtml(bool v);

    // ---- state
    bool Hidden() const { return isHidden(); }
    void SetHidden(bool v) { setHidden(v); }
    bool Enabled() const { return !isDisabled(); }
    void SetEnabled(bool v) { setDisabled(!v); }
    bool Selected() const { return isSelected(); }
    void SetSelected(bool v) { setSelected(v); }
    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool v) { setExpanded(v); }
    void Expand(bool recursive);
    void Collapse(bool recursive);
    // Shows an expand button even without children (children loaded on expanding).
    bool ForceButtons() const;
    void SetForceButtons(bool v);
    bool AllowEdit() const { return FAllowEdit; }
    void SetAllowEdit(bool v);

    // ---- QTreeWidgetItem
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    friend class TreeControl;
    struct ColumnEntry {
        QString Text;
        qintptr Object = 0;
    };
    void Changed() { emitDataChanged(); }
    void UpdateFlags();

    QString FText;
    std::vector<ColumnEntry> FColumns;
    int FTag = 0;
    qintptr FData = 0;
    QVariant FVariantTag;
    std::shared_ptr<void> FInterface;
    mutable std::shared_ptr<void> FLifeToken;   // declared after FInterface: released first
    bool FShowCheckBox = true;
    bool FCheckBoxEnabled = true;
    CheckBoxType FCheckBoxType = CheckBoxType::Normal;
    Qt::CheckState FCheckState = Qt::Unchecked;
    bool FParentColors = true;
    QColor FColor;
    QColor FBkColor;
    QColor FRowBkColor;
    bool FUseBkColor = false;
    bool FBold = false, FItalic = false, FStrikeOut = false;
    std::map<int, CellStyle> FCellStyles;
    int FImageIndex = -1;
    QString FHint;
    bool FAllowEdit = true;
    bool FHtml = false;
};

// A sort key: a column and its direction. A tree sorts by a list of them.
struct SortSection {
    int Column = 0;
    Qt::SortOrder Order = Qt::AscendingOrder;
};

// Sets the direction of `column` in the list, appending it when absent;
// columns outside 0..columnCount-1 are ignored. True when the list changed.
bool AddToSortList(std::vector<SortSection>& list, int column, Qt::SortOrder order, int columnCount);

// What a click on a header section does to the sort list.
enum class HeaderSortMode {
    None,       // nothing
    Click,      // sort by that column alone (again: reverse)
    AddClick,   // add the column to the sort list (again: reverse it there)
};

class TreeControl : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeControl(QWidget* parent = nullptr);
    ~TreeControl() override;

    // ---- items (a null parent means the top level)
    // Creates the items AddItem and InsertItem make (the tree's item class).
    std::function<TreeItem*()> ItemFactory;
    TreeItem* AddItem(TreeItem* parent = nullptr);
    TreeItem* InsertItem(TreeItem* parent, int index);
    // An item of the tree's class that is not yet in the tree: filled off the
    // tree it tells no view of each cell, then joins with AddExistingItems.
    TreeItem* NewItem() const { return ItemFactory ? ItemFactory() : new TreeItem(); }
    // Adds an item made elsewhere (or taken from another tree) with its children.
    void AddExistingItem(TreeItem* parent, TreeItem* item);
    // Adds several such items after the parent's last child, in one step.
    void AddExistingItems(TreeItem* parent, const std::vector<TreeItem*>& items);
    // Takes the item with its children out of the tree; the caller owns it.
    TreeItem* TakeItem(TreeItem* item);
    void DeleteItem(TreeItem* item);
    void Clear();
    int ChildCount(TreeItem* parent) const;
    TreeItem* Child(TreeItem* parent, int index) const;
    int TopCount() const { return topLevelItemCount(); }
    TreeItem* TopItem(int index) const { return Child(nullptr, index); }
    int ItemCount() const;                                  // all levels
    std::vector<TreeItem*> AllItems() const;                // tree order, all levels
    TreeItem* FindChildByTag(TreeItem* parent, int tag) const;
    // column -1: the item's data; column >= 0: the object of that column text.
    TreeItem* FindChildByData(TreeItem* parent, int column, qintptr data) const;
    TreeItem* ItemAt(const QPoint& viewportPos) const;
    TreeItem* ItemOf(const QModelIndex& index) const;

    // ---- header sections
    void SetSections(const QStringList& captions);
    int AddSection(const QString& caption, int width = -1);
    int SectionCount() const { return columnCount(); }
    QString SectionText(int section) const;
    void SetSectionText(int section, const QString& text);
    bool SectionVisible(int section) const { return !isColumnHidden(section); }
    void SetSectionVisible(int section, bool visible) { setColumnHidden(section, !visible); }
    int SectionWidth(int section) const { return columnWidth(section); }
    void SetSectionWidth(int section, int width) { setColumnWidth(section, width); }
    Qt::Alignment SectionAlignment(int section) const;
    void SetSectionAlignment(int section, Qt::Alignment a);   // header and cells
    void SetShowHeader(bool v) { setHeaderHidden(!v); }
    // A line above the header sections with captions over runs of columns.
    void SetHeaderBands(const std::vector<HeaderBand>& bands);
    std::vector<HeaderBand> HeaderBands() const;
    void AutoSizeColumns();
    // Background of a header section (invalid: the style's own).
    QColor SectionColor(int section) const;
    void SetSectionColor(int section, const QColor& color);

    // ---- check boxes
    bool ShowCheckboxes() const { return FShowCheckboxes; }
    void SetShowCheckboxes(bool v);
    // When on, a user tick sets the item's descendants and recomputes its ancestors.
    bool CheckPropagation() const { return FCheckPropagation; }
    void SetCheckPropagation(bool v) { FCheckPropagation = v; }
    // Sets the item's state and that of every descendant (no events).
    static void SetCheckStateRecursive(TreeItem* item, Qt::CheckState state);
    // Recomputes the item's state from its children, then each ancestor's
    // (ParentCheckState); a grayed item becomes three-state, others normal.
    static void UpdateParentCheckStates(TreeItem* item);

    // ---- selection and focus
    void SetMultiSelect(bool v);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    TreeItem* ItemFocused() const;
    void SetItemFocused(TreeItem* item);
    // The selected item (the focused one when it is selected, else the first).
    TreeItem* Selected() const;
    int SelectedCount() const { return int(selectedItems().size()); }
    std::vector<TreeItem*> SelectedItems() const;           // tree order
    void DeselectAll() { clearSelection(); }

    // ---- expand / collapse
    void FullExpand();
    void FullCollapse();

    // ---- sorting
    HeaderSortMode SortMode() const { return FSortMode; }
    void SetSortMode(HeaderSortMode m);
    const std::vector<SortSection>& SortList() const { return FSortList; }
    void ClearSortList();                                   // no re-sort
    void AddSortSection(int column, Qt::SortOrder order, bool reSort);
    void Sort();
    // Negative, 0 or positive like a three-way compare; replaces the text compare.
    std::function<int(const TreeItem*, const TreeItem*, int column)> OnCompareItems;
    int CompareItems(const TreeItem& a, const TreeItem& b) const;   // by the sort list

    // ---- images, lines, editing
    void SetImages(const QList<QIcon>& images) { FImages = images; viewport()->update(); }
    QIcon Image(int index) const { return index >= 0 && index < FImages.size() ? FImages[index] : QIcon(); }
    void SetHorizontalLines(bool v) { FHorzLines = v; viewport()->update(); }
    bool HorizontalLines() const { return FHorzLines; }
    void SetVerticalLines(bool v) { FVertLines = v; viewport()->update(); }
    bool VerticalLines() const { return FVertLines; }
    // In-place editing of texts (double click / F2) on items that allow it.
    void SetEditable(bool v);
    bool Editable() const { return FEditable; }

    // ---- update batching: nested; painting and re-sorting wait for the last EndUpdate
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }

    // ---- events
    std::function<void(TreeItem*)> OnItemChecked;           // user tick, after propagation
    std::function<void()> OnSelectionChanged;
    std::function<void(TreeItem*)> OnItemFocused;
    std::function<void(TreeItem*, int column)> OnDblClick;
    // Before children are shown; set allow false to keep the item collapsed.
    std::function<void(TreeItem*, bool& allow)> OnItemExpanding;
    std::function<void(TreeItem*)> OnItemCollapsed;
    std::function<void(TreeItem*)> OnItemDeletion;          // before an item is destroyed
    // An edited text before it is stored: change it, or set accept false.
    std::function<void(TreeItem*, int column, QString& text, bool& accept)> OnInplaceEditorValidate;
    std::function<void(TreeItem*, int column)> OnItemChange;   // after an in-place edit

private:
    friend class TreeItem;
    void UserChecked(TreeItem* item, Qt::CheckState state);
    void SortChildren(QTreeWidgetItem* parent);
    void HeaderClicked(int section);

    bool FShowCheckboxes = false;
    bool FCheckPropagation = false;
    bool FHorzLines = false, FVertLines = false;
    bool FEditable = false;
    HeaderSortMode FSortMode = HeaderSortMode::None;
    std::vector<SortSection> FSortList;
    QList<QIcon> FImages;
    int FUpdateCount = 0;
    bool FSorting = false;
    bool FSectionsSet = false;
};

} // namespace ui
