#pragma once
// The call statistics per inbound service: the span of call dates and the
// numbers of lines and customers with calls, as the server last worked them
// out, and the refresh that has it work them out again.
#include "reporting/data/dm_Report.h"

namespace db {
class Query;
class StoredProc;
}
class TOrvoStatisticList;

class TdmStatistics : public TdmReport {
public:
    TdmStatistics();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Statistics"); }
    db::Query* qryViewStat = nullptr;
    db::StoredProc* spRefreshStats = nullptr;
};

class TOrvoStatistics : public TOrvoViewInterface {
public:
    TOrvoStatistics();
    // Appends one item per service; makes the list when none is given.
    std::unique_ptr<TOrvoStatisticList> GetStatistics(TOrvoStatisticList* List = nullptr);
    void RefreshStatistics();

private:
    TdmStatistics& M() const { return Module<TdmStatistics>(); }
};
