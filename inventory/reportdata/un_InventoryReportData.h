#pragma once
// What the inventory report data modules share: the report's name, and a
// load that opens the view query with the parameters as set and refuses an
// empty result with "There is no data for the report: <name>".
#include "core/data/dm_View.h"
#include "core/data/un_DataInterface.h"

namespace db {
class Query;
}

class TdmInventoryReport : public TdmView {
public:
    QString GetReportName() const { return FReportName; }
    db::DataSet* GetViewDataset() override;
    void OpenViewDataSet() override;

protected:
    TdmInventoryReport() = default;
    void SetReport(QString ReportName, db::Query* ViewQuery);
    // An ID parameter: -1 is null and null reads -1.
    int GetIntParam(const QString& Name) const;
    void SetIntParam(const QString& Name, int Value);
    db::Query* View() const { return FView; }

private:
    QString FReportName;
    db::Query* FView = nullptr;
};

// The parameter object of a report over one of these modules.
class TOrvoInventoryReportInterface : public TOrvoViewInterface {
public:
    // Opens the report's data; an empty one raises EReportDatasetEmpty.
    void Load() { Module<TdmInventoryReport>().OpenViewDataSet(); }
    QString GetReportName() const { return Module<TdmInventoryReport>().GetReportName(); }

protected:
    explicit TOrvoInventoryReportInterface(std::unique_ptr<TdmInventoryReport> DataModule) : TOrvoViewInterface(std::move(DataModule)) {}
};
