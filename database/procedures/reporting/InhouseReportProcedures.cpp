// The in-house reports over the calls data: calls found by number and
// account, the reconciliation of one service's calls per line number, the
// call statistics per inbound service with their refresh, the inbound CDR
// reconciliation; and the partner's royalty and sales lists. A report period is
// a billing run (@AccID) or, with @AccID -1 or NULL, the days from @StartDate
// to @EndDate (the end names a whole day).
#include "ReportingDatabase.h"
#include "database/procedures/catalogue/ServiceLinksDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"
#include <algorithm>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

const QString AccIDArg = QStringLiteral("@AccID");

// " and <column> >= date(?)" and " and date(<column>) <= date(?)" for the
// bounds given (an empty name: none; the end names a whole day), their values
// appended.
QString DayBounds(ProcContext& c, const QString& Column, const QString& From, const QString& To, QVariantList& Values)
{
    QString where;
    if (!From.isEmpty() && !c.IsNull(From)) {
        where += QStringLiteral(" and %1 >= date(?)").arg(Column);
        Values << c.Arg(From);
    }
    if (!c.IsNull(To)) {
        where += QStringLiteral(" and date(%1) <= date(?)").arg(Column);
        Values << c.Arg(To);
    }
    return where;
}

// " and c.AccID = ?" or the day bounds, their values appended.
QString PeriodFilter(ProcContext& c, QVariantList& Values)
{
    if (HasId(c, AccIDArg)) {
        Values << c.Arg(AccIDArg);
        return QStringLiteral(" and c.AccID = ?");
    }
    return DayBounds(c, QStringLiteral("c.CallDateTime"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate"), Values);
}

// A typed number or pattern: empty matches everything.
QString Pattern(ProcContext& c, const QString& Name)
{
    const QString t = c.IsNull(Name) ? QString() : c.ArgStr(Name).trimmed();
    return t.isEmpty() ? QStringLiteral("%") : t;
}

void RegisterFindCalls()
{
    RegisterProcedure(
        QStringLiteral("dbo.spFindCalls"),
        {Text("@LineNo", 50).Opt(), Text("@AcctNo", 10).Opt(), Text("@CallTo", 50).Opt(), DateTime("@StartDate").Opt(),
         DateTime("@EndDate").Opt(), Int("@AccID").Opt()},
        [](ProcContext& c) {
            // The numbers are bound patterns; the client sends a prefix with its wildcard.
            QVariantList values{Pattern(c, QStringLiteral("@LineNo")), Pattern(c, QStringLiteral("@CallTo"))};
            QString where = QStringLiteral("c.RateStatus = 1 and coalesce(c.LineNo, '') like ? and coalesce(c.CallTo, '') like ?");
            const QString acctNo = c.IsNull(QStringLiteral("@AcctNo")) ? QString() : c.ArgStr(QStringLiteral("@AcctNo")).trimmed();
            if (!acctNo.isEmpty()) {
                where += QStringLiteral(" and cu.AcctNo = ?");
                values << acctNo;
            }
            where += PeriodFilter(c, values);
            c.Select(QStringLiteral("select coalesce(c.LineNo, '') as CallFrom, coalesce(c.CallTo, '') as CallTo, c.CallDateTime, "
                                    "coalesce(c.CustomerCost, 0) as CallCost_Cust, c.Duration as BilledCallDuration "
                                    "from dbo.Calls c left join dbo.Customer cu on cu.CustID = c.CustID where %1 "
                                    "order by c.LineNo, c.CallDateTime, c.CallsID")
                         .arg(where),
                     values,
                     {TextColumn("CallFrom"), TextColumn("CallTo"), DateColumn("CallDateTime"),
                      {QStringLiteral("CallCost_Cust"), db::FieldType::Currency}, IntColumn("BilledCallDuration")});
        });
}

// Per line number of the service's rated calls: the calls the customer pays
// nothing for (free minutes) apart from the rest (airtime), both at the cost
// the rating gave; the check is the supplier's own cost of the airtime calls
// as its file carried it, and the difference what the two disagree by.
void RegisterCallRecon()
{
    RegisterProcedure(
        QStringLiteral("dbo.spViewCallReconServiceProvider"),
        {Int("@ServiceID").Opt(), Int("@AccID").Opt(), DateTime("@StartDate").Opt(), DateTime("@EndDate").Opt()},
        [](ProcContext& c) {
            QVariantList values;
            QString where = QStringLiteral("c.RateStatus = 1");
            if (HasId(c, QStringLiteral("@ServiceID"))) {
                // An inbound service by the calls it brought, an outbound one by its lines.
                where += QStringLiteral(" and (c.InServiceID = ? or ") + InServiceOfOutService(QStringLiteral("l.ServiceID")) + QLatin1Char(')');
                values << c.Arg(QStringLiteral("@ServiceID")) << c.Arg(QStringLiteral("@ServiceID"));
            }
            where += PeriodFilter(c, values);
            c.Select(QStringLiteral(
                         "with k as (select coalesce(c.LineNo, '') as LineNo, c.Duration, coalesce(c.SupplierCost, 0) as Cost, "
                         "coalesce(r.SupplierCost, c.SupplierCost, 0) as Chk, coalesce(c.CustomerCost, 0) = 0 as Free "
                         "from dbo.Calls c left join dbo.Line l on l.LineID = c.LineID left join dbo.CdrRaw r on r.CdrID = c.CdrID "
                         "where %1), "
                         "s as (select LineNo, sum(case when Free then Duration else 0 end) as FreeMinTime, "
                         "sum(case when Free then Cost else 0 end) as FreeMinCost, "
                         "sum(case when Free then 0 else Duration end) as AirtimeTime, "
                         "sum(case when Free then 0 else Cost end) as AirtimeCost, "
                         "sum(case when Free then 0 else Chk end) as AirtimeCostChk from k group by LineNo) "
                         "select LineNo, FreeMinTime, FreeMinCost, AirtimeTime, AirtimeCost, AirtimeCostChk, "
                         "AirtimeCost - AirtimeCostChk as Diff, FreeMinCost + AirtimeCost as Total from s order by LineNo")
                         .arg(where),
                     values,
                     {TextColumn("LineNo"), IntColumn("FreeMinTime"), IntColumn("AirtimeTime"),
                      {QStringLiteral("FreeMinCost"), db::FieldType::Currency}, {QStringLiteral("AirtimeCost"), db::FieldType::Currency},
                      {QStringLiteral("AirtimeCostChk"), db::FieldType::Currency}, {QStringLiteral("Diff"), db::FieldType::Currency},
                      {QStringLiteral("Total"), db::FieldType::Currency}});
        });
}

// The statistics are a snapshot: viewing reads the last refresh, which the
// refresh replaces in one statement pair (the calls table is large).
void RegisterStatistics()
{
    RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("call statistics"), QStringLiteral(R"(
        CREATE TABLE CallStatistic (InServiceID INTEGER PRIMARY KEY, Description NVARCHAR(50), MinCDT DATETIME,
            MaxCDT DATETIME, LineCount INT NOT NULL DEFAULT 0, CustCount INT NOT NULL DEFAULT 0, RefreshedDT DATETIME);
    )"));
    RegisterProcedure(QStringLiteral("dbo.spViewStats"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select Description, MinCDT, MaxCDT, LineCount, CustCount from dbo.CallStatistic "
                                "order by Description, InServiceID"),
                 {}, {TextColumn("Description"), DateColumn("MinCDT"), DateColumn("MaxCDT"), IntColumn("LineCount"), IntColumn("CustCount")});
    });
    // @Date: the calls up to that day; NULL for every call.
    RegisterProcedure(QStringLiteral("dbo.spRefreshStats"), {DateTime("@Date").Opt()}, [](ProcContext& c) {
        // The statistics window's Refresh; the window opens from the report catalogue's "View Statistics".
        constexpr int ViewStatisticsPermission = 103;
        RequireSessionViewPermission(c, ViewStatisticsPermission, QStringLiteral("You do not have permission to refresh the statistics."));
        QVariantList values{QVariant::fromValue(ServerNow())};
        const QString upTo = DayBounds(c, QStringLiteral("c.CallDateTime"), QString(), QStringLiteral("@Date"), values);
        c.Exec(QStringLiteral("delete from dbo.CallStatistic"));
        c.Exec(QStringLiteral("insert into dbo.CallStatistic (InServiceID, Description, MinCDT, MaxCDT, LineCount, CustCount, RefreshedDT) "
                              "select c.InServiceID, coalesce(s.Description, ''), min(c.CallDateTime), max(c.CallDateTime), "
                              "count(distinct c.LineID), count(distinct c.CustID), ? from dbo.Calls c "
                              "left join dbo.Service s on s.serviceID = c.InServiceID where c.RateStatus = 1%1 group by c.InServiceID")
                   .arg(upTo),
               values);
        c.SetReturnValue(0);
    });
}

