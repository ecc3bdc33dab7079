// The usage documents' procedures over the calls data: the usage summary by
// location grouping (and its destination summary), the top numbers dialled,
// the savings per billing run, the call-duration profile per network and the
// daily usage of a customer or of a company, office or service. Each reads the
// rated calls of the customer (or of every member of a customer group) on the
// line's outbound service, in one billing run or between two days (the end
// date names a whole day).
#include "ReportingDatabase.h"
#include "database/procedures/catalogue/ServiceLinksDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "platform/rtl/DateTime.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace usageproc {

// How far back the live calls reach, in months; archived calls are older.
constexpr int LiveStoreMonths = 24;

// Holds the names of the procedure's arguments rather than their values; UsageWhere looks each one
// up in the call. The defaults suit a procedure that declares these very names, and one that
// spells them differently must overwrite the field. An empty name switches that condition off
// without looking for an argument.
struct UsageFilter {
    QString Cust = QStringLiteral("@CustID");
    QString Group;                        // empty: no group argument
    QString Service = QStringLiteral("@ServiceID");
    // A positive run replaces Start and End, so the two ways of naming a period never combine.
    QString AccID = QStringLiteral("@AccID");
    QString Start = QStringLiteral("@StartDate");
    QString End = QStringLiteral("@EndDate");
    // Limits the calls to the last LiveStoreMonths months, on top of whichever period was chosen.
    bool LiveOnly = false;
    bool ExcludeZeroRated = false;
};

// "where" conditions over "dbo.Calls c join dbo.Line l" for the filter, values appended.
QString UsageWhere(ProcContext& c, const UsageFilter& F, QVariantList& Values)
{
    // This condition is always present, so what follows here, in RunsWhere and in the daily usage
    // procedure can simply start with " and ". Each placeholder added to the text has its value
    // appended in the same step, because values are bound by position.
    QString where = QStringLiteral("c.RateStatus = 1");
    // A positive group wins over the customer, whose argument is then not looked at. A group of 0
    // or -1 falls through to the customer, and with neither of them the calls of every customer
    // match.
    if (!F.Group.isEmpty() && HasId(c, F.Group) && c.ArgInt(F.Group) > 0) {
        where += QStringLiteral(" and c.CustID in (select g.CustID from dbo.CustCustGroup g where g.CustGroupID = ?)");
        Values << c.Arg(F.Group);
    } else if (!F.Cust.isEmpty() && HasId(c, F.Cust)) {
        where += QStringLiteral(" and c.CustID = ?");
        Values << c.Arg(F.Cust);
    }
    // The service is tested on the line (l), not on the call, which is why the queries that use
    // this text join dbo.Line under that alias. The condition takes exactly one value.
    if (!F.Service.isEmpty() && HasId(c, F.Service)) {
        where += QStringLiteral(" and ") + InServiceOfOutService(QStringLiteral("l.ServiceID"));
        Values << c.Arg(F.Service);
    }
    // Dates count only when no positive run is given: with a run of 12 and a start date, just the
    // run is tested. With no run and no dates the period is open on both sides.
    if (!F.AccID.isEmpty() && HasId(c, F.AccID) && c.ArgInt(F.AccID) > 0) {
        where += QStringLiteral(" and c.AccID = ?");
        Values << c.Arg(F.AccID);
    } else {
        if (!F.Start.isEmpty() && !c.IsNull(F.Start)) {
            where += QStringLiteral(" and c.CallDateTime >= ?");
            Values << c.Arg(F.Start);
        }
        // Both sides are cut to the day so that the end day counts in full. An end at midnight on
        // the 31st still takes a call made at 18:30 on the 31st, which a plain comparison of times
        // would drop. The start above is compared with its time of day.
        if (!F.End.isEmpty() && !c.IsNull(F.End)) {
            where += QStringLiteral(" and date(c.CallDateTime) <= date(?)");
            Values << c.Arg(F.End);
        }
    }
    // This also applies when a billing run was named, so a run whose calls are older than the
    // limit yields no rows while LiveOnly is set.
    if (F.LiveOnly) {
        where += QStringLiteral(" and c.CallDateTime >= ?");
        Values << QVariant::fromValue(rtl::IncMonth(ServerNow(), -LiveStoreMonths));
    }
    // A call without a cost counts as zero-rated and is dropped too, while a negative cost stays
    // in. As the calls go before anything is summed, they are missing from the counts, durations
    // and percentages as well.
    if (F.ExcludeZeroRated)
        where += QStringLiteral(" and coalesce(c.CustomerCost, 0) <> 0");
    return where;
}

