/*
 * Reads usage totals for a set of line allocations through one stored procedure and turns each
 * returned record into an owned row object. The constructor registers the query with its typed
 * parameters; a read then closes it, binds the parameters, opens it and copies the fields out. The
 * query object is kept between reads, so all nine parameters are bound anew each time and nothing
 * carries over from the read before. Rows keep the order in which the server returns them; nothing
 * is sorted or summed here.
 */
#include "dm_OperationsUsageSummary.h"
#include "contracts/leases/un_LineAllocation.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"

#include <QScopeGuard>

using db::FieldType;

namespace UsageSummaryParam {
const QString LineAllocationIds = QStringLiteral("lineAllocationIds");
const QString StartDT = QStringLiteral("startDT");
const QString EndDT = QStringLiteral("endDT");
// The five breakdowns, in the levels' order.
const QString Groups[] = {QStringLiteral("groupGrouping"), QStringLiteral("groupService"), QStringLiteral("groupLineNo"),
                          QStringLiteral("groupPlace"), QStringLiteral("groupLocCode")};
const QString DummyGrouping = QStringLiteral("dummyGrouping");
} // namespace UsageSummaryParam

TdmOperationsUsageSummary::TdmOperationsUsageSummary()
{
    using namespace UsageSummaryParam;
    // Each :name in the text needs an entry of the same spelling in the parameter list, because
    // GetUsageSummaryInfo finds the parameters by these names.
    qryUsageSummary = AddQuery(QStringLiteral("qryUsageSummary"),
                               QStringLiteral("exec dbo.spViewOperationsUsageSummary @lineAllocationIds = :lineAllocationIds, "
                                              "@startDT = :startDT, @endDT = :endDT, @groupGrouping = :groupGrouping, "
                                              "@groupService = :groupService, @groupLineNo = :groupLineNo, @groupPlace = :groupPlace, "
                                              "@groupLocCode = :groupLocCode, @dummyGrouping = :dummyGrouping"),
                               {{LineAllocationIds, FieldType::Memo},
                                {StartDT, FieldType::DateTime},
                                {EndDT, FieldType::DateTime},
                                {Groups[0], FieldType::Boolean},
                                {Groups[1], FieldType::Boolean},
                                {Groups[2], FieldType::Boolean},
                                {Groups[3], FieldType::Boolean},
                                {Groups[4], FieldType::Boolean},
                                {DummyGrouping, FieldType::WideString}},
                               QStringLiteral("DRMQ"));
}

// The end date comes before the start date. Both are QDate, so a call with the two swapped still
// compiles and asks for a reversed range.
void TdmOperationsUsageSummary::GetUsageSummaryInfo(const TOrvoLineAllocationList& LineAllocations, TOrvoUsageSummaryInfoList& Rows,
                                                    const TUsageSummaryLevels& Levels, QDate EndDate, QDate StartDate)
{
    using namespace UsageSummaryParam;
    db::Query& q = *qryUsageSummary;
    q.Close();
    const auto closer = qScopeGuard([&q] { q.Close(); });
    q.ParamByName(LineAllocationIds).SetAsMemo(LineAllocations.GetIDsAsString(false));
    q.ParamByName(StartDT).SetAsDateTime(rtl::FromQDate(StartDate));
    q.ParamByName(EndDT).SetAsDateTime(rtl::FromQDate(EndDate));
    // Greyed (2) asks for the "<all>" totals, which the server gives for null.
    for (int i = 0; i < 5; ++i) {
        db::Param& p = q.ParamByName(Groups[i]);
        // Three states go into one nullable Boolean: level 0 is sent as false, 1 as true and 2 as
        // null. Levels {0, 1, 2, 2, 2} thus send false, true and three nulls, in the order of
        // Groups.
        if (Levels[std::size_t(i)] == 2)
            p.Clear();
        else
            p.SetAsBoolean(Levels[std::size_t(i)] == 1);
    }
    q.ParamByName(DummyGrouping).Clear();
    q.Open();
    // Emptied only once the query has opened, so if opening throws, the caller still has the rows
    // of the previous read.
    Rows.clear();
    const auto text = [&q](const char* Name) { return q.FieldByName(QLatin1String(Name)).AsString(); };
    // A null date leaves the row's TNullDateTime as it was constructed, instead of storing
    // whatever a null field converts to.
    const auto when = [&q](const char* Name, const INullDateTimePtr& Value) {
        const db::Field& f = q.FieldByName(QLatin1String(Name));
        if (!f.IsNull())
            Value->SetDateTime(false, f.AsDateTime());
    };
    for (q.First(); !q.Eof(); q.Next()) {
        auto row = std::make_unique<TOrvoUsageSummaryInfo>();
        row->Grouping = text("grouping");
        row->Service = text("service");
        row->LineNo = text("lineNo");
        // The window lists this value under "Place"; its breakdown is the groupPlace parameter,
        // Groups[3].
        row->Location = text("location");
        row->LocCode = text("locCode");
        row->CallCount = q.FieldByName(QStringLiteral("callCount")).AsInteger();
        row->UsageMins = q.FieldByName(QStringLiteral("usageMins")).AsInteger();
        when("firstCallDateTime", row->FirstCallDateTime);
        when("lastCallDateTime", row->LastCallDateTime);
        Rows.push_back(std::move(row));
    }
}
