// A billing month's contract usage: the rated calls of one customer, or of
// every member of a customer group, in one billing run on one outbound
// service, summed per customer and contract. A call belongs to the contract
// of the line allocation that had begun when it was made; without one, to
// the line's own service. Generating again replaces the month's rows.
#include "ReportingDatabase.h"
#include "database/procedures/catalogue/ServiceLinksDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterContractUsageProcedures()
{
    RegisterProcedure(
        QStringLiteral("dbo.spUpdateContractUsageForCustOrGroupAccAndService"),
        {Int("@custID").Opt(), Int("@custGroupID").Opt(), Int("@accId").Opt(), Int("@OutServiceID").Opt()}, [](ProcContext& c) {
            // "&Generate!" of the savings, billing analysis and call profiling parameters, on the
            // "Other Customer Reports" console: the workbench's "Other Reports" opens it, and so does
            // the customer group list's "&Reports", from "Customer Groups" and the "Inventory"
            // report's group picker.
            constexpr int OtherReportsPermission = 433, CustomerGroupsPermission = 192, InventoryReportPermission = 193;
            RequireAnySessionViewPermission(c, {OtherReportsPermission, CustomerGroupsPermission, InventoryReportPermission},
                                            QStringLiteral("You do not have permission to generate contract usage."));
            if (!HasId(c, QStringLiteral("@accId")) || !HasId(c, QStringLiteral("@OutServiceID")))
                c.RaiseError(QStringLiteral("A billing month and a service must be given."));
            const QVariant cust = IdOrNull(c, QStringLiteral("@custID"));
            const QVariant group = IdOrNull(c, QStringLiteral("@custGroupID"));
            const QVariant acc = c.Arg(QStringLiteral("@accId"));
            const QVariant service = c.Arg(QStringLiteral("@OutServiceID"));
            const QString whose = QStringLiteral(
                "(%1 = ? or %1 in (select g.CustID from dbo.CustCustGroup g where ? is not null and g.CustGroupID = ?))");
            c.Exec(QStringLiteral("delete from dbo.ContractUsage where AccID = ? and OutServiceID = ? and ") + whose.arg(QStringLiteral("CustID")),
                   {acc, service, cust, group, group});
            c.Exec(QStringLiteral(
                       "insert into dbo.ContractUsage (AccID, CustID, OutServiceID, ContractID, TotalCalls, Duration, CustomerCost, "
                       "ComparisonCost, GeneratedDT) "
                       "select ?, k.CustID, ?, k.ContractID, count(*), coalesce(sum(k.Duration), 0), coalesce(sum(k.Cust), 0), "
                       "coalesce(sum(k.Cmp), 0), ? from (select c.CustID, c.Duration, coalesce(c.CustomerCost, 0) as Cust, "
                       "coalesce(c.ComparisonCost, 0) as Cmp, l.ServiceID as LineServiceID, "
                       "(select x.ContractID from dbo.ContractLease x join dbo.Contract y on y.ContractID = x.ContractID "
                       "where x.LineID = c.LineID and y.CustID = c.CustID and x.ActiveDate <= c.CallDateTime "
                       "order by x.ActiveDate desc, x.Id desc limit 1) as ContractID "
                       "from dbo.Calls c left join dbo.Line l on l.LineID = c.LineID where c.RateStatus = 1 and c.AccID = ? and ")
                       + whose.arg(QStringLiteral("c.CustID"))
                       + QStringLiteral(") k left join dbo.Contract ct on ct.ContractID = k.ContractID "
                                        "where (ct.OutServiceID = ? or (ct.OutServiceID is null and ")
                       + InServiceOfOutService(QStringLiteral("k.LineServiceID"))
                       + QStringLiteral(")) group by k.CustID, k.ContractID"),
                   {acc, service, QVariant::fromValue(ServerNow()), acc, cust, group, group, service, service});
            c.SetReturnValue(0);
        });
}
