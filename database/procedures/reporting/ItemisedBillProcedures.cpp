// The itemised bill's procedures over the calls data. A bill covers the rated
// calls of one customer, or of every member of a customer group, on one
// outbound service, in one billing run (@useAccId) or between two days. A
// call belongs to the line allocation (lease) of its customer that had begun
// when it was made; the allocation's contract gives its grouping (entity) and
// outbound service. Detailed bills read one of three calls stores: the last 12
// months, the last 24, or every call; the two larger stores are for holders
// of right 304 only. Data sessions come as one row per line unless
// @DontSummarizeData asks for each session.
#include "ReportingDatabase.h"
#include "database/procedures/catalogue/ServiceLinksDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "platform/rtl/DateTime.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// How far back each calls store reaches, in months (0: every call).
constexpr int NormalStoreMonths = 12;
// Reaches back twice as far as the normal store. The query is the same for every store; this
// number just moves the oldest call time that BillCalls lets in.
constexpr int LiveStoreMonths = 24;
// A rated call the customer pays nothing for is free usage.
constexpr int FreeUsageStatus = 16;
// The SQL in BillCalls writes this same 2 as a literal, once where it falls back on kilobytes to
// find the type and once where it picks the billed quantity. A change here has to be made there
// too, or data calls would no longer be folded into one row.
constexpr int DataCallType = 2;
constexpr int AllCallsViewPermission = 304;

// The session's user, not the report's options, decides who reads the larger stores.
void RequireAllCallsView(ProcContext& c)
{
    if (!HoldsViewPermission(c, c.GetSession().ContextContactId(), AllCallsViewPermission))
        c.RaiseError(QStringLiteral("You do not have permission to use the \"All Calls\" views."));
}