const ColumnTypes& CdrSummaryTypes()
{
    static const ColumnTypes types = [] {
        ColumnTypes t{TextColumn("acctNo"), TextColumn("acctName"), TextColumn("MSISDN"), TextColumn("MasterTariff"),
                      TextColumn("InboundTariff"), DateColumn("StartDate"), DateColumn("EndDate"), DateColumn("MinCallDateTime"),
                      DateColumn("MaxCallDateTime"), TextColumn("callTo")};
        for (const char* money : {"CallCost", "CallCost_CHK", "CallCost_Cust", "CallCost_Cmp", "Subs_cust", "Subs_supplier", "Profit",
                                  "SupplierCallDiscount", "supplierSubsDiscount"})
            t.push_back({QString::fromLatin1(money), db::FieldType::Currency});
        for (const char* number : {"CallDuration", "BilledCallDuration", "DataBytes", "BilledDataBytes", "SMSparts", "BilledSMSparts",
                                   "ProfitPercent"})
            t.push_back(FloatColumn(number));
        return t;
    }();
    return types;
}

// The inbound CDR reconciliation of one supplier service (all with @InServiceID
// NULL) in a billing run (@UseAccID) or between two days, at a detail level
// (@isSummary): 0 each call, 1 per account and MSISDN, 2 per master and
// supplier tariff, 3 per master tariff. The supplier's cost and actual usage
// are what its file carried; the check cost and billed usage what the rating
// made of them. Subscriptions and supplier discounts are not held with the
// calls: those columns stay empty.
void RegisterCdrSummary()
{
    RegisterProcedure(
        QStringLiteral("dbo.spViewCdrSummary"),
        {Int("@InServiceID").Opt(), Text("@lineNo", 50).Opt(), Int("@countryID").Opt(), Bit("@UseAccID").Opt(false),
         Int("@accID").Opt(), DateTime("@FromDate").Opt(), DateTime("@ToDate").Opt(), Int("@isSummary").Opt(1)},
        [](ProcContext& c) {
            const int level = std::clamp(c.IsNull(QStringLiteral("@isSummary")) ? 1 : c.ArgInt(QStringLiteral("@isSummary")), 0, 3);
            QVariantList values;
            QString where = QStringLiteral("c.RateStatus = 1");
            if (HasId(c, QStringLiteral("@InServiceID"))) {
                where += QStringLiteral(" and c.InServiceID = ?");
                values << c.Arg(QStringLiteral("@InServiceID"));
            }
            if (HasId(c, QStringLiteral("@countryID"))) {
                where += QStringLiteral(" and cu.CountryID = ?");
                values << c.Arg(QStringLiteral("@countryID"));
            }
            const QString lineNo = c.IsNull(QStringLiteral("@lineNo")) ? QString() : c.ArgStr(QStringLiteral("@lineNo")).trimmed();
            if (level == 0 && !lineNo.isEmpty()) {
                where += QStringLiteral(" and c.LineNo like ?");
                values << LikePattern(lineNo);
            }
            if (c.ArgBool(QStringLiteral("@UseAccID"))) {
                where += QStringLiteral(" and c.AccID = ?");
                values << c.Arg(QStringLiteral("@accID"));
            } else {
                where += DayBounds(c, QStringLiteral("c.CallDateTime"), QStringLiteral("@FromDate"), QStringLiteral("@ToDate"), values);
            }
            // What each level groups by; level 0 keeps every call.
            static const char* const keys[] = {"k.CallsID", "k.acctNo, k.acctName, k.MSISDN, k.MasterTariff, k.InboundTariff",
                                               "k.MasterTariff, k.InboundTariff", "k.MasterTariff"};
            const bool perLine = level <= 1;
            const QString lineCols = perLine ? QStringLiteral("k.acctNo as acctNo, k.acctName as acctName, k.MSISDN as MSISDN, ")
                                           : QStringLiteral("null as acctNo, null as acctName, null as MSISDN, ");
            const QString inbound = level <= 2 ? QStringLiteral("k.InboundTariff") : QStringLiteral("null");
            const QString dates = perLine ? QStringLiteral("min(k.StartDate) as StartDate, max(k.EndDate) as EndDate")
                                        : QStringLiteral("null as StartDate, null as EndDate");
            const QString callTo = level == 0 ? QStringLiteral("min(k.callTo)") : QStringLiteral("null");
            c.Select(
                QStringLiteral(
                    "with k as (select c.CallsID, cu.AcctNo as acctNo, cu.AcctName as acctName, c.LineNo as MSISDN, "
                    "coalesce(t.description, '') as MasterTariff, coalesce((select min(it.description) from dbo.InOutTariffTypeLink x "
                    "join dbo.TariffType it on it.tariffTypeID = x.InTariffTypeId where x.OutTariffTypeId = c.TariffTypeID), '') "
                    "as InboundTariff, l.ActiveDate as StartDate, l.DisconDate as EndDate, "
                    "coalesce(r.SupplierCost, c.SupplierCost, 0) as Supplier, coalesce(c.SupplierCost, 0) as Chk, "
                    "coalesce(c.CustomerCost, 0) as Cust, coalesce(c.ComparisonCost, 0) as Cmp, c.CallDateTime, c.CallTo as callTo, "
                    "coalesce(r.Duration, c.Duration) / 60.0 as ActualMin, c.Minutes as BilledMin, "
                    "coalesce(r.KiloBytes, c.KiloBytes) * 1024 as ActualBytes, c.KiloBytes * 1024 as BilledBytes, "
                    "coalesce(r.SmsParts, c.SmsParts) as ActualSms, c.SmsParts as BilledSms "
                    "from dbo.Calls c left join dbo.Customer cu on cu.CustID = c.CustID left join dbo.Line l on l.LineID = c.LineID "
                    "left join dbo.CdrRaw r on r.CdrID = c.CdrID left join dbo.TariffType t on t.tariffTypeID = c.TariffTypeID "
                    "where %1) "
                    "select %2k.MasterTariff, %3 as InboundTariff, %4, sum(k.Supplier) as CallCost, "
                    "sum(k.Chk) as CallCost_CHK, sum(k.Cust) as CallCost_Cust, sum(k.Cmp) as CallCost_Cmp, "
                    "min(k.CallDateTime) as MinCallDateTime, max(k.CallDateTime) as MaxCallDateTime, %5 as callTo, "
                    "sum(k.ActualMin) as CallDuration, sum(k.BilledMin) as BilledCallDuration, sum(k.ActualBytes) as DataBytes, "
                    "sum(k.BilledBytes) as BilledDataBytes, sum(k.ActualSms) as SMSparts, sum(k.BilledSms) as BilledSMSparts, "
                    "null as Subs_cust, null as Subs_supplier, sum(k.Cust) - sum(k.Supplier) as Profit, "
                    "case when sum(k.Cust) <> 0 then round((sum(k.Cust) - sum(k.Supplier)) * 100.0 / sum(k.Cust), 2) end "
                    "as ProfitPercent, null as SupplierCallDiscount, null as supplierSubsDiscount "
                    "from k group by %6 order by 1, 3, k.MasterTariff, 4, min(k.CallDateTime)")
                    .arg(where, lineCols, inbound, dates, callTo, QLatin1String(keys[level])),
                values, CdrSummaryTypes());
        });
}