// The conditions of a filter over chosen billing runs (a comma list of IDs,
// refused unless whole numbers); no run chosen matches nothing.
QString RunsWhere(ProcContext& c, UsageFilter F, const QString& RunsArg, QVariantList& Values)
{
    const QVariantList runs = IdListArg(c, RunsArg);
    // F is a copy, so clearing the names leaves the caller's filter alone. With the three names
    // empty UsageWhere adds no period of its own and looks up no arguments that the run-list
    // procedures do not declare.
    F.AccID.clear();
    F.Start.clear();
    F.End.clear();
    // The base conditions must come first: their placeholders stand before those of the run list,
    // and the run IDs are appended to Values after them.
    QString where = UsageWhere(c, F, Values);
    where += runs.isEmpty() ? QStringLiteral(" and 0 = 1") : QStringLiteral(" and c.AccID in (%1)").arg(Placeholders(runs.size()));
    Values << runs;
    return where;
}

// The destination of a call under a location grouping type (its own location
// when the type does not group it); null for a call without a location.
QString GroupedDestination(ProcContext& c, QVariantList& Values)
{
    // The expression refers to the aliases c and loc, so the query must join dbo.Location as loc.
    // Without a grouping type it has no placeholder and Values stays untouched.
    if (!HasId(c, QStringLiteral("@LocGroupingTypeID")))
        return QStringLiteral("loc.Location");
    // One value for one placeholder, so the caller may put the returned text into its query only
    // once. If a location belongs to several groups of the type, the lowest LocGroupID is taken,
    // which keeps a call from being counted twice as a join would.
    Values << c.Arg(QStringLiteral("@LocGroupingTypeID"));
    return QStringLiteral("coalesce((select gl.Location from dbo.LocationGroup g join dbo.Location gl on gl.LocID = g.LocGroupID "
                          "where g.LocID = c.LocID and g.GroupTypeID = ? order by g.LocGroupID limit 1), loc.Location)");
}

// The savings columns of summed charge s.Cust and comparison cost s.Cmp.
const QString SavingsColumns = QStringLiteral(
    "s.Cust as Cost_CUST, s.Cmp as Cost_CMP, s.Cmp - s.Cust as Savings, "
    "case when s.Cmp <> 0 then round((s.Cmp - s.Cust) * 100.0 / s.Cmp, 0) else 0 end as Percentage");

ColumnTypes::value_type MoneyColumn(const char* Name) { return {QString::fromLatin1(Name), db::FieldType::Currency}; }

