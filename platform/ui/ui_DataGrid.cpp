/*
 * Shows a dataset in a table view and keeps the grid's current row and the dataset's record in
 * step, in both directions. Data passes from the dataset through DataSetModel and TitleProxy to
 * the view; the proxy replaces header texts by titles kept per field name. A selection change
 * moves the dataset, a Scrolled event moves the grid, and FFollowing stops one from setting off
 * the other. The model resets on data changes, so widths, order and visibility are noted before
 * and put back after each reset.
 */
#include "ui_DataGrid.h"
#include "ui_HeaderTitles.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Fields.h"
#include "ui_ItemViews.h"
#include "ui_Boundary.h"
#include <QHeaderView>
#include <QHash>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QUrl>
#include <set>

namespace ui {

// Gives columns the grid's own titles; rows and values pass through.
class TitleProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Each lookup and insert must lower-case the name first, since QHash compares exactly.
    QHash<QString, QString> Titles;   // lower-case field name -> title
    db::DataSetModel* Source = nullptr;

    QString FieldName(int column) const
    {
        const db::DataSet* ds = Source ? Source->GetDataSet() : nullptr;
        // A column without a field, or a proxy without a dataset, gives an empty name.
        const int f = Source ? Source->FieldIndex(column) : -1;
        return ds && f >= 0 ? ds->Fields(f).FieldName() : QString();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            const auto it = Titles.constFind(FieldName(section).toLower());
            if (it != Titles.constEnd())
                return *it;
        }
        return QIdentityProxyModel::headerData(section, o, role);
    }
    // Changing Titles alone tells the view nothing; this signal makes the header read the text
    // again.
    void TitleChanged(int section) { emit headerDataChanged(Qt::Horizontal, section, section); }
};

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), FProxy(new TitleProxy(this)), FModel(new db::DataSetModel(nullptr, this))
{
    FProxy->Source = FModel;
    FProxy->setSourceModel(FModel);
    setModel(FProxy);
    setItemDelegate(new TextCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    KeepTitlesWhole(*horizontalHeader());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The dataset model resets on every change of the data; the column
    // layout is put back afterwards.
    ui::Connect(FModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { KeepLayoutBeforeReset(); });
    // Connected after setSourceModel: Qt runs slots in the order of connection, so the proxy has
    // already passed the reset on and the header has its new sections when the layout is put back.
    ui::Connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        PutBackLayoutAfterReset();
        FollowDataSet();
    });
    ui::Connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (OnTitleClick)
            OnTitleClick(section);
    });
    ui::Connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (OnDblClick)
            OnDblClick(i.row(), i.column());
    });
    // Must come after setModel, which creates the selection model that these connections are made
    // on.
    AttachSelectionModel();
}

DataGrid::~DataGrid()
{
    // Takes the observer off the dataset, which may outlive the grid; its lambda holds this.
    SetDataSet(nullptr);
}

void DataGrid::AttachSelectionModel()
{
    ui::Connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (OnSelectionChanged)
            OnSelectionChanged();
    });
    ui::Connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        db::DataSet* ds = GetDataSet();
        // Records count from 1 and rows from 0, so row 4 is record 5. Nothing is done when the
        // dataset already stands there or when FollowDataSet itself is moving the row.
        if (FFollowing || !ds || !cur.isValid() || !ds->Active() || ds->RecNo() == cur.row() + 1)
            return;
        // While this is set, a Scrolled event caused by SetRecNo returns at the top of
        // FollowDataSet.
        FFollowing = true;
        ds->SetRecNo(cur.row() + 1);
        FFollowing = false;
    });
}

void DataGrid::SetDataSet(db::DataSet* dataSet)
{
    // The old observer goes before the model lets go of the old dataset; an FObserver of 0 means
    // that none is registered.
    if (db::DataSet* old = GetDataSet(); old && FObserver)
        old->RemoveObserver(FObserver);
    FObserver = 0;
    // KeepLayoutBeforeReset leaves the kept layout alone when the header has no sections, so an
    // older one could otherwise be applied to the new dataset.
    FLayoutBeforeReset.clear();
    FModel->SetDataSet(dataSet);
    if (dataSet)
        FObserver = dataSet->AddObserver([this](db::DataSetEvent e) {
            // Changes of the data arrive through the model's reset; only moves of the record are
            // taken from here.
            if (e == db::DataSetEvent::Scrolled)
                FollowDataSet();
        });
    FollowDataSet();
}

