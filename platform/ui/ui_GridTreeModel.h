/*
 * Presents a tree of GridRow objects to a Qt item view and handles editing and painting of its
 * cells. The model owns the rows through a single root and maps between them and Qt's indexes, one
 * index for each row and column. The delegate keeps track of the cell being edited, so editors are
 * created, filled and read back through it. Both hold a pointer to the same GridTreeControl, which
 * they don't own.
 */
#pragma once
// The model and the delegate behind GridTreeControl. Not for direct use: go
// through the control and its rows.
#include "ui_GridTree.h"
#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace ui {

class GridTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GridTreeModel(GridTreeControl* tree);
    ~GridTreeModel() override;

    GridRow* Root() const { return FRoot.get(); }
    GridRow* RowOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const GridRow* row, int column) const;

    // Ownership of the row passes in with the unique_ptr; the pointer that comes back must not be
    // deleted by the caller.
    GridRow* Insert(GridRow* parent, int index, std::unique_ptr<GridRow> row);
    void Remove(GridRow* row);
    void RemoveAll();
    void RowChanged(const GridRow* row, int column);
    void ColumnInserted(int column);
    void ColumnsReset(const std::function<void()>& change);
    void HeaderChanged(int column);
    void Sort(const std::function<bool(const GridRow*, const GridRow*)>& less);

    // Structural changes between these reach the view as one reset.
    void BeginBatch();
    // True when a reset was sent (the view's own state needs restoring).
    bool EndBatch();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void StructureChanging();
    GridRow* ParentRow(const QModelIndex& parent) const;
    GridTreeControl* FTree;
    // Root() lends out this pointer, so what it returns is dead once the model is destroyed.
    std::unique_ptr<GridRow> FRoot;
    int FBatch = 0;
    bool FResetOpen = false;
};

class GridTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridTreeDelegate(GridTreeControl* tree);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The view offers a cell's events here before it opens an editor; returning true uses the
    // event up, so no edit starts from it.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QWidget* Editor() const { return FEditor.data(); }
    // A plain copy of the persistent index: fetch it again after rows change instead of keeping
    // it.
    QModelIndex EditIndex() const { return FIndex; }
    void Finish(bool cancel);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool ReadEditor(QWidget* editor, EditorKind kind, int column, QVariant& value, QString& text) const;
    void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, GridRow* r) const;
    // A check box alone in a horizontally centred cell (box: where it is drawn).
    bool CentredCheck(const QStyleOptionViewItem& option, const QModelIndex& index, GridRow* r, QRect* box) const;
    bool PaintJoined(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, GridRow* r) const;
    GridTreeControl* FTree;
    // Qt's editor hooks are const, hence the mutable edit state. The pointer turns null by itself
    // when the widget is deleted.
    mutable QPointer<QWidget> FEditor;
    // Follows its cell through announced changes: editing row 3, an insert at row 0 under the same
    // parent makes it row 4. A model reset invalidates it.
    mutable QPersistentModelIndex FIndex;
    mutable EditorKind FKind = EditorKind::None;
    // An Enter that passed the validation: setModelData stores it as it is.
    mutable QPointer<QWidget> FValidated;
    // Belongs to FValidated: that pointer clears itself when the editor dies, but the value and
    // text stay behind, so they mean nothing without it.
    mutable QVariant FValidatedValue;
    mutable QString FValidatedText;
};

} // namespace ui