// Builds one query for two procedures. Common table expressions first reduce the calls to k, sum
// them per account and location pair in s, and total those per account in t, against which the
// shares are computed. ByAccount adds the customer, origin and group-name columns; without it
// everything falls under a single constant account.
void SelectLocGroupingUsage(ProcContext& c, bool ByAccount)
{
    UsageFilter f;
    f.Group = QStringLiteral("@CustGroupID");
    // The order of the test matters: @IncludeArchived is declared only for the by-account
    // procedure, so it is read only when ByAccount is true. The destination summary therefore has
    // no age limit.
    f.LiveOnly = ByAccount && !c.ArgBool(QStringLiteral("@IncludeArchived"));
    f.ExcludeZeroRated = c.ArgBool(QStringLiteral("@ExludeZeroRated"));
    QVariantList values;
    // GroupedDestination has to run before UsageWhere, since its placeholder sits in the select
    // list of k, ahead of the where conditions. Swapping the two calls would bind the grouping
    // type to a filter condition and the other way round.
    const QString dest = GroupedDestination(c, values);
    const QString where = UsageWhere(c, f, values);
    const bool byFrom = ByAccount && c.ArgBool(QStringLiteral("@GroupByFromLoc"));
    // With null as the origin, calls that differ only in where they started fall into one group,
    // because group by treats nulls as equal. When origins are split, an empty LocationFrom
    // becomes null too, so calls without an origin share one row.
    const QString from = byFrom ? QStringLiteral("nullif(c.LocationFrom, '')") : QStringLiteral("null");
    // The constant gives t exactly one total, so the percentages are shares of all selected calls
    // instead of one customer's.
    const QString account = ByAccount ? QStringLiteral("c.CustID") : QStringLiteral("0");
    // Shares are taken from the unrounded sums: destinations of 30 and 90 minutes in one account
    // give D = 120 and shares of 25 and 75. The case guards turn a zero total into 0 percent,
    // where the division would give null. For savings, a charge of 80 against a comparison cost of
    // 100 gives 20 and 20 percent.
    const QString sql = QStringLiteral(
        "with k as (select %1 as Acct, %2 as LocGroupFrom, %3 as LocGroupTo, c.Minutes, coalesce(c.CustomerCost, 0) as Cust, "
        "coalesce(c.ComparisonCost, 0) as Cmp from dbo.Calls c join dbo.Line l on l.LineID = c.LineID "
        "left join dbo.Location loc on loc.LocID = c.LocID where %4), "
        "s as (select Acct, LocGroupFrom, LocGroupTo, count(*) as CallCount, sum(Minutes) as Duration, sum(Cust) as Cust, "
        "sum(Cmp) as Cmp from k group by Acct, LocGroupFrom, LocGroupTo), "
        "t as (select Acct, sum(Duration) as D, sum(Cust) as C from s group by Acct) "
        "select %5 s.LocGroupTo, s.CallCount, round(s.Duration, 2) as Duration, "
        "case when t.D <> 0 then round(s.Duration * 100.0 / t.D, 2) else 0 end as PercentCallDuration, "
        "%6, case when t.C <> 0 then round(s.Cust * 100.0 / t.C, 2) else 0 end as PercentCallCost "
        "from s join t on t.Acct = s.Acct %7 order by %8 s.LocGroupTo");
    if (ByAccount) {
        // The group bands of a group run read a depth and the group's name.
        const QVariant group = HasId(c, QStringLiteral("@CustGroupID"))
                                   ? c.Scalar(QStringLiteral("select Description from dbo.CustGroup where ID = ?"), {c.Arg(QStringLiteral("@CustGroupID"))})
                                   : QVariant();
        // The group name goes in last because its placeholder is in the final select, after those
        // of the destination and the conditions. A run without a group, or one whose description
        // is null, binds an empty string instead of null.
        values << (group.isNull() ? QVariant(QString()) : group);
        // Passing the fragments in one arg call fills the markers in a single pass, so a percent
        // sign inside a fragment cannot be taken for a marker. The "is not null" sort key puts the
        // rows without an origin ahead of the others within an account.
        c.Select(sql.arg(account, from, dest, where,
                         QStringLiteral("cu.AcctName, cu.AcctNo, s.LocGroupFrom, 0 as Depth, ? as GroupName,"), SavingsColumns,
                         QStringLiteral("join dbo.Customer cu on cu.CustID = s.Acct"),
                         QStringLiteral("cu.AcctName, cu.AcctNo, s.LocGroupFrom is not null, s.LocGroupFrom,")),
                 values,
                 {TextColumn("AcctName"), TextColumn("AcctNo"), TextColumn("LocGroupFrom"), IntColumn("Depth"), TextColumn("GroupName"),
                  TextColumn("LocGroupTo"),
                  IntColumn("CallCount"), FloatColumn("Duration"), FloatColumn("PercentCallDuration"), MoneyColumn("Cost_CUST"),
                  FloatColumn("PercentCallCost"), MoneyColumn("Cost_CMP"), MoneyColumn("Savings"), FloatColumn("Percentage")});
        return;
    }
    // The three by-account fragments are empty here, and with the group name gone there is no
    // further value to bind.
    c.Select(sql.arg(account, from, dest, where, QString(), SavingsColumns, QString(), QString()), values,
             {TextColumn("LocGroupTo"), IntColumn("CallCount"), FloatColumn("Duration"), FloatColumn("PercentCallDuration"),
              MoneyColumn("Cost_CUST"), FloatColumn("PercentCallCost"), MoneyColumn("Cost_CMP"), MoneyColumn("Savings"),
              FloatColumn("Percentage")});
}