// The calls of the bill as the CTE "k", its values appended to Values.
QString BillCalls(ProcContext& c, int MonthsBack, QVariantList& Values)
{
    // Conditions are added to the text and their values to the list in the same step, because each
    // ? is filled by position. A condition put in without its value, or in another order, would
    // shift every later value.
    QString where = QStringLiteral("c.RateStatus = 1");
    // A group id above zero wins over the customer id when both are given. With neither, the test
    // becomes a comparison with null, which is never true in SQL, so the bill comes out empty.
    if (HasId(c, QStringLiteral("@CustGroupID")) && c.ArgInt(QStringLiteral("@CustGroupID")) > 0) {
        where += QStringLiteral(" and c.CustID in (select g.CustID from dbo.CustCustGroup g where g.CustGroupID = ?)");
        Values << c.Arg(QStringLiteral("@CustGroupID"));
    } else {
        where += QStringLiteral(" and c.CustID = ?");
        Values << c.Arg(QStringLiteral("@custId"));
    }
    // A billing run replaces the date range: when it is asked for, the start and end dates are not
    // looked at. The age limit of the store further down still applies to it.
    if (c.ArgBool(QStringLiteral("@useAccId"))) {
        where += QStringLiteral(" and c.AccID = ?");
        Values << c.Arg(QStringLiteral("@accId"));
    } else {
        // The end date names a whole day.
        if (!c.IsNull(QStringLiteral("@startDate"))) {
            where += QStringLiteral(" and c.CallDateTime >= ?");
            Values << c.Arg(QStringLiteral("@startDate"));
        }
        // Both sides are cut to the day, so an end date of 31 March 00:00 still takes in a call
        // made on 31 March at 17:45. The start date is compared with its time of day. A null date
        // leaves that end of the range open.
        if (!c.IsNull(QStringLiteral("@endDate"))) {
            where += QStringLiteral(" and date(c.CallDateTime) <= date(?)");
            Values << c.Arg(QStringLiteral("@endDate"));
        }
    }
    // Zero skips the limit altogether. Otherwise the limit comes on top of the run or dates: on 15
    // June 2024 with 12 months, calls before 15 June 2023 are left out even if the chosen run
    // holds them.
    if (MonthsBack > 0) {
        where += QStringLiteral(" and c.CallDateTime >= ?");
        Values << QVariant::fromValue(rtl::IncMonth(ServerNow(), -MonthsBack));
    }
    // A null cost counts as zero, so calls without a cost are dropped together with the free ones.
    if (c.ArgBool(QStringLiteral("@ExludeZeroRated")))
        where += QStringLiteral(" and coalesce(c.CustomerCost, 0) <> 0");
    // The contract's service, or for a call on no contract one its line's (inbound) service is linked to.
    QString outer = QStringLiteral("(ct.OutServiceID = ? or (ct.OutServiceID is null and ") + InServiceOfOutService(QStringLiteral("l.ServiceID"))
                    + QStringLiteral("))");
    // The service id goes in twice, once for the contract's own service and once for the
    // placeholder in the linked-service condition. The null test before that condition also holds
    // for a contract that names no outbound service, not just for a call without a contract.
    QVariantList outerValues{c.Arg(QStringLiteral("@outServiceId")), c.Arg(QStringLiteral("@outServiceId"))};
    // An empty list adds no condition and so means all lines. Once ids are given, a call that
    // found no allocation drops out, since its cl.Id is null and matches none of them.
    const QVariantList leases = IdListArg(c, QStringLiteral("@lineAllocationIds"));
    if (!leases.isEmpty()) {
        outer += QStringLiteral(" and cl.Id in (%1)").arg(Placeholders(leases.size()));
        outerValues << leases;
    }
    // Works like the allocation list: with ids given, calls shown under '<Other>' for want of an
    // entity are left out.
    const QVariantList entities = IdListArg(c, QStringLiteral("@entityIds"));
    if (!entities.isEmpty()) {
        outer += QStringLiteral(" and ct.EntityID in (%1)").arg(Placeholders(entities.size()));
        outerValues << entities;
    }
    // These values go last because the outer condition stands after the call conditions in the
    // query text, and no other placeholder lies between them.
    Values << outerValues;
    // The subquery picks the latest allocation begun by the time of the call, the highest Id
    // breaking a tie; with allocations from 1 January and 1 May, a call on 20 April gets the
    // first. Its limit of 1 keeps a call from being billed twice, and the left joins keep calls
    // that have no allocation. CallTypeID is never null, since its fallback ends in 1. The second
    // step, b, gives the billed quantity by type: rounded kilobytes for 2, and for 3 the duration
    // or else 60 per message part, so 2 parts give 120.
    return QStringLiteral(
               "k as (select c.CallsID, cu.CustID, coalesce(cu.AcctName, '') as AcctName, coalesce(cu.AcctNo, '') as AcctNo, "
               "coalesce(c.LineNo, '') as LineNo, coalesce(cl.Description, '') as LineDescr, cl.Id as LineAllocationID, "
               "coalesce(e.Description, '<Other>') as EntityDesc, coalesce(c.CallFrom, '') as CallFrom, c.CallDateTime, "
               "coalesce(c.CallTo, '') as CallTo, coalesce(loc.Location, c.Place, '') as Dest, coalesce(l.SimCardNo, '') as SimSerialNo, "
               "coalesce(t.GroupCallTypeId, case when c.KiloBytes > 0 then 2 when c.SmsParts > 0 then 3 else 1 end) as CallTypeID, "
               "c.Duration, c.KiloBytes, c.SmsParts, coalesce(c.CustomerCost, 0) as Cust, coalesce(c.ComparisonCost, 0) as Cmp "
               "from dbo.Calls c join dbo.Customer cu on cu.CustID = c.CustID left join dbo.Line l on l.LineID = c.LineID "
               "left join dbo.ContractLease cl on cl.Id = (select x.Id from dbo.ContractLease x join dbo.Contract y on "
               "y.ContractID = x.ContractID where x.LineID = c.LineID and y.CustID = c.CustID and x.ActiveDate <= c.CallDateTime "
               "order by x.ActiveDate desc, x.Id desc limit 1) "
               "left join dbo.Contract ct on ct.ContractID = cl.ContractID left join dbo.CustomerEntity e on e.ID = ct.EntityID "
               "left join dbo.CallType t on t.CallTypeID = c.CallTypeID left join dbo.Location loc on loc.LocID = c.LocID "
               "where %1 and %2), "
               "b as (select k.*, case CallTypeID when 2 then cast(round(KiloBytes) as integer) when 3 then "
               "case when Duration > 0 then Duration else cast(round(SmsParts * 60) as integer) end else Duration end "
               "as BilledCallDuration from k)")
        .arg(where, outer);
}