db::DataSet* DataGrid::GetDataSet() const
{
    return FModel->GetDataSet();
}

void DataGrid::FollowDataSet()
{
    db::DataSet* ds = GetDataSet();
    if (FFollowing || !ds || !ds->Active() || ds->RecordCount() == 0)
        return;
    const int row = ds->RecNo() - 1;
    // The record number may have no row in the grid, for example 0, which gives row -1.
    if (row < 0 || row >= FProxy->rowCount())
        return;
    FFollowing = true;
    // Keeps the user's column. Without a current cell the column is -1, which becomes 0.
    const int col = std::max(0, currentIndex().column());
    const QModelIndex i = FProxy->index(row, col);
    // With multi-selection only the current cell moves, so scrolling the dataset does not undo the
    // rows picked; otherwise the record's row becomes the selection.
    selectionModel()->setCurrentIndex(i, MultiSelect() ? QItemSelectionModel::NoUpdate
                                                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FFollowing = false;
}

void DataGrid::SetMultiSelect(bool v)
{
    setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int> DataGrid::SelectedRows() const
{
    // Qt lists the rows in no promised order; the set returns them ascending.
    std::set<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.insert(i.row());
    return {rows.begin(), rows.end()};
}

int DataGrid::SelectedCount() const
{
    return int(selectionModel()->selectedRows().size());
}

bool DataGrid::IsRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void DataGrid::SelectRow(int row, bool selected)
{
    // A row out of range gives an invalid index and the call does nothing.
    const QModelIndex i = FProxy->index(row, 0);
    if (i.isValid())
        selectionModel()->select(i, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

int DataGrid::CurrentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int DataGrid::ColumnCount() const
{
    return FProxy->columnCount();
}

int DataGrid::ColumnOfField(const QString& fieldName) const
{
    // The first column wins when several share a field name; case is ignored.
    for (int c = 0; c < ColumnCount(); ++c)
        if (FProxy->FieldName(c).compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString DataGrid::ColumnFieldName(int column) const
{
    return FProxy->FieldName(column);
}

QString DataGrid::ColumnTitle(int column) const
{
    return FProxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool DataGrid::HasOwnColumnTitle(int column) const
{
    const QString name = FProxy->FieldName(column).toLower();
    return !name.isEmpty() && FProxy->Titles.contains(name);
}

void DataGrid::SetColumnTitle(int column, const QString& title)
{
    const QString name = FProxy->FieldName(column).toLower();
    if (name.isEmpty())
        return;
    // Stored by field name, not by column number, so the title follows its field when a reset
    // numbers the columns differently.
    FProxy->Titles.insert(name, title);
    FProxy->TitleChanged(column);
}

int DataGrid::ColumnPosition(int column) const
{
    return horizontalHeader()->visualIndex(column);
}

void DataGrid::MoveColumn(int column, int toPosition)
{
    const int from = horizontalHeader()->visualIndex(column);
    // A column unknown to the header has visual index -1 and is left out, as is a target outside
    // the columns.
    if (from >= 0 && toPosition >= 0 && toPosition < ColumnCount())
        horizontalHeader()->moveSection(from, toPosition);
}

// Read from the header, which still has its sections when the data has
// already closed (a refresh closes, then opens): the model counts no columns
// then. With no sections the layout kept before stays.
void DataGrid::KeepLayoutBeforeReset()
{
    const QHeaderView* h = horizontalHeader();
    const int count = h->count();
    if (count == 0)
        return;
    FLayoutBeforeReset.clear();
    FLayoutBeforeReset.reserve(std::size_t(count));
    for (int pos = 0; pos < count; ++pos) {
        const int col = h->logicalIndex(pos);
        // Qt reports size 0 for a hidden section, so a width of 0 here means "not known", and
        // PutBackLayoutAfterReset does not apply it.
        FLayoutBeforeReset.push_back({ColumnFieldName(col), h->sectionSize(col), h->isSectionHidden(col)});
    }
}

// A refresh of the same columns leaves the header as it was: then nothing is
// touched. Titles live by field name and outlast the reset.
void DataGrid::PutBackLayoutAfterReset()
{
    const int count = ColumnCount();
    // While the data is closed there are no columns; the kept layout then waits for the reset that
    // brings them back.
    if (FLayoutBeforeReset.empty() || count == 0)
        return;
    QHash<QString, int> columnOf;
    columnOf.reserve(count);
    for (int c = count - 1; c >= 0; --c)
        columnOf.insert(ColumnFieldName(c).toLower(), c);   // the first of a name wins, as in ColumnOfField
    QHeaderView* h = horizontalHeader();
    int pos = 0;
    for (const ColumnState& e : FLayoutBeforeReset) {
        const int col = columnOf.value(e.Field.toLower(), -1);
        // A field that is gone uses up no position. With A, B, C kept and A, C, D now present, A
        // goes to 0, C to 1, and the new D stays behind them.
        if (col < 0)
            continue;
        if (const int from = h->visualIndex(col); from != pos)
            h->moveSection(from, pos);
        ++pos;
        // Comparing first spares the header needless changes and the signals they would raise.
        if (h->isSectionHidden(col) != e.Hidden)
            h->setSectionHidden(col, e.Hidden);
        if (e.Width > 0 && h->sectionSize(col) != e.Width)
            h->resizeSection(col, e.Width);
    }
}

namespace {
// Encoding turns ":" and ";" inside a name or title into %3A and %3B, so the layout can be split
// at these signs; the result is plain ASCII and fits Latin-1.
QString EncodeLayoutPart(const QString& s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}
QString DecodeLayoutPart(const QString& s)
{
    return QUrl::fromPercentEncoding(s.toLatin1());
}
} // namespace

// "v1;" then per column in screen order "field:width:visible:title", the
// parts percent-encoded, entries separated by ";".
QString DataGrid::SaveColumnLayout() const
{
    // A visible Name of width 120 without its own title, then a hidden Qty titled Amount, give
    // "v1;Name:120:1:;Qty:0:0:Amount".
    QStringList entries{QStringLiteral("v1")};
    const QHeaderView* h = horizontalHeader();
    for (int pos = 0; pos < ColumnCount(); ++pos) {
        const int col = h->logicalIndex(pos);
        entries << EncodeLayoutPart(ColumnFieldName(col)) + QLatin1Char(':') + QString::number(h->sectionSize(col))
                       + QLatin1Char(':') + (h->isSectionHidden(col) ? QLatin1Char('0') : QLatin1Char('1'))
                       + QLatin1Char(':') + EncodeLayoutPart(FProxy->Titles.value(ColumnFieldName(col).toLower()));
    }
    return entries.join(QLatin1Char(';'));
}

bool DataGrid::RestoreColumnLayout(const QString& layout)
{
    const QStringList entries = layout.split(QLatin1Char(';'));
    // Splitting an empty text gives one empty entry, so a layout never saved is refused here.
    if (entries.isEmpty() || entries.front() != QLatin1String("v1"))
        return false;
    struct Entry { QString Field; int Width; bool Visible; QString Title; };
    // Everything is parsed before the header is touched, so a malformed entry returns false and
    // leaves the grid as it was.
    std::vector<Entry> parsed;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const QStringList p = entries[i].split(QLatin1Char(':'));
        bool ok = false;
        // The count is checked before the parts are read: "Qty:60:1" has three, ok stays false,
        // and the test below stops before p[2].
        const int width = p.size() == 4 ? p[1].toInt(&ok) : 0;
        if (!ok || width < 0 || (p[2] != QLatin1String("0") && p[2] != QLatin1String("1")))
            return false;
        parsed.push_back({DecodeLayoutPart(p[0]), width, p[2] == QLatin1String("1"), DecodeLayoutPart(p[3])});
    }
    QHeaderView* h = horizontalHeader();
    int pos = 0;
    for (const Entry& e : parsed) {
        const int col = ColumnOfField(e.Field);
        if (col < 0)
            continue;
        // The position advances only for fields that the grid has, so unknown ones leave no gap.
        MoveColumn(col, pos++);
        h->setSectionHidden(col, !e.Visible);
        if (e.Width > 0)
            h->resizeSection(col, e.Width);
        // An empty part stands for "no own title", so a title set earlier is removed and the
        // model's header text shows again.
        if (e.Title.isEmpty())
            FProxy->Titles.remove(e.Field.toLower());
        else
            FProxy->Titles.insert(e.Field.toLower(), e.Title);
        FProxy->TitleChanged(col);
    }
    return true;
}

void DataGrid::SetSortIndicator(int column, Qt::SortOrder order)
{
    // Draws the arrow only; the order of the rows is not changed here.
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
}

void DataGrid::ClearSortIndicator()
{
    horizontalHeader()->setSortIndicatorShown(false);
}

} // namespace ui