// The leases on a partner's SIMs: a SIM is the partner's when a transfer from
// the SIM source account (@SIMsourceCustID; any account when NULL) moved it.
// The business partner of a customer is its current paying (master) account.
QString PartnerLeasesSql(ProcContext& c, QVariantList& Values)
{
    QString sim = QStringLiteral("select 1 from dbo.InventoryTranEntry e join dbo.InventoryTran t on t.InvTranID = e.InvTranID "
                                 "where e.InventoryID = i.InventoryID and t.SrcCustID is not null");
    if (HasId(c, QStringLiteral("@SIMsourceCustID"))) {
        sim += QStringLiteral(" and t.SrcCustID = ?");
        Values << c.Arg(QStringLiteral("@SIMsourceCustID"));
    }
    Values << c.Arg(QStringLiteral("@CompanyId"));
    return QStringLiteral(
               "select ct.ContractID, cl.Id as LeaseID, cl.ActiveDate, cl.DisconDate, cl.LineID, ct.CustID, ct.EntityID, "
               "ct.OwnerContactID, cu.AcctNo, cu.AcctName, bp.AcctNo as BPAcctNo, bp.AcctName as BusinessPartner "
               "from dbo.ContractLease cl join dbo.Contract ct on ct.ContractID = cl.ContractID "
               "join dbo.Customer cu on cu.CustID = ct.CustID "
               "join dbo.Inventory i on i.InventoryID = cl.InventoryID or (cl.InventoryID is null and i.LineID = cl.LineID) "
               "left join dbo.Customer bp on bp.CustID = (select r.MasterCustID from dbo.CustAccountRelationship r "
               "where r.SlaveCustID = ct.CustID order by r.Timestamped desc, r.ID desc limit 1) "
               "where exists (%1) and cu.CompanyID = ?")
        .arg(sim);
}