// Declares the arguments that SelectLocGroupingUsage reads, so the two must change together. The
// names match the defaults of UsageFilter, apart from the group, which is set there.
std::vector<ProcParam> LocGroupingParams(bool WithArchived)
{
    std::vector<ProcParam> p{Int("@CustID").Opt(),           Int("@CustGroupID").Opt(),       Int("@ServiceID").Opt(),
                             Int("@AccID").Opt(),            DateTime("@StartDate").Opt(),    DateTime("@EndDate").Opt(),
                             Int("@LocGroupingTypeID").Opt(), Bit("@GroupByFromLoc").Opt()};
    // Only the by-account procedure offers this choice, matching the guarded read in
    // SelectLocGroupingUsage.
    if (WithArchived)
        p.push_back(Bit("@IncludeArchived").Opt());
    // The spelling is part of the procedure's interface and must stay equal to the name read in
    // SelectLocGroupingUsage. Left out, it is false and zero-rated calls are counted.
    p.push_back(Bit("@ExludeZeroRated").Opt(false));
    return p;
}

// Per call-type group (1 voice, 2 data, 3 SMS) the billed usage of a call:
// seconds, kilobytes, and for a message its time or 60 s a part.
const QString CallTypeGroupId = QStringLiteral(
    "coalesce(t.GroupCallTypeId, case when c.KiloBytes > 0 then 2 when c.SmsParts > 0 then 3 else 1 end)");
// A template whose %1 is the call-type expression; it needs the aliases c and t in the query. Data
// of 12.6 kilobytes counts as 13, and a message of 3 parts without a duration counts as 180
// seconds.
const QString BilledUsage = QStringLiteral(
    "case %1 when 2 then cast(round(c.KiloBytes) as integer) when 3 then case when c.Duration > 0 then c.Duration "
    "else cast(round(c.SmsParts * 60) as integer) end else c.Duration end");

// The first day of a billing run's month: its "yyyy/mm" short name (the run is
// billed in the month after), else the month of its first call.
const QString RunMonth = QStringLiteral(
    "case when a.shortDesc glob '[0-9][0-9][0-9][0-9]/[0-9][0-9]' then date(replace(a.shortDesc, '/', '-') || '-01') "
    "else date(s.FirstCall, 'start of month') end");

