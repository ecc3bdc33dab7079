#pragma once
// The data-aware grid: a QTableView over a dataset (through db::DataSetModel),
// one row per record. Several rows can be selected; columns can be shown,
// hidden, moved, sized and retitled, and that layout is kept as a string. The
// grid's current row follows the dataset's record and moves it.
#include <QTableView>
#include <functional>
#include <vector>

namespace db {
class DataSet;
class DataSetModel;
}

namespace ui {

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The dataset must outlive the grid, or be taken off first with SetDataSet(nullptr).
    void SetDataSet(db::DataSet* dataSet);
    db::DataSet* GetDataSet() const;
    db::DataSetModel* DataModel() const { return FModel; }

    // ---- rows
    void SetMultiSelect(bool v);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    std::vector<int> SelectedRows() const;      // record indexes (0-based), ascending
    int SelectedCount() const;
    bool IsRowSelected(int row) const;
    void SelectRow(int row, bool selected);
    void SelectAllRows() { selectAll(); }
    void ClearSelection() { clearSelection(); }
    int CurrentRow() const;                     // -1 when none

    // ---- columns (a column is a visible field of the dataset, by model index)
    int ColumnCount() const;
    int ColumnOfField(const QString& fieldName) const;   // -1 when missing
    QString ColumnFieldName(int column) const;
    QString ColumnTitle(int column) const;       // own title, else the field's label
    void SetColumnTitle(int column, const QString& title);
    // The window gave the column a title of its own: one of its defined
    // columns, shown or not (a field it never titled is only carried along).
    bool HasOwnColumnTitle(int column) const;
    bool ColumnVisible(int column) const { return !isColumnHidden(column); }
    void SetColumnVisible(int column, bool visible) { setColumnHidden(column, !visible); }
    int ColumnWidth(int column) const { return columnWidth(column); }
    void SetColumnWidth(int column, int width) { setColumnWidth(column, width); }
    int ColumnPosition(int column) const;        // place on screen
    void MoveColumn(int column, int toPosition);

    // Field, width, visibility and title of every column in screen order.
    QString SaveColumnLayout() const;
    // Applies a saved layout by field name; fields it does not name keep their
    // place after the named ones. False (nothing changed) for a malformed text.
    bool RestoreColumnLayout(const QString& layout);

    // ---- sort indicator (sorting itself is the dataset's)
    void SetSortIndicator(int column, Qt::SortOrder order);
    void ClearSortIndicator();

    // ---- events
    std::function<void(int column)> OnTitleClick;
    std::function<void()> OnSelectionChanged;
    std::function<void(int row, int column)> OnDblClick;

private:
    void FollowDataSet();
    void AttachSelectionModel();
    class TitleProxy* FProxy;
    db::DataSetModel* FModel;
    int FObserver = 0;
    bool FFollowing = false;
    // The columns' places, widths and visibility before a reset of the data,
    // in screen order; put back after it where the header lost them.
    struct ColumnState {
        QString Field;
        int Width;
        bool Hidden;
    };
    std::vector<ColumnState> FLayoutBeforeReset;
    void KeepLayoutBeforeReset();
    void PutBackLayoutAfterReset();
};

} // namespace ui
