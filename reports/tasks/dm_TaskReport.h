#pragma once
// The rows of the tasks report: tasks counted per office, department and
// person of their owner and per category and sub-category, over the choice of
// a task search filter.
//
//   TOrvoTaskReportInterface data;
//   data.SetTaskSearchFilterSettings(*filterFrame);
//   data.Load();   // no rows: "There is no data for the report: Tasks completed report"
#include "reporting/data/dm_Report.h"

class IOrvoTaskSearchFilterSettings;
namespace db {
class Query;
}

class TdmTaskReport : public TdmReport {
public:
    TdmTaskReport();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Tasks completed report"); }
    // The nine parameters from the filter: its dates (null when unticked) and
    // ID lists; the customer owners and statuses are always null.
    void SetTaskSearchFilterSettings(const IOrvoTaskSearchFilterSettings& Settings);

    db::Query* qryTaskWeeklyReportsEx = nullptr;
};

class TOrvoTaskReportInterface : public TOrvoReportInterface {
public:
    TOrvoTaskReportInterface() : TOrvoReportInterface(std::make_unique<TdmTaskReport>()) {}
    void SetTaskSearchFilterSettings(const IOrvoTaskSearchFilterSettings& Settings)
    {
        Module<TdmTaskReport>().SetTaskSearchFilterSettings(Settings);
    }
};
