// Two read-only views of a customer's calls: the usage summary of chosen
// line allocations, and the raw CDRs behind a customer's calls.
//
// The summary breaks the calls down by five columns in their order (grouping,
// service, line number, place, dial code). A column sent false is broken down
// by; null is summed over and reads "<all>"; true is broken down by and adds
// the rows that sum over it, where it reads "<all>", each after the rows it
// totals, as `group by a, rollup(b, c)` gives (a, b, c), (a, b), (a).
#include "CallsDatabase.h"
#include "database/procedures/catalogue/ServiceLinksDatabase.h"
#include "dbengine/ProcToolkit.h"

#include <QStringList>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

const QString AllText = QStringLiteral("<all>");

struct TSummaryColumn {
    const char* Param;
    const char* Name;
    const char* Expr;
};

// The five breakdowns in their order; the expressions read the calls joined
// below as k (the call), ct (the contract), e (the grouping), s (the
// contract's service).
const TSummaryColumn SummaryColumns[] = {
    {"@groupGrouping", "grouping", "coalesce(e.Description, '')"},
    {"@groupService", "service", "coalesce(s.Description, '')"},
    {"@groupLineNo", "lineNo", "coalesce(k.LineNo, '')"},
    {"@groupPlace", "location", "coalesce(k.Place, '')"},
    // The longest dialling code of the call's location that starts the dialled number.
    {"@groupLocCode", "locCode",
     "coalesce((select lc.LocCode from dbo.LocationCode lc where lc.LocID = k.LocID and k.CallTo like lc.LocCode || '%' "
     "order by length(lc.LocCode) desc limit 1), '')"},
};

// " and <Column> >= ?" and " and <Column> before the day after ?" for the
// two date arguments that are not null.
void AddDayRange(ProcContext& c, const QString& Column, const QString& From, const QString& To, QString& Where, QVariantList& Values)
{
    if (!c.IsNull(From)) {
        Where += QStringLiteral(" and %1 >= ?").arg(Column);
        Values << c.Arg(From);
    }
    if (!c.IsNull(To)) {
        // The whole last day.
        Where += QStringLiteral(" and %1 < strftime('%Y-%m-%dT%H:%M:%S.000', ?, '+1 day')").arg(Column);
        Values << c.Arg(To);
    }
}

void RegisterOperationsUsageSummary()
{
    RegisterProcedure(
        QStringLiteral("dbo.spViewOperationsUsageSummary"),
        {Memo("@lineAllocationIds").Opt(QString()), DateTime("@startDT").Opt(), DateTime("@endDT").Opt(), Bit("@groupGrouping").Opt(),
         Bit("@groupService").Opt(), Bit("@groupLineNo").Opt(), Bit("@groupPlace").Opt(), Bit("@groupLocCode").Opt(),
         Text("@dummyGrouping", 50).Opt()},
        [](ProcContext& c) {
            const QVariantList ids = IdListArg(c, QStringLiteral("@lineAllocationIds"));
            // Each allocation's calls: on its line, by its contract's customer, while it was active.
            QString where = QStringLiteral("cl.Id in (%1) and k.LineID = cl.LineID and k.CustID = ct.CustID "
                                           "and k.CallDateTime >= cl.ActiveDate and (cl.DisconDate is null or k.CallDateTime < cl.DisconDate)")
                                .arg(ids.isEmpty() ? QStringLiteral("null") : Placeholders(ids.size()));
            QVariantList values = ids;
            AddDayRange(c, QStringLiteral("k.CallDateTime"), QStringLiteral("@startDT"), QStringLiteral("@endDT"), where, values);
            const QString base = QStringLiteral("select %1, k.Minutes, k.CallDateTime from dbo.ContractLease cl "
                                                "join dbo.Contract ct on ct.ContractID = cl.ContractID "
                                                "left join dbo.CustomerEntity e on e.ID = ct.EntityID "
                                                "left join dbo.Service s on s.serviceID = ct.OutServiceID "
                                                "join dbo.Calls k on k.LineID = cl.LineID where %2");
            QStringList baseColumns;
            for (const TSummaryColumn& col : SummaryColumns)
                baseColumns << QStringLiteral("%1 as %2").arg(QLatin1String(col.Expr), QLatin1String(col.Name));

            // Which columns are broken down, and which of them also roll up.
            QStringList grouped;
            QList<int> rollups;
            for (int i = 0; i < 5; ++i) {
                const QString param = QLatin1String(SummaryColumns[i].Param);
                if (c.IsNull(param))
                    continue;
                grouped << QLatin1String(SummaryColumns[i].Name);
                if (c.ArgBool(param))
                    rollups << i;
            }
            // One select per grouping set: the first `kept` roll-up columns stay.
            QStringList selects;
            QVariantList allValues;
            for (qsizetype kept = rollups.size(); kept >= 0; --kept) {
                QStringList cells, groupBy;
                for (int i = 0; i < 5; ++i) {
                    const QString name = QLatin1String(SummaryColumns[i].Name);
                    const qsizetype r = rollups.indexOf(i);
                    const bool inGroup = grouped.contains(name) && !(r >= 0 && r >= kept);
                    if (inGroup)
                        groupBy << name;
                    cells << (inGroup ? name : QStringLiteral("'%1'").arg(AllText)) + QStringLiteral(" as ") + name;
                    // Sorted by each grouped column, a roll-up row after what it totals.
                    cells << QStringLiteral("%1 as o%2").arg(inGroup ? QStringLiteral("0") : QStringLiteral("1")).arg(i);
                }
                selects << QStringLiteral("select %1, count(*) as callCount, cast(round(total(Minutes)) as integer) as usageMins, "
                                          "min(CallDateTime) as firstCallDateTime, max(CallDateTime) as lastCallDateTime from b%2")
                               .arg(cells.join(QStringLiteral(", ")),
                                    groupBy.isEmpty() ? QString() : QStringLiteral(" group by ") + groupBy.join(QStringLiteral(", ")));
            }
            QStringList orderBy;
            for (int i = 0; i < 5; ++i)
                orderBy << QStringLiteral("o%1").arg(i) << QLatin1String(SummaryColumns[i].Name);
            // An empty set of calls gives no rows, also for the totals.
            const QString sql = QStringLiteral("with b as (%1) select grouping, service, lineNo, location, locCode, callCount, usageMins, "
                                               "firstCallDateTime, lastCallDateTime from (%2) where callCount > 0 order by %3")
                                    .arg(base.arg(baseColumns.join(QStringLiteral(", ")), where),
                                         selects.join(QStringLiteral(" union all ")), orderBy.join(QStringLiteral(", ")));
            c.Select(sql, values,
                     {TextColumn("grouping"), TextColumn("service"), TextColumn("lineNo"), TextColumn("location"), TextColumn("locCode"),
                      IntColumn("callCount"), IntColumn("usageMins"), DateColumn("firstCallDateTime"), DateColumn("lastCallDateTime")});
        });
}

