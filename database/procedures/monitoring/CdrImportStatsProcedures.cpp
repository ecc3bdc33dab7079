// Procedures of the CDR import statistics. A service is usage-checked once it
// has import settings. Its expected usage for a weekday is the mean usage of
// the call days on that weekday it has received; a call day's percentages
// compare it with that mean, its receiving days with the call day's total.
// A day is overdue while it is not complete and its call date lies more than
// the service's time lag before today.
#include "CallsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// One row per call day of the stats with its totals (?1 the service).
const QString CallDays = QStringLiteral(
    "d as (select CallDate, min(ReceivedDate) as FromReceivedDate, max(ReceivedDate) as ToReceivedDate, "
    "total(UsageMinutes) as UsageMinutes, total(NoCalls) as NoCalls, total(RatedCalls) as RatedCalls, "
    "total(PendingCalls) as PendingCalls, total(InboundCost) as InboundCost, "
    "cast(strftime('%w', CallDate) as integer) + 1 as Dow from dbo.CdrImportStat where InServiceID = ?1 group by CallDate)");

// The weekday means of the call days d (1 Sunday .. 7 Saturday).
const QString WeekdayMeans = QStringLiteral("m as (select Dow, avg(UsageMinutes) as AvgUsage, avg(NoCalls) as AvgCalls from d group by Dow)");

// Must be placed in a query that calls the service table s, because the subquery refers to
// s.serviceID. The inner query first adds up a call day's receiving days, and the outer one
// averages those sums: Mondays of 60 + 40 and 200 minutes give 150, where averaging the three rows
// would give 100. A weekday without call days yields null. strftime's %w counts from 0 for Sunday,
// hence Dow - 1, and arg leaves it alone because no digit follows the percent sign.
QString AvgUsageColumn(int Dow, const char* Name)
{
    return QStringLiteral("(select avg(u) from (select total(x.UsageMinutes) as u from dbo.CdrImportStat x "
                          "where x.InServiceID = s.serviceID and cast(strftime('%w', x.CallDate) as integer) = %1 "
                          "group by x.CallDate)) as %2")
        .arg(Dow - 1)
        .arg(QLatin1String(Name));
}

// The inner join also turns away a service that exists but has no group or is not inbound, with
// the same message. Both save procedures call it before they write, so settings and day marks are
// not stored for such a service.
void RequireInService(ProcContext& c)
{
    RequireRow(c,
               QStringLiteral("select 1 from dbo.Service s join dbo.GroupService g on g.GroupID = s.GroupID "
                              "where s.serviceID = ? and g.inbound = 1"),
               {c.Arg(QStringLiteral("@InServiceID"))},
               QStringLiteral("Inbound service %1 does not exist.").arg(c.ArgInt(QStringLiteral("@InServiceID"))));
}

} // namespace

void RegisterCdrImportStatsProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewUsageCheckedServices"), {}, [](ProcContext& c) {
        // Sunday has to come first, since the name is picked by dow - 1: dow 2 takes AvgUsageMo
        // and compares with weekday 1 of strftime.
        const char* days[] = {"AvgUsageSu", "AvgUsageMo", "AvgUsageTu", "AvgUsageWe", "AvgUsageTh", "AvgUsageFr", "AvgUsageSa"};
        QStringList averages;
        for (int dow = 1; dow <= 7; ++dow)
            averages << AvgUsageColumn(dow, days[dow - 1]);
        ColumnTypes types{TextColumn("InService")};
        // The averages are expressions, which have no declared type in SQLite, so their types are
        // given by name. These names must equal the column aliases made above.
        for (const char* day : days)
            types.push_back(FloatColumn(QLatin1String(day)));
        // Starting from the settings table is what limits the list to usage-checked services. The
        // averages cover the service's whole stored history, as no date limit is applied.
        c.Select(QStringLiteral("select s.serviceID as InServiceID, s.Description as InService, i.ServiceIncompleteDropPercent, "
                                "i.ContractAlertableDropPercent, i.ProviderName, i.ProviderEmail, i.CCEmail, i.BCCEmail, "
                                "i.AcceptableTimeLagDays, i.EnableSupplierAlerts, %1 "
                                "from dbo.InServiceCdrImportSetting i join dbo.Service s on s.serviceID = i.InServiceID "
                                "order by s.Description, s.serviceID")
                     .arg(averages.join(QStringLiteral(", "))),
                 {}, types);
    });

    RegisterProcedure(
        QStringLiteral("dbo.spViewUsageCheckedServicesUsage"),
        {Int("@InServiceID"), Bit("@Complete").Opt(), DateTime("@fromDT").Opt()},
        [](ProcContext& c) {
            // A neutral start, so that each optional condition can be added with a leading " and".
            QString where = QStringLiteral("1 = 1");
            // The order fixes the numbered placeholders: ?1 is the service and ?2 today's date.
            // The time is cut off so that a day does not become overdue partway through.
            QVariantList values{c.Arg(QStringLiteral("@InServiceID")), QVariant::fromValue(rtl::DateOf(ServerNow()))};
            // The optional filters narrow the days listed, not the means. d and m are built from
            // the service's full history before these conditions apply, so a day shows the same
            // percentage whatever the start date is.
            if (!c.IsNull(QStringLiteral("@fromDT"))) {
                where += QStringLiteral(" and julianday(d.CallDate) >= julianday(?3)");
                // Dropping the time keeps the start day itself in the list: 14:30 on the 5th
                // counts as the start of the 5th. It is the one optional value, so it is ?3
                // whenever it is present.
                values << QVariant::fromValue(rtl::DateOf(c.ArgDate(QStringLiteral("@fromDT"))));
            }
            // A day without a row in InServiceCdrDay counts as not complete, through the coalesce.
            // Leaving @Complete out lists both kinds.
            if (!c.IsNull(QStringLiteral("@Complete"))) {
                where += QStringLiteral(" and coalesce(k.Complete, 0) = %1").arg(c.ArgBool(QStringLiteral("@Complete")) ? 1 : 0);
            }
            // The three texts go in with one arg call, so placeholders are not searched for inside
            // the inserted parts. A day of 120 minutes against a mean of 150 shows 80 percent; a
            // mean of 0 shows 0 instead of dividing by it. With a lag of 3 days, the 1st is not
            // overdue on the 4th but is on the 5th. RatedPercent is cut down, not rounded, so 199
            // of 200 calls gives 99. julianday compares dates as numbers, so a date matches the
            // same date written with a midnight time.
            c.Select(QStringLiteral(
                         "with %1, %2 select d.CallDate, d.FromReceivedDate, d.ToReceivedDate, d.UsageMinutes, "
                         "case when m.AvgUsage > 0 then d.UsageMinutes * 100.0 / m.AvgUsage else 0 end as UsagePercentage, "
                         "cast(d.NoCalls as integer) as NoCalls, "
                         "case when m.AvgCalls > 0 then d.NoCalls * 100.0 / m.AvgCalls else 0 end as NoCallsPercent, "
                         "coalesce(k.Complete, 0) as Complete, k.CompleteDT, "
                         "case when coalesce(k.Complete, 0) = 0 and julianday(d.CallDate) + coalesce(i.AcceptableTimeLagDays, 0) "
                         "< julianday(?2) then 1 else 0 end as Overdue, "
                         "case when d.NoCalls > 0 then cast(d.RatedCalls * 100 / d.NoCalls as integer) else 0 end as RatedPercent, "
                         "coalesce((select hd.Description from dbo.Holiday h join dbo.HolidayDescription hd "
                         "on hd.HolidayDescriptionId = h.HolidayDescriptionId where date(h.DT) = date(d.CallDate) limit 1), '') "
                         "as Holiday, case when d.PendingCalls > 0 then 1 else 0 end as HasPending, d.InboundCost "
                         "from d join m on m.Dow = d.Dow left join dbo.InServiceCdrDay k on k.InServiceID = ?1 "
                         "and julianday(k.CallDate) = julianday(d.CallDate) left join dbo.InServiceCdrImportSetting i on i.InServiceID = ?1 "
                         "where %3 order by d.CallDate")
                         .arg(CallDays, WeekdayMeans, where),
                     values,
                     {DateColumn("CallDate"), DateColumn("FromReceivedDate"), DateColumn("ToReceivedDate"), FloatColumn("UsageMinutes"),
                      FloatColumn("UsagePercentage"), IntColumn("NoCalls"), FloatColumn("NoCallsPercent"), BitColumn("Complete"),
                      DateColumn("CompleteDT"), BitColumn("Overdue"), IntColumn("RatedPercent"), TextColumn("Holiday"),
                      BitColumn("HasPending"), {QStringLiteral("InboundCost"), db::FieldType::Currency}});
        });

    RegisterProcedure(
        QStringLiteral("dbo.spViewUsageCheckedServicesUsageByReceivedDate"), {Int("@InServiceID"), DateTime("@CallDate")},
        [](ProcContext& c) {
            // t has no group by, so it is always a single row and joining it to x adds no rows.
            // Receiving days of 80 and 20 minutes show 80 and 20 percent of the call day. For a
            // day without stats t holds zeros, x matches nothing and the result is empty.
            // Multiplying by 100.0 forces a fractional division, so 199 rated calls of 200 show
            // 99.5 here.
            c.Select(QStringLiteral(
                         "with t as (select total(UsageMinutes) as UsageMinutes, total(NoCalls) as NoCalls from dbo.CdrImportStat "
                         "where InServiceID = ?1 and julianday(CallDate) = julianday(?2)) "
                         "select x.ReceivedDate, case when x.PendingCalls > 0 then 1 else 0 end as HasPending, x.UsageMinutes, "
                         "case when t.UsageMinutes > 0 then x.UsageMinutes * 100.0 / t.UsageMinutes else 0 end as UsagePercentage, "
                         "x.NoCalls, case when t.NoCalls > 0 then x.NoCalls * 100.0 / t.NoCalls else 0 end as NoCallsPercent, "
                         "case when x.NoCalls > 0 then x.RatedCalls * 100.0 / x.NoCalls else 0 end as RatedPercent "
                         "from dbo.CdrImportStat x, t where x.InServiceID = ?1 and julianday(x.CallDate) = julianday(?2) "
                         "order by x.ReceivedDate"),
                     {c.Arg(QStringLiteral("@InServiceID")), QVariant::fromValue(rtl::DateOf(c.ArgDate(QStringLiteral("@CallDate"))))},
                     {DateColumn("ReceivedDate"), BitColumn("HasPending"), FloatColumn("UsagePercentage"), FloatColumn("NoCallsPercent"),
                      FloatColumn("RatedPercent")});
        });

    RegisterProcedure(QStringLiteral("dbo.spSaveInServiceCDRImportSetting"),
                      {Int("@InServiceID"), Int("@ServiceIncompleteDropPercent"), Int("@ContractAlertableDropPercent"),
                       Int("@ProviderContactID").Opt(), Int("@AcceptableTimeLagDays"), Bit("@EnableSupplierAlerts"),
                       Text("@ProviderName", 50).Opt(QString()), Text("@ProviderEmail", 1000).Opt(QString()),
                       Text("@CCEmail", 1000).Opt(QString()), Text("@BCCEmail", 1000).Opt(QString())},
                      [](ProcContext& c) {
                          constexpr int EditServiceSettingsPermission = 182;
                          // Permission is checked first, then the service, then the percentages,
                          // so a session without the right is told nothing about the service.
                          RequireSessionViewPermission(c, EditServiceSettingsPermission,
                                                       QStringLiteral("You do not have permission to edit a service's CDR import settings."));
                          RequireInService(c);
                          for (const char* name : {"@ServiceIncompleteDropPercent", "@ContractAlertableDropPercent"}) {
                              const int percent = c.ArgInt(QLatin1String(name));
                              // Keeps both values within the range of a tinyint: 0 and 255 pass,
                              // -1 and 256 raise the error. The range is wider than a percentage,
                              // so 150 is accepted.
                              if (percent < 0 || percent > 255)
                                  c.RaiseError(QStringLiteral("Arithmetic overflow error for data type tinyint, value = %1.").arg(percent),
                                               220);
                          }
                          // There is one row per service: the first save adds it, which also
                          // brings the service into the usage-checked list, and later saves
                          // overwrite it. "excluded" is the row that the insert tried to add. The
                          // conflict clause needs a unique key on InServiceID. No value list is
                          // passed, and the placeholders bear the parameters' names, so the two
                          // must be renamed together.
                          c.Exec(QStringLiteral(
                              "insert into dbo.InServiceCdrImportSetting (InServiceID, ServiceIncompleteDropPercent, "
                              "ContractAlertableDropPercent, AcceptableTimeLagDays, EnableSupplierAlerts, ProviderName, ProviderEmail, "
                              "CCEmail, BCCEmail) values (:InServiceID, :ServiceIncompleteDropPercent, :ContractAlertableDropPercent, "
                              ":AcceptableTimeLagDays, :EnableSupplierAlerts, :ProviderName, :ProviderEmail, :CCEmail, :BCCEmail) "
                              "on conflict (InServiceID) do update set ServiceIncompleteDropPercent = excluded.ServiceIncompleteDropPercent, "
                              "ContractAlertableDropPercent = excluded.ContractAlertableDropPercent, "
                              "AcceptableTimeLagDays = excluded.AcceptableTimeLagDays, EnableSupplierAlerts = excluded.EnableSupplierAlerts, "
                              "ProviderName = excluded.ProviderName, ProviderEmail = excluded.ProviderEmail, CCEmail = excluded.CCEmail, "
                              "BCCEmail = excluded.BCCEmail"));
                      });

    RegisterProcedure(QStringLiteral("dbo.spSaveInServicesCDRStat"),
                      {Int("@InServiceID"), DateTime("@CallDate"), Bit("@Complete"), Text("@reason", 100).Opt(QString()),
                       DateTime("@CompleteDT").Opt()},
                      [](ProcContext& c) {
                          constexpr int EditDayPermission = 181;
                          // Editing a day's state has its own permission, separate from the one
                          // for the service's settings.
                          RequireSessionViewPermission(c, EditDayPermission,
                                                       QStringLiteral("You do not have permission to edit CDR import statistics."));
                          RequireInService(c);
                          // Keeps one row per service and call day, which needs a unique key on
                          // the two columns. The call date is saved without its time, so two saves
                          // for one day meet in the same row. A later save replaces Complete,
                          // CompleteDT and Reason together, so a caller that wants to keep the
                          // earlier reason has to pass it again. The usage list reads Complete
                          // from here, and a day saved as complete stops being overdue.
                          c.Exec(QStringLiteral("insert into dbo.InServiceCdrDay (InServiceID, CallDate, Complete, CompleteDT, Reason) "
                                                "values (?1, ?2, ?3, ?4, ?5) on conflict (InServiceID, CallDate) do update set "
                                                "Complete = excluded.Complete, CompleteDT = excluded.CompleteDT, Reason = excluded.Reason"),
                                 {c.Arg(QStringLiteral("@InServiceID")),
                                  QVariant::fromValue(rtl::DateOf(c.ArgDate(QStringLiteral("@CallDate")))),
                                  c.ArgBool(QStringLiteral("@Complete")) ? 1 : 0, c.Arg(QStringLiteral("@CompleteDT")),
                                  c.Arg(QStringLiteral("@reason"))});
                      });
}
