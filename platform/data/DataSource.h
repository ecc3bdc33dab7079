#pragma once
// A data source: what shows a dataset to the controls bound to it, and the
// master of the detail datasets linked to it (DataSet::SetMasterSource).
//
//   db::DataSource dsrcCustomers(qryCustomers);
//   qryContracts->SetMasterSource(&dsrcCustomers);   // its :CustID follows the customer row
//   qryContracts->Open();
#include <QString>
#include <vector>

namespace db {

class DataSet;

class DataSource {
public:
    DataSource() = default;
    explicit DataSource(DataSet* dataSet) { SetDataSet(dataSet); }
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    QString Name;

    DataSet* GetDataSet() const { return FDataSet; }
    // Open details follow the new dataset's current row.
    void SetDataSet(DataSet* dataSet);
    const std::vector<DataSet*>& Details() const { return FDetails; }

private:
    friend class DataSet;
    // Sets the detail's input parameters named like fields of the dataset's
    // current row (null when it has none); nothing while the dataset is closed.
    // Answers whether a value changed.
    bool ApplyTo(DataSet& detail) const;
    void FollowMaster();
    void Unobserve();

    DataSet* FDataSet = nullptr;
    int FObserver = 0;
    std::vector<DataSet*> FDetails;
};

} // namespace db