// The group's name for the group bands of a group bill.
QVariant GroupName(ProcContext& c)
{
    if (!HasId(c, QStringLiteral("@CustGroupID")))
        return QString();
    // A null description becomes empty text, so the GroupName column holds text whether or not the
    // bill is for a group.
    const QVariant name = c.Scalar(QStringLiteral("select Description from dbo.CustGroup where ID = ?"), {c.Arg(QStringLiteral("@CustGroupID"))});
    return name.isNull() ? QVariant(QString()) : name;
}

// Built on the first call and shared by the three detail procedures. The names must match the
// column aliases in the first half of the query in SelectBillCalls.
const ColumnTypes& CallsTypes()
{
    static const ColumnTypes types{TextColumn("AcctName"), TextColumn("AcctNo"), TextColumn("LineNo"), TextColumn("LineDescr"),
                                   TextColumn("EntityDesc"), TextColumn("Extension"), TextColumn("CallFrom"),
                                   DateColumn("CallDateTime"), TextColumn("CallTo"), TextColumn("CallDest"),
                                   IntColumn("BilledCallDuration"), {QStringLiteral("CallCost_Cust"), db::FieldType::Currency},
                                   IntColumn("CallTypeID"), IntColumn("RateStatusID_Cust"),
                                   {QStringLiteral("CallCost_Cmp"), db::FieldType::Currency},
                                   {QStringLiteral("Savings"), db::FieldType::Currency}, FloatColumn("Percentage"),
                                   IntColumn("Depth"), TextColumn("GroupName"), IntColumn("LineAllocationID")};
    return types;
}

// The comparison columns of a row with customer cost Cust and comparison cost Cmp.
QString ComparisonColumns()
{
    // With Cmp 200 and Cust 150 the saving is 50 and the percentage 25. A zero Cmp gives 0 instead
    // of a division by zero, and 100.0 keeps the fraction. The grouped data rows and the summary
    // procedure write the same formula out for themselves, so a change belongs in all three.
    return QStringLiteral("Cmp as CallCost_Cmp, Cmp - Cust as Savings, "
                          "case when Cmp <> 0 then round((Cmp - Cust) * 100.0 / Cmp, 2) else 0 end as Percentage");
}

