// Every outbound service (a service without a group counts as outbound) with
// its group, ticked when a contract of the from-service may be changed to it;
// and the tick of one pair. Allowing a pair twice, or disallowing one that is
// not allowed, changes nothing.
#include "ServiceChangesDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterServiceChangesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewOutServicesForContractServiceChange"), {Int("@FromOutServiceID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select s.Description as OutService, s.serviceID as ServiceId, g.description as [Group], "
                                "case when v.ServiceIdTo is null then 0 else 1 end as Checked "
                                "from dbo.Service s left join dbo.GroupService g on g.GroupID = s.GroupID "
                                "left join dbo.ContractServiceValidChange v on v.ServiceIdFrom = ? and v.ServiceIdTo = s.serviceID "
                                "where coalesce(g.inbound, 0) = 0 order by s.Description"),
                 {c.Arg(QStringLiteral("@FromOutServiceID"))}, {TextColumn("Group"), BitColumn("Checked")});
    });

    RegisterProcedure(QStringLiteral("dbo.spSaveContractServiceValidChangeFromTo"),
                      {Int("@ServiceIdFrom"), Int("@ServiceIdTo"), Bit("@Allowed"), Int("@ViewPermissionId").Opt()},
                      [](ProcContext& c) {
                          // The service form saves the allowed changes only for this right.
                          constexpr int AllowChangeContractServicePermission = 530;
                          RequireSessionViewPermission(c, AllowChangeContractServicePermission,
                                                       QStringLiteral("You do not have permission to change the services a contract may change to."));
                          const QVariantList pair = {c.Arg(QStringLiteral("@ServiceIdFrom")), c.Arg(QStringLiteral("@ServiceIdTo"))};
                          if (c.ArgBool(QStringLiteral("@Allowed")))
                              c.Exec(QStringLiteral("insert into dbo.ContractServiceValidChange (ServiceIdFrom, ServiceIdTo, "
                                                    "ViewPermissionId) values (?, ?, ?) on conflict (ServiceIdFrom, ServiceIdTo) "
                                                    "do update set ViewPermissionId = excluded.ViewPermissionId"),
                                     pair + QVariantList{c.Arg(QStringLiteral("@ViewPermissionId"))});
                          else
                              c.Exec(QStringLiteral("delete from dbo.ContractServiceValidChange where ServiceIdFrom = ? and ServiceIdTo = ?"),
                                     pair);
                      });
}