// Groups the calls by calendar day, with or without a split by call type. Where must be written
// for the aliases c and l, and Values must hold exactly its values, as neither query has a
// placeholder of its own. A day without matching calls gets no row.
void SelectDailyUsage(ProcContext& c, const QString& Where, const QVariantList& Values, bool PerCallType)
{
    if (PerCallType) {
        // A call whose type carries no group is classed by its content: kilobytes make it data,
        // otherwise message parts make it SMS, and the rest is voice. Kilobytes are tested first,
        // so a call with both is data.
        const QString group = CallTypeGroupId;
        // Grouping by GroupId keeps seconds and kilobytes from being added together, since the
        // unit of Usage depends on the group. BilledUsage has its own marker filled before it is
        // inserted. A group without a description falls back to the fixed names. There is no cu
        // alias in this branch, so Where may not refer to the customer table.
        c.Select(QStringLiteral("with k as (select date(c.CallDateTime) as CallDate, %1 as GroupId, coalesce(c.CustomerCost, 0) as Cost, "
                                "%2 as Usage, c.Duration from dbo.Calls c join dbo.Line l on l.LineID = c.LineID "
                                "left join dbo.CallType t on t.CallTypeID = c.CallTypeID where %3) "
                                "select k.CallDate, max(Cost) as MaxCall, min(Cost) as MinCall, avg(Cost) as AvgCost, sum(Cost) as CallCost, "
                                "sum(Usage) as BilledUsage, avg(Usage) as AvgUsage, count(*) as TotalCalls, sum(Duration) as BilledDuration, "
                                "coalesce(gt.description, case GroupId when 1 then 'Voice' when 2 then 'Data' when 3 then 'SMS' else 'Other' end) "
                                "as groupCallType, GroupId as groupCallTypeId from k left join dbo.GroupCallType gt on gt.id = k.GroupId "
                                "group by GroupId, k.CallDate order by GroupId, k.CallDate")
                     .arg(group, BilledUsage.arg(group), Where),
                 Values,
                 {DateColumn("CallDate"), MoneyColumn("MaxCall"), MoneyColumn("MinCall"), MoneyColumn("AvgCost"), MoneyColumn("CallCost"),
                  IntColumn("BilledUsage"), FloatColumn("AvgUsage"), IntColumn("TotalCalls"), IntColumn("BilledDuration"),
                  TextColumn("groupCallType"), IntColumn("groupCallTypeId")});
        return;
    }
    // The customer is joined for callers that filter on cu, and the left join keeps calls without
    // a customer row when they do not. A missing cost counts as 0 in the average too: costs of 4,
    // 2 and null give 2, not 3.
    c.Select(QStringLiteral("select date(c.CallDateTime) as CallDate, max(coalesce(c.CustomerCost, 0)) as MaxCall, "
                            "min(coalesce(c.CustomerCost, 0)) as MinCall, avg(coalesce(c.CustomerCost, 0)) as AvgCost, "
                            "sum(coalesce(c.CustomerCost, 0)) as CallCost, sum(c.Duration) as TotalDuration, sum(c.Duration) as BilledDuration, "
                            "avg(c.Duration) as AvgDuration, count(*) as TotalCalls from dbo.Calls c join dbo.Line l on l.LineID = c.LineID "
                            "left join dbo.Customer cu on cu.CustID = c.CustID where %1 group by date(c.CallDateTime) order by 1")
                 .arg(Where),
             Values,
             {DateColumn("CallDate"), MoneyColumn("MaxCall"), MoneyColumn("MinCall"), MoneyColumn("AvgCost"), MoneyColumn("CallCost"),
              IntColumn("TotalDuration"), IntColumn("BilledDuration"), FloatColumn("AvgDuration"), IntColumn("TotalCalls")});
}

} // namespace usageproc