void RegisterPartnerReports()
{
    // Each contract with a lease on the partner's SIMs that ran in the billing
    // month (at its billing date; every such contract when the run has none),
    // with its line rental (the sum of its charges) and number of charges.
    RegisterProcedure(QStringLiteral("dbo.spViewCrestovaRoyaltyReport"),
                      {Int("@CompanyId").Opt(), Int("@AccID").Opt(), Int("@SIMsourceCustID").Opt()}, [](ProcContext& c) {
                          QVariantList values;
                          const QString leases = PartnerLeasesSql(c, values);
                          values << c.Arg(QStringLiteral("@AccID"));
                          c.Select(QStringLiteral(
                                       "with p as (%1), m as (select billingDate as At from dbo.AccountCode where accID = ?), "
                                       "k as (select distinct p.ContractID, p.CustID, p.EntityID, p.OwnerContactID, p.AcctNo, "
                                       "p.AcctName, p.BPAcctNo, p.BusinessPartner from p left join m on 1 = 1 "
                                       "where m.At is null or (p.ActiveDate <= m.At and (p.DisconDate is null or p.DisconDate >= m.At))) "
                                       "select k.BPAcctNo, k.BusinessPartner, k.AcctNo, k.AcctName, coalesce(e.Description, '') as Grouping, "
                                       "coalesce(%2, '') as Owner, k.ContractID as ContractId, "
                                       "coalesce((select sum(ch.Charge * ch.Qty) from dbo.ContractCharge ch where ch.ContractID = k.ContractID), 0) "
                                       "as LineRental, (select count(*) from dbo.ContractCharge ch where ch.ContractID = k.ContractID) as ChargeCount "
                                       "from k left join dbo.CustomerEntity e on e.ID = k.EntityID "
                                       "left join dbo.CustContact o on o.contactID = k.OwnerContactID "
                                       "order by k.BPAcctNo, k.AcctNo, k.ContractID")
                                       .arg(leases, ShellFullNameSql(QStringLiteral("o"))),
                                   values,
                                   {TextColumn("BPAcctNo"), TextColumn("BusinessPartner"), TextColumn("AcctNo"), TextColumn("AcctName"),
                                    TextColumn("Grouping"), TextColumn("Owner"), IntColumn("ContractId"),
                                    {QStringLiteral("LineRental"), db::FieldType::Currency}, IntColumn("ChargeCount")});
                      });
    // The leases on the partner's SIMs activated between the two days (either
    // bound may be NULL), without the disconnected ones when asked.
    RegisterProcedure(QStringLiteral("dbo.spViewCrestovaSalesReport"),
                      {Int("@CompanyId").Opt(), DateTime("@ActiveDateFrom").Opt(), DateTime("@ActiveDateTo").Opt(),
                       Int("@SIMsourceCustId").Opt(), Bit("@IgnoreDisconnected").Opt(false)},
                      [](ProcContext& c) {
                          QVariantList values;
                          const QString leases = PartnerLeasesSql(c, values);
                          QString where = QStringLiteral("1 = 1") +
                                          DayBounds(c, QStringLiteral("p.ActiveDate"), QStringLiteral("@ActiveDateFrom"),
                                                    QStringLiteral("@ActiveDateTo"), values);
                          if (c.ArgBool(QStringLiteral("@IgnoreDisconnected")))
                              where += QStringLiteral(" and p.DisconDate is null");
                          c.Select(QStringLiteral("with p as (%1) select distinct p.BPAcctNo, p.BusinessPartner, p.ActiveDate as ActivationDate, "
                                                  "p.AcctNo, p.AcctName, coalesce(e.Description, '') as Grouping, coalesce(%2, '') as Owner, "
                                                  "coalesce(l.LineNo, '') as LineNo, p.LeaseID from p "
                                                  "left join dbo.CustomerEntity e on e.ID = p.EntityID "
                                                  "left join dbo.CustContact o on o.contactID = p.OwnerContactID "
                                                  "left join dbo.Line l on l.LineID = p.LineID where %3 "
                                                  "order by p.ActiveDate, p.AcctNo, p.LeaseID")
                                       .arg(leases, ShellFullNameSql(QStringLiteral("o")), where),
                                   values,
                                   {TextColumn("BPAcctNo"), TextColumn("BusinessPartner"), DateColumn("ActivationDate"), TextColumn("AcctNo"),
                                    TextColumn("AcctName"), TextColumn("Grouping"), TextColumn("Owner"), TextColumn("LineNo")});
                      });
}

} // namespace

void RegisterInhouseReportProcedures()
{
    RegisterFindCalls();
    RegisterCallRecon();
    RegisterStatistics();
    RegisterCdrSummary();
    RegisterPartnerReports();
}
