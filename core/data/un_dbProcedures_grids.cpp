// dbproc's helpers for data-aware grids: a QTableView over a db::DataSetModel.
// The view's selected rows are the grid's marked rows.
#include "un_dbProcedures.h"
#include "platform/data/DataSetModel.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace {

// A null grid, a view without a model and a view whose model is of another class, a proxy model
// included, all give nullptr, so callers need only test the result.
db::DataSetModel* DbgModel(QTableView* grid)
{
    return grid ? qobject_cast<db::DataSetModel*>(grid->model()) : nullptr;
}

// The grid's dataset when it is open, else nullptr.
db::DataSet* DbgActiveDataSet(QTableView* grid)
{
    db::DataSetModel* m = DbgModel(grid);
    db::DataSet* ds = m ? m->GetDataSet() : nullptr;
    return ds && ds->Active() ? ds : nullptr;
}

// Marked rows in marking order (model rows = record numbers - 1).
QList<int> DbgMarkedRows(QTableView* grid)
{
    QList<int> rows;
    if (!grid->selectionModel())
        return rows;
    // One row can lie in several ranges, for instance when cells in columns 0 and 2 of row 3 are
    // selected separately; the contains test keeps row 3 from being listed, and later processed,
    // twice.
    for (const QItemSelectionRange& range : grid->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (!rows.contains(r))
                rows << r;
    return rows;
}

// Marks the given rows (the grid model resets when the dataset's controls are
// enabled again, which drops the view's selection).
void DbgMark(QTableView* grid, const QList<int>& rows)
{
    QItemSelectionModel* sel = grid->selectionModel();
    QAbstractItemModel* m = grid->model();
    if (!sel || !m)
        return;
    const int lastCol = std::max(0, m->columnCount() - 1);
    QItemSelection selection;
    for (int r : rows)
        if (r >= 0 && r < m->rowCount())
            selection.select(m->index(r, 0), m->index(r, lastCol));
    // Replaces the previous selection instead of adding to it, so an empty list leaves nothing
    // marked.
    sel->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool DbgAllowsMultiSelect(const QTableView* grid)
{
    const auto mode = grid->selectionMode();
    return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection;
}

// Halves to even, as the original's rounding.
int DbgRound(double v) { return int(std::nearbyint(v)); }

} // namespace

void dbproc::DBGridSelectAll(QTableView* DBG)
{
    db::DataSet* ds = DbgActiveDataSet(DBG);
    if (!ds)
        return;
    QList<int> rows;
    // Taken before First() moves the cursor, so that the current record can be found again after
    // the walk.
    const QByteArray bookmark = ds->GetBookmark();
    {
        // The inner block ends before DbgMark runs: enabling the controls resets the model, and
        // rows marked earlier would lose their mark.
        db::ControlsDisabled disabled(ds);
        ds->First();
        while (!ds->Eof()) {
            rows << ds->RecNo() - 1;
            ds->Next();
        }
        if (!bookmark.isEmpty() && ds->BookmarkValid(bookmark))
            ds->GotoBookmark(bookmark);
    }
    DbgMark(DBG, rows);
}

void dbproc::DoForDBGridSelectedRows(QTableView* DBG, const std::function<void(db::DataSet&)>& ToDo)
{
    db::DataSet* ds = DbgActiveDataSet(DBG);
    if (!ds || !ToDo)
        return;
    QList<int> rows = DbgMarkedRows(DBG);
    // The current record added here is part of rows, so restore() leaves it marked afterwards.
    if (rows.isEmpty() && ds->RecNo() > 0)
        rows << ds->RecNo() - 1;
    const QByteArray bookmark = ds->GetBookmark();
    ds->DisableControls();
    auto restore = [&] {
        try {
            if (!bookmark.isEmpty() && ds->BookmarkValid(bookmark))
                ds->GotoBookmark(bookmark);
        } catch (...) {
        }
        ds->EnableControls();
        DbgMark(DBG, rows);
    };
    try {
        for (int r : rows) {
            ds->SetRecNo(r + 1);
            ToDo(*ds);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

bool dbproc::GridRowIsMultiSelected(QTableView* Grid)
{
    if (!Grid || !DbgAllowsMultiSelect(Grid))
        return false;
    db::DataSet* ds = DbgActiveDataSet(Grid);
    if (!ds || ds->RecNo() <= 0 || !Grid->selectionModel())
        return false;
    // Tests the dataset's current record, not the view's current index; a row with only some of
    // its cells selected does not count.
    return Grid->selectionModel()->isRowSelected(ds->RecNo() - 1, QModelIndex());
}

QString dbproc::GetFieldNameFromDBGridCol(QTableView* ADBGrid, const QString& ATitle)
{
    db::DataSetModel* m = DbgModel(ADBGrid);
    if (!m || !m->GetDataSet())
        return {};
    // The title must match exactly, case included. Hidden columns are searched too, and of several
    // columns with the same title the first wins.
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == ATitle) {
            const int fi = m->FieldIndex(c);
            return fi < 0 ? QString() : m->GetDataSet()->Fields(fi).FieldName();
        }
    return {};
}

// Shares the viewport's width among the visible columns in proportion to their present widths.
// With a viewport of 521 and widths 100, 100 and 200, the first two get 25% of 500, 125 each, and
// the last the rest, 521 - 250 - 30 = 241, provided the titles fit.
void dbproc::SizeGridColumns(QTableView* AGrid, const TDontSizeColumnList& DontSizeColumnList)
{
    if (!AGrid || !AGrid->model())
        return;
    const int count = AGrid->model()->columnCount();
    QList<int> visible;
    int sum = 0;
    for (int c = 0; c < count; ++c)
        if (!AGrid->isColumnHidden(c)) {
            visible << c;
            sum += AGrid->columnWidth(c);
        }
    if (visible.isEmpty() || sum <= 0)
        return;
    const int clientWidth = AGrid->viewport()->width();
    // A column keeps at least the width its title needs: a grid narrower than
    // its titles scrolls rather than cutting them.
    const auto title = [AGrid](int Column) { return AGrid->horizontalHeader()->sectionSizeHint(Column); };
    QList<int> widths;
    int total = 0;
    for (int i = 0; i < visible.size() - 1; ++i) {
        const int c = visible[i];
        int width = AGrid->columnWidth(c);
        if (!DontSizeColumnList.contains(c)) {
            const int share = DbgRound(double(width) / sum * 100.0);
            width = std::max(title(visible[i]), DbgRound(double(clientWidth - 21) * share / 100.0));
        }
        widths << width;
        total += width;
    }
    widths << std::max(title(visible.last()), clientWidth - total - 30);
    total += widths.last();
    // Titles that took more than their share leave the others less, so that
    // the columns still end within the grid where the titles allow it.
    int over = total - (clientWidth - 30);
    // Slack is the width the adjustable columns have beyond their titles; capping over at it keeps
    // each of them at least as wide as its title.
    int slack = 0;
    for (int i = 0; i < visible.size(); ++i)
        if (!DontSizeColumnList.contains(visible[i]))
            slack += widths[i] - title(visible[i]);
    if (over > 0 && slack > 0) {
        over = std::min(over, slack);
        int given = 0;
        for (int i = 0; i < visible.size(); ++i) {
            if (DontSizeColumnList.contains(visible[i]))
                continue;
            const int spare = widths[i] - title(visible[i]);
            // Each column gives in proportion to its spare width. Rounding up makes sure the whole
            // excess is covered, and the step limit stops it overshooting: over 59 with two spares
            // of 75 takes 30, then 29.
            const int take = std::min(spare, int(std::ceil(double(over) * spare / slack)));
            const int step = std::min(take, over - given);
            widths[i] -= step;
            given += step;
        }
    }
    for (int i = 0; i < visible.size(); ++i)
        AGrid->setColumnWidth(visible[i], widths[i]);
}

// Fills one width per model column, with 0 for hidden ones. When the dataset is not open the
// result is false, but the widths measured from the titles stay in ColWidths.
bool dbproc::GetDbGridColumnWidthsBasedOnContents(QTableView* Grid, std::vector<int>& ColWidths, int MaxRows,
                                                  int MaxWidth)
{
    ColWidths.clear();
    if (!Grid || !Grid->model())
        return false;
    QAbstractItemModel* m = Grid->model();
    const int count = m->columnCount();
    ColWidths.assign(std::size_t(count), 0);
    const QFontMetrics fm(Grid->font());
    for (int c = 0; c < count; ++c)
        if (!Grid->isColumnHidden(c))
            ColWidths[std::size_t(c)] =
                std::min(fm.horizontalAdvance(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 10,
                         MaxWidth);
    db::DataSet* ds = DbgActiveDataSet(Grid);
    if (!ds)
        return false;
    db::DataSetModel* dm = DbgModel(Grid);
    const QByteArray bookmark = ds->GetBookmark();
    db::ControlsDisabled disabled(ds);
    {
        int measured = 0;
        ds->First();
        // MaxRows of 10 measures at most nine records; 1 or less measures none and leaves the
        // title widths.
        while (!ds->Eof() && measured < MaxRows - 1) {
            const int row = ds->RecNo() - 1;
            for (int c = 0; c < count; ++c) {
                if (Grid->isColumnHidden(c) || dm->FieldIndex(c) < 0)
                    continue;
                const QString text = m->data(m->index(row, c), Qt::DisplayRole).toString().trimmed();
                // Ten pixels of padding are added before the cap: with MaxWidth 100, a text 95
                // wide gives 100, not 105.
                const int w = std::min(fm.horizontalAdvance(text) + 10, MaxWidth);
                ColWidths[std::size_t(c)] = std::max(ColWidths[std::size_t(c)], w);
            }
            ++measured;
            ds->Next();
        }
        if (!bookmark.isEmpty() && ds->BookmarkValid(bookmark))
            ds->GotoBookmark(bookmark);
    }
    return true;
}

void dbproc::SetDbGridColumnWidthsBasedOnContents(QTableView* Grid, int MaxRows, int MaxWidth)
{
    std::vector<int> widths;
    // The result is ignored on purpose of the fallback: a closed dataset still gets its columns
    // sized to their titles. A null Grid leaves widths empty, so the loop below never touches it.
    GetDbGridColumnWidthsBasedOnContents(Grid, widths, MaxRows, MaxWidth);
    for (std::size_t c = 0; c < widths.size(); ++c)
        if (widths[c] > 0)
            Grid->setColumnWidth(int(c), widths[c]);
}