void RegisterCustomerRawCdr()
{
    // A customer's raw CDRs on one outbound service: of one billing run, or
    // of a date range (each end optional, the last day whole); the calling and
    // called numbers match as the lists' patterns do.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCustomerRawCdr"),
        {Int("@custId"), Int("@outServiceId").Opt(), Int("@accId").Opt(), DateTime("@start").Opt(), DateTime("@end").Opt(),
         Text("@callfrom", 50).Opt(QString()), Text("@callto", 50).Opt(QString())},
        [](ProcContext& c) {
            QString where = QStringLiteral("k.CustID = ?");
            QVariantList values{c.Arg(QStringLiteral("@custId"))};
            if (HasId(c, QStringLiteral("@outServiceId"))) {
                where += QStringLiteral(" and ") + InServiceOfOutService(QStringLiteral("l.ServiceID"));
                values << c.Arg(QStringLiteral("@outServiceId"));
            }
            if (HasId(c, QStringLiteral("@accId"))) {
                where += QStringLiteral(" and k.AccID = ?");
                values << c.Arg(QStringLiteral("@accId"));
            }
            AddDayRange(c, QStringLiteral("r.CallDateTime"), QStringLiteral("@start"), QStringLiteral("@end"), where, values);
            for (const char* p : {"@callfrom", "@callto"}) {
                const QString text = c.ArgStr(QLatin1String(p)).trimmed();
                if (text.isEmpty())
                    continue;
                where += QStringLiteral(" and r.%1 like ?").arg(p == QLatin1String("@callfrom") ? QStringLiteral("CallFrom") : QStringLiteral("CallTo"));
                values << LikePattern(text);
            }
            c.Select(QStringLiteral("select r.FileName, r.CdrID, s.Description as InService, r.ReceivedDate, r.LineNo, r.IMSI, r.CallFrom, "
                                    "r.CallTo, r.CallDateTime, r.Duration, r.KiloBytes, r.SmsParts, r.SupplierCost "
                                    "from dbo.Calls k join dbo.CdrRaw r on r.CdrID = k.CdrID left join dbo.Line l on l.LineID = k.LineID "
                                    "left join dbo.Service s on s.serviceID = r.InServiceID where %1 order by r.CallDateTime, r.CdrID")
                         .arg(where),
                     values, {TextColumn("InService")});
        });
}

} // namespace

void RegisterUsageSummaryProcedures()
{
    RegisterOperationsUsageSummary();
    RegisterCustomerRawCdr();
}
