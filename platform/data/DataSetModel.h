#pragma once
// A read-only table model over a dataset, for grids. Columns are the visible
// fields; it follows the dataset through its observer hook and waits while
// the dataset's controls are disabled.
#include <QAbstractTableModel>
#include <vector>

namespace db {

class DataSet;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet = nullptr, QObject* parent = nullptr);
    ~DataSetModel() override;

    void SetDataSet(DataSet* dataSet);
    DataSet* GetDataSet() const { return FDataSet; }
    // Field index of a model column (-1 when out of range).
    int FieldIndex(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Rebuild();
    DataSet* FDataSet = nullptr;
    int FObserver = 0;
    std::vector<int> FColumns;
};

} // namespace db
