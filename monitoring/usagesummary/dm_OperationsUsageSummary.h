#pragma once
// The operations usage summary: the calls of chosen line allocations over a
// date range, totalled by the breakdowns asked for (un_UsageSummaryLevels.h).
//
//   TOrvoOperationsUsageSummary summary;
//   TOrvoUsageSummaryInfoList rows;
//   summary.GetUsageSummaryInfo(allocations, rows, {0, 0, 0, 2, 2}, to, from);
#include "un_UsageSummaryLevels.h"
#include "core/data/dm_Threaded.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_NullDateTime.h"

#include <QDate>
#include <memory>
#include <vector>

class TOrvoLineAllocationList;

// One row of the summary.
class TOrvoUsageSummaryInfo {
public:
    QString Grouping, Service, LineNo, Location, LocCode;
    int CallCount = 0;
    int UsageMins = 0;
    INullDateTimePtr FirstCallDateTime = std::make_shared<TNullDateTime>();
    INullDateTimePtr LastCallDateTime = std::make_shared<TNullDateTime>();
};
using TOrvoUsageSummaryInfoList = std::vector<std::unique_ptr<TOrvoUsageSummaryInfo>>;

class TdmOperationsUsageSummary : public TdmThreaded {
public:
    TdmOperationsUsageSummary();

    db::Query* qryUsageSummary = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmOperationsUsageSummary"); }

    // Empties Rows and fills it in the order returned; the query is closed on every way out.
    void GetUsageSummaryInfo(const TOrvoLineAllocationList& LineAllocations, TOrvoUsageSummaryInfoList& Rows,
                             const TUsageSummaryLevels& Levels, QDate EndDate, QDate StartDate);
};

class TOrvoOperationsUsageSummary : public TOrvoThreadedInterface {
public:
    TOrvoOperationsUsageSummary() : TOrvoThreadedInterface(std::make_unique<TdmOperationsUsageSummary>()) {}
    void GetUsageSummaryInfo(const TOrvoLineAllocationList& LineAllocations, TOrvoUsageSummaryInfoList& Rows,
                             const TUsageSummaryLevels& Levels, QDate EndDate, QDate StartDate)
    {
        Module<TdmOperationsUsageSummary>().GetUsageSummaryInfo(LineAllocations, Rows, Levels, EndDate, StartDate);
    }
};