// The handlers capture nothing, so each call builds its own filter, conditions and value list and
// nothing carries over between calls. They share one pattern: name the arguments in a UsageFilter,
// let UsageWhere or RunsWhere write the conditions, then place that text in a query whose
// placeholders follow the order of the values.
void RegisterUsageReportProcedures()
{
    using namespace usageproc;
    // Per account, originating and destination location group; the account's
    // share of usage and charge, and the savings against the comparison cost.
    RegisterProcedure(QStringLiteral("dbo.spViewLocGroupingUsageSummaryForCustGroup"), LocGroupingParams(true),
                      [](ProcContext& c) { SelectLocGroupingUsage(c, true); });
    // The same per destination only, over every call of the customer or group.
    RegisterProcedure(QStringLiteral("dbo.spViewLocGroupDestUsageSummaryForCustGroup"), LocGroupingParams(false),
                      [](ProcContext& c) { SelectLocGroupingUsage(c, false); });

    // The numbers that cost the most, ranked, with the totals of the whole bill on every row.
    RegisterProcedure(
        QStringLiteral("dbo.spViewTopNumbersDialled"),
        {Int("@custID").Opt(), Int("@custGroupId").Opt(), Int("@accID").Opt(), Int("@serviceID").Opt(), DateTime("@startDate").Opt(),
         DateTime("@endDate").Opt(), Int("@topN").Opt()},
        [](ProcContext& c) {
            // All six names are set because this procedure declares them in its own spelling,
            // different from the defaults.
            UsageFilter f;
            f.Cust = QStringLiteral("@custID");
            f.Group = QStringLiteral("@custGroupId");
            f.Service = QStringLiteral("@serviceID");
            f.AccID = QStringLiteral("@accID");
            f.Start = QStringLiteral("@startDate");
            f.End = QStringLiteral("@endDate");
            QVariantList values;
            const QString where = UsageWhere(c, f, values);
            // The limit is the last placeholder of the query, so it is appended after the filter's
            // values. SQLite reads a negative limit as no limit, so without @topN every number is
            // listed.
            values << (HasId(c, QStringLiteral("@topN")) ? c.Arg(QStringLiteral("@topN")) : QVariant(-1));
            // b is an aggregate without group by and so has exactly one row, which the cross join
            // repeats beside each number. It reads k before the limit applies, so the bill totals
            // also cover numbers outside the top. Taking min(Location) keeps a number on one row
            // when its calls carry different locations. The rank and the final sort use the same
            // keys, so equal costs are ordered by number in both.
            c.Select(QStringLiteral("with k as (select coalesce(c.CallTo, '') as CallTo, coalesce(loc.Location, c.Place, '') as Location, "
                                    "c.Minutes, coalesce(c.CustomerCost, 0) as Cost from dbo.Calls c join dbo.Line l on l.LineID = c.LineID "
                                    "left join dbo.Location loc on loc.LocID = c.LocID where %1), "
                                    "s as (select CallTo, min(Location) as Location, count(*) as TotalCalls, sum(Minutes) as TotalCallDuration, "
                                    "sum(Cost) as TotalCallCost from k group by CallTo), "
                                    "b as (select count(*) as SumTotalCalls, coalesce(sum(Minutes), 0) as TotalBillDuration, "
                                    "coalesce(sum(Cost), 0) as TotalBillCost from k) "
                                    "select row_number() over (order by TotalCallCost desc, CallTo) as Rank, CallTo, Location, TotalCalls, "
                                    "TotalCallDuration, TotalCallCost, SumTotalCalls, "
                                    "TotalBillDuration, TotalBillCost from s, b "
                                    "order by TotalCallCost desc, CallTo limit ?")
                         .arg(where),
                     values,
                     {IntColumn("Rank"), TextColumn("CallTo"), TextColumn("Location"), IntColumn("TotalCalls"),
                      FloatColumn("TotalCallDuration"), MoneyColumn("TotalCallCost"), IntColumn("SumTotalCalls"),
                      FloatColumn("TotalBillDuration"), MoneyColumn("TotalBillCost")});
        });

    // One row per chosen billing run (a comma list of IDs, refused unless
    // whole numbers), in date order.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCustomerSavingsAnalysis"),
        {Int("@custId").Opt(), Int("@custGroupId").Opt(), Int("@OUTserviceId").Opt(), Memo("@accIds").Opt(QString())},
        [](ProcContext& c) {
            // The run and date names can keep their defaults, as RunsWhere clears them.
            UsageFilter f;
            f.Cust = QStringLiteral("@custId");
            f.Group = QStringLiteral("@custGroupId");
            f.Service = QStringLiteral("@OUTserviceId");
            QVariantList values;
            const QString where = RunsWhere(c, f, QStringLiteral("@accIds"), values);
            // FirstCall is there for RunMonth, which falls back on it when the short description
            // is not of the year/month form; it is the first call that passed the filter, not the
            // first of the whole run. A chosen run without matching calls gets no row. The
            // percentage has two decimals here: a charge of 100 against 120 gives 16.67.
            c.Select(QStringLiteral("with s as (select c.AccID, min(c.CallDateTime) as FirstCall, count(*) as Calls, sum(c.Minutes) as Minutes, "
                                    "sum(coalesce(c.CustomerCost, 0)) as Cust, sum(coalesce(c.ComparisonCost, 0)) as Cmp from dbo.Calls c "
                                    "join dbo.Line l on l.LineID = c.LineID where %1 group by c.AccID) "
                                    "select coalesce(a.shortDesc, a.description) as AccountCode, %2 as accDate, "
                                    "s.Calls as Total_Calls, round(s.Minutes, 2) as usage, s.Cust as callcost_cust, s.Cmp as callcost_cmp, "
                                    "s.Cmp - s.Cust as Savings, case when s.Cmp <> 0 then round((s.Cmp - s.Cust) * 100.0 / s.Cmp, 2) else 0 end "
                                    "as Percentage from s join dbo.AccountCode a on a.accID = s.AccID order by 2, a.accID")
                         .arg(where, RunMonth),
                     values,
                     {TextColumn("AccountCode"), DateColumn("accDate"), IntColumn("Total_Calls"), FloatColumn("usage"),
                      MoneyColumn("callcost_cust"), MoneyColumn("callcost_cmp"), MoneyColumn("Savings"), FloatColumn("Percentage")});
        });

    // Calls, minutes and average duration per billing run and network
    // (0 originating, 1 destination, 2 one for all), each run closed by its
    // "Average" over every network.
    RegisterProcedure(
        QStringLiteral("dbo.spViewLocUsageSummaryForCust"),
        {Int("@CustID").Opt(), Int("@OutServiceID").Opt(), Memo("@AccIDs").Opt(QString()), Int("@LocGroupingType").Opt(0)},
        [](ProcContext& c) {
            UsageFilter f;
            f.Service = QStringLiteral("@OutServiceID");
            QVariantList values;
            const QString where = RunsWhere(c, f, QStringLiteral("@AccIDs"), values);
            // net is the expression that names and groups the rows, netLoc the location ID shown
            // beside it. Both go into the query as text, so they are built from fixed literals
            // only.
            QString net, netLoc;
            // An explicit null is treated like the default 0, and a number other than 1 or 2 also
            // ends in the originating case.
            switch (c.IsNull(QStringLiteral("@LocGroupingType")) ? 0 : c.ArgInt(QStringLiteral("@LocGroupingType"))) {
            case 1:
                // The location's name is preferred, then the place noted on the call, then a fixed
                // word, so that no call drops into a null group.
                net = QStringLiteral("coalesce(loc.Location, nullif(c.Place, ''), 'Unknown')");
                netLoc = QStringLiteral("coalesce(c.LocID, 0)");
                break;
            case 2:
                net = QStringLiteral("'All networks'");
                netLoc = QStringLiteral("0");
                break;
            default:
                net = QStringLiteral("coalesce(nullif(c.LocationFrom, ''), 'Unknown')");
                netLoc = QStringLiteral("0");
                break;
            }
            // The average row is computed from the calls, not from the rows above it: 10 calls of
            // 20 minutes in total and 30 calls of 30 minutes give 50 / 40 = 1.25, not the 1.5
            // between 2 and 1. Last is 0 for networks and 1 for the average, which sorts it to the
            // end of its run whatever the names are. Grouping is by name, so locations sharing a
            // name merge and show their lowest ID.
            c.Select(QStringLiteral("with k as (select c.AccID, %1 as Net, %2 as NetLocID, c.Minutes from dbo.Calls c "
                                    "join dbo.Line l on l.LineID = c.LineID left join dbo.Location loc on loc.LocID = c.LocID where %3), "
                                    "s as (select AccID, 0 as Last, Net, min(NetLocID) as NetLocID, count(*) as callCount, sum(Minutes) as duration "
                                    "from k group by AccID, Net union all select AccID, 1, 'Average', 0, count(*), sum(Minutes) from k group by AccID) "
                                    "select coalesce(a.shortDesc, a.description) as AccountCode, s.Net, s.NetLocID, s.callCount, "
                                    "round(s.duration, 2) as duration, round(s.duration / s.callCount, 2) as AvgCallDuration from s "
                                    "join dbo.AccountCode a on a.accID = s.AccID order by coalesce(a.billingDate, a.accID), a.accID, s.Last, s.Net")
                         .arg(net, netLoc, where),
                     values,
                     {TextColumn("AccountCode"), TextColumn("Net"), IntColumn("NetLocID"), IntColumn("callCount"), FloatColumn("duration"),
                      FloatColumn("AvgCallDuration")});
        });

    // A customer's calls of one service per call-type group and day.
    RegisterProcedure(QStringLiteral("dbo.spViewCustDailyUsage"),
                      {DateTime("@StartDate").Opt(), DateTime("@EndDate").Opt(), Int("@AccID").Opt(), Int("@ServiceID").Opt(),
                       Int("@custID").Opt()},
                      [](ProcContext& c) {
                          UsageFilter f;
                          // Only the customer's name differs from the defaults; Group stays empty,
                          // as this procedure takes no customer group.
                          f.Cust = QStringLiteral("@custID");
                          QVariantList values;
                          const QString where = UsageWhere(c, f, values);
                          SelectDailyUsage(c, where, values, true);
                      });

    // Calls per day of a company, an office, a customer, a service and the
    // customers a person looks after; -1 as well as NULL means any.
    RegisterProcedure(QStringLiteral("dbo.spViewDailyUsage"),
                      {DateTime("@StartDate").Opt(), DateTime("@EndDate").Opt(), Int("@AccID").Opt(), Int("@ServiceID").Opt(),
                       Int("@ContactID").Opt(), Int("@CompanyID").Opt(), Int("@OfficeID").Opt(), Int("@custID").Opt()},
                      [](ProcContext& c) {
                          UsageFilter f;
                          f.Cust = QStringLiteral("@custID");
                          QVariantList values;
                          // Not const, unlike in the other handlers, because the loop below goes
                          // on adding conditions. The extra values follow the filter's own, in
                          // step with the text.
                          QString where = UsageWhere(c, f, values);
                          // Column names cannot be bound as values, so they come from this fixed
                          // table while the arguments themselves are bound. The contact is matched
                          // on the customer row, which relies on the cu join in the query
                          // SelectDailyUsage runs without call types.
                          const struct {
                              const char* Arg;
                              const char* Column;
                          } filters[] = {{"@CompanyID", "c.CompanyID"}, {"@OfficeID", "c.OfficeID"}, {"@ContactID", "cu.UServiceID"}};
                          for (const auto& x : filters)
                              if (HasId(c, QString::fromLatin1(x.Arg)) && c.ArgInt(QString::fromLatin1(x.Arg)) > 0) {
                                  where += QStringLiteral(" and %1 = ?").arg(QString::fromLatin1(x.Column));
                                  values << c.Arg(QString::fromLatin1(x.Arg));
                              }
                          // The false matters beyond the layout: the per-call-type query has no cu
                          // alias, so the contact condition would fail there.
                          SelectDailyUsage(c, where, values, false);
                      });
}
