/*
 * Presents a dataset as a Qt table whose cells are read from the dataset on demand. Rebuild keeps
 * the map from model column to field index, and data and headerData go through it by way of
 * FieldIndex. Dataset events other than scrolling reset the whole model, so the column map is the
 * only thing here that must be kept in step.
 */
#include "DataSetModel.h"
#include "DataSet.h"
#include "Variants.h"
#include "platform/rtl/Format.h"

namespace db {

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent)
{
    SetDataSet(dataSet);
}

DataSetModel::~DataSetModel()
{
    // The callback captures this, so it has to go before the model does; the dataset must still be
    // alive here.
    if (FDataSet)
        FDataSet->RemoveObserver(FObserver);
}

void DataSetModel::SetDataSet(DataSet* dataSet)
{
    beginResetModel();
    if (FDataSet)
        FDataSet->RemoveObserver(FObserver);
    FDataSet = dataSet;
    FObserver = 0;
    if (FDataSet)
        FObserver = FDataSet->AddObserver([this](DataSetEvent e) {
            // A cursor move changes no cell, and a reset would cost the views their selection.
            if (e == DataSetEvent::Scrolled)
                return;
            beginResetModel();
            Rebuild();
            endResetModel();
        });
    Rebuild();
    endResetModel();
}

void DataSetModel::Rebuild()
{
    // With three fields of which the second is hidden, the map becomes {0, 2}, so model column 1
    // shows field 2. Visible is read only here, so a changed flag shows after the next rebuild.
    FColumns.clear();
    if (!FDataSet)
        return;
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        if (FDataSet->Fields(i).Visible)
            FColumns.push_back(i);
}

int DataSetModel::FieldIndex(int column) const
{
    return column >= 0 && column < int(FColumns.size()) ? FColumns[std::size_t(column)] : -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell, and a table has none.
    return parent.isValid() || !FDataSet ? 0 : FDataSet->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !FDataSet || !FDataSet->Active() ? 0 : int(FColumns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!FDataSet || !index.isValid())
        return {};
    const int fi = FieldIndex(index.column());
    if (fi < 0)
        return {};
    const QVariant v = FDataSet->ValueAt(index.row(), fi);
    const Field& f = FDataSet->Fields(fi);
    switch (role) {
    case Qt::DisplayRole:
        if (VarIsNull(v))
            return QString();
        switch (f.DataType()) {
        case FieldType::DateTime: return rtl::DateTimeToStr(VarToDateTime(v));
        case FieldType::Currency: return rtl::CurrToStr(VarToCurrency(v));
        // Grids show a flag as the system's default field text does.
        case FieldType::Boolean: return VarToBool(v) ? QStringLiteral("Yes") : QStringLiteral("No");
        case FieldType::Float: return rtl::FloatToStr(VarToDouble(v));
        case FieldType::Blob: return QStringLiteral("(BLOB)");
        default: return VarToString(v);
        }
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return f.IsNumeric() ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !FDataSet)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int fi = FieldIndex(section);
    return fi < 0 ? QVariant() : QVariant(FDataSet->Fields(fi).GetDisplayLabel());
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace db