// Runs one query for the detailed bill: the calls of BillCalls, each as a row, with data calls
// folded together unless every session is wanted. MonthsBack is passed on unchanged, 0 meaning no
// age limit.
void SelectBillCalls(ProcContext& c, int MonthsBack)
{
    QVariantList values;
    const QString calls = BillCalls(c, MonthsBack, values);
    const bool eachSession = c.ArgBool(QStringLiteral("@DontSummarizeData"));
    const QVariant destination = c.ArgBool(QStringLiteral("@printCallDestination"));
    const QVariant group = GroupName(c);
    // Entity bills run by extension or by grouping, then by line.
    const QString groupKey = !c.ArgBool(QStringLiteral("@Entity")) ? QStringLiteral("''")
                             : c.ArgBool(QStringLiteral("@IsExtension")) ? QStringLiteral("Extension")
                                                                         : QStringLiteral("EntityDesc");
    QVariantList all = values;
    // Follows the order of the placeholders in the select list after the CTE: the destination
    // switch, the free usage status, then the group name.
    all << destination << FreeUsageStatus << group;
    QString sql = QStringLiteral(
                      "with %1 select * from (select AcctName, AcctNo, LineNo, LineDescr, EntityDesc, CallFrom as Extension, CallFrom, "
                      "CallDateTime, CallTo, case when ? then Dest else '' end as CallDest, BilledCallDuration, Cust as CallCost_Cust, "
                      "CallTypeID, case when Cust = 0 then ? else 1 end as RateStatusID_Cust, %2, 0 as Depth, ? as GroupName, "
                      "LineAllocationID, CallsID from b")
                      .arg(calls, ComparisonColumns());
    // The added where clause takes data calls out of the first half, and the second half brings
    // them back as totals. Without it they would be counted twice.
    if (!eachSession) {
        // Union all pairs columns by position, so both halves must list them in the same order.
        // Sessions of 100, 200 and 300 kilobytes costing 1, 0 and 2 become one row of 600 costing
        // 3, dated by the latest session and not marked free. The percentage is worked out from
        // the sums, not averaged. A line with two CallFrom values gets two rows.
        sql += QStringLiteral(" where CallTypeID <> %1 union all select AcctName, AcctNo, LineNo, LineDescr, EntityDesc, "
                              "CallFrom, CallFrom, max(CallDateTime), '', case when ? then 'Data' else '' end, sum(BilledCallDuration), sum(Cust), %1, "
                              "case when sum(Cust) = 0 then ? else 1 end, sum(Cmp), sum(Cmp) - sum(Cust), "
                              "case when sum(Cmp) <> 0 then round((sum(Cmp) - sum(Cust)) * 100.0 / sum(Cmp), 2) else 0 end, "
                              "0, ?, LineAllocationID, max(CallsID) from b where CallTypeID = %1 "
                              "group by CustID, AcctName, AcctNo, LineNo, LineDescr, EntityDesc, CallFrom, LineAllocationID")
                   .arg(DataCallType);
        // The second half repeats the same three placeholders, so the same values are bound again
        // in the same order.
        all << destination << FreeUsageStatus << group;
    }
    // Sorting happens outside the union so that it covers both halves. Without entity grouping the
    // key is a constant, which leaves LineNo to decide, and CallsID settles calls made at the same
    // moment.
    sql += QStringLiteral(") order by AcctName, AcctNo, %1, LineNo, CallTypeID, CallDateTime, CallsID").arg(groupKey);
    c.Select(sql, all, CallsTypes());
}

// One list for the three detail procedures, so a caller can switch stores without changing its
// arguments. The empty defaults of the two id lists put no limit on the bill.
std::vector<ProcParam> CallsParams()
{
    return {Int("@custID").Opt(), Int("@CustGroupID").Opt(), Int("@outServiceId").Opt(), Int("@accId").Opt(),
            DateTime("@startDate").Opt(), DateTime("@endDate").Opt(), Bit("@useAccId").Opt(false),
            Bit("@printCallDestination").Opt(true), Memo("@entityIds").Opt(QString()), Memo("@lineAllocationIds").Opt(QString()),
            Bit("@Entity").Opt(false), Bit("@Comparative").Opt(false), Bit("@IsExtension").Opt(false),
            Bit("@DontSummarizeData").Opt(false), Bit("@ShowActualDuration").Opt(), Bit("@ExludeZeroRated").Opt(false)};
}

} // namespace

void RegisterItemisedBillProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewItemisedBillCallsWithDataSummarized"), CallsParams(),
                      [](ProcContext& c) { SelectBillCalls(c, NormalStoreMonths); });
    RegisterProcedure(QStringLiteral("dbo.spViewItemisedBillCallsWithDataSummarizedAllCalls"), CallsParams(),
                      [](ProcContext& c) {
                          // Must come before the select, so that the right is tested before any
                          // calls are read.
                          RequireAllCallsView(c);
                          SelectBillCalls(c, LiveStoreMonths);
                      });
    RegisterProcedure(QStringLiteral("dbo.spViewItemisedBillCallsInclArchiveWithDataSummarizedAllCalls"), CallsParams(),
                      [](ProcContext& c) {
                          RequireAllCallsView(c);
                          // Zero makes BillCalls leave out its age condition, so every stored call
                          // can appear.
                          SelectBillCalls(c, 0);
                      });

    // Totals by call type and line (or grouping, or extension), as the summary layouts group them; a customer's total on each
    // of its rows.
    RegisterProcedure(
        QStringLiteral("dbo.spViewItemisedBillSummaryForCustOrGroup"),
        {Int("@custId").Opt(), Int("@outServiceId").Opt(), Int("@accId").Opt(), DateTime("@startDate").Opt(),
         DateTime("@endDate").Opt(), Bit("@useAccId").Opt(false), Memo("@entityIds").Opt(QString()),
         Memo("@lineAllocationIds").Opt(QString()), Int("@page").Opt(-1), Int("@recsPerPage").Opt(-1), Bit("@Entity").Opt(false),
         Bit("@Comparative").Opt(false), Bit("@IsExtension").Opt(false), Int("@numMoreRecs").Opt(0), Int("@CustGroupID").Opt(),
         Bit("@ShowActualDuration").Opt(), Bit("@ExludeZeroRated").Opt(false)},
        [](ProcContext& c) {
            QVariantList values;
            // No age limit is set here, so the totals can include calls older than those the
            // 12-month detail shows.
            const QString calls = BillCalls(c, 0, values);
            // The chosen column name is pasted into both the select list and the group by, which
            // must agree. It comes from these three fixed names, not from the caller's text.
            const QString line = !c.ArgBool(QStringLiteral("@Entity")) ? QStringLiteral("LineNo")
                                 : c.ArgBool(QStringLiteral("@IsExtension")) ? QStringLiteral("CallFrom")
                                                                             : QStringLiteral("EntityDesc");
            values << GroupName(c);
            // Grouping by call type keeps kilobytes and durations from being added together in
            // Usage. A grouping may cover several lines, so min picks one LineNo and SIM to show.
            // The window sum runs over the grouped rows: a customer with 100 for voice, 50 for
            // data and 10 for SMS has 160 as CostCustTotal on all three rows.
            c.Select(QStringLiteral("with %1, s as (select CustID, AcctName, AcctNo, %2 as GroupKey, min(LineNo) as LineNo, "
                                    "min(SimSerialNo) as SimSerialNo, min(EntityDesc) as EntityDesc, min(CallFrom) as Extension, CallTypeID, count(*) as NumCalls, "
                                    "sum(BilledCallDuration) as Usage, sum(Cust) as Cust, sum(Cmp) as Cmp from b "
                                    "group by CustID, AcctName, AcctNo, %2, CallTypeID) "
                                    "select AcctName, AcctNo, LineNo, SimSerialNo, EntityDesc, Extension, coalesce(gt.description, "
                                    "case CallTypeID when 1 then 'Voice' when 2 then 'Data' when 3 then 'SMS' else 'Other' end) as CallType, "
                                    "CallTypeID, NumCalls, Usage, Cust as Cost, Cmp as PTTCost, Cmp - Cust as Savings, "
                                    "case when Cmp <> 0 then round((Cmp - Cust) * 100.0 / Cmp, 2) else 0 end as Percentage, "
                                    "sum(Cust) over (partition by CustID) as CostCustTotal, 0 as Depth, ? as GroupName "
                                    "from s left join dbo.GroupCallType gt on gt.id = s.CallTypeID "
                                    "order by AcctName, AcctNo, CallTypeID, GroupKey")
                         .arg(calls, line),
                     values,
                     {TextColumn("AcctName"), TextColumn("AcctNo"), TextColumn("LineNo"), TextColumn("SimSerialNo"),
                      TextColumn("EntityDesc"), TextColumn("Extension"), TextColumn("CallType"), IntColumn("CallTypeID"),
                      IntColumn("NumCalls"),
                      FloatColumn("Usage"), {QStringLiteral("Cost"), db::FieldType::Currency},
                      {QStringLiteral("PTTCost"), db::FieldType::Currency}, {QStringLiteral("Savings"), db::FieldType::Currency},
                      FloatColumn("Percentage"), {QStringLiteral("CostCustTotal"), db::FieldType::Currency}, IntColumn("Depth"),
                      TextColumn("GroupName")});
        });
}
