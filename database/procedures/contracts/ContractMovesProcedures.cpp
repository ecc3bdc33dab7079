// The other accounts sharing a customer's company registration number (none
// when it has none); the outbound services a contract's own service may be
// changed to; and that change, refused for a pair not allowed.
#include "ContractMovesDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// The billing presentation's Change Contract Service.
constexpr int ChangeContractServicePermission = 422;

void RegisterContractMovesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewCustWhereContractsMayBeTransferedTo"), {Int("@custID")}, [](ProcContext& c) {
        // A null registration number joins to nothing, but blank ones would equal each other, so
        // the trim test keeps accounts without a number from being offered to one another.
        c.Select(QStringLiteral("select o.AcctNo, o.AcctName, o.TradingAs, o.CustID as CustId from dbo.Customer f "
                                "join dbo.Customer o on o.RegNo = f.RegNo and o.CustID <> f.CustID "
                                "where f.CustID = ? and trim(coalesce(f.RegNo, '')) <> '' order by o.AcctNo"),
                 {c.Arg(QStringLiteral("@custID"))}, {IntColumn("CustId")});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewServicesContractMayChangeTo"), {Int("@contractID")}, [](ProcContext& c) {
        // The allowed pairs have a direction: a pair from service 1 to service 2 does not offer
        // the way back.
        c.Select(QStringLiteral("select s.Description as OutService, s.serviceID as OutServiceID from dbo.Contract k "
                                "join dbo.ContractServiceValidChange v on v.ServiceIdFrom = k.OutServiceID "
                                "join dbo.Service s on s.serviceID = v.ServiceIdTo "
                                "where k.ContractID = ? order by s.Description"),
                 {c.Arg(QStringLiteral("@contractID"))}, {IntColumn("OutServiceID")});
    });

    RegisterProcedure(QStringLiteral("dbo.spChangeContractService"), {Int("@contractID"), Int("@NewOutServiceID")}, [](ProcContext& c) {
        // Comes first, so nothing is looked up or changed ahead of the permission check.
        RequireSessionViewPermission(c, ChangeContractServicePermission,
                                     QStringLiteral("You do not have permission to change a contract's service."));
        const QVariant contract = c.Arg(QStringLiteral("@contractID"));
        const QVariant target = c.Arg(QStringLiteral("@NewOutServiceID"));
        // Uses the same pairs as spViewServicesContractMayChangeTo, so a choice from that list
        // passes while the contract's service and the pairs stay as they were. An unknown contract
        // also counts 0 and is refused. The update relies on RaiseError leaving the handler.
        if (!c.Scalar(QStringLiteral("select count(*) from dbo.Contract k join dbo.ContractServiceValidChange v "
                                     "on v.ServiceIdFrom = k.OutServiceID and v.ServiceIdTo = ? where k.ContractID = ?"),
                      {target, contract})
                 .toInt())
            c.RaiseError(QStringLiteral("The contract may not be changed to this service."));
        // Runs after the check, which needs the old service still on the contract.
        c.Exec(QStringLiteral("update dbo.Contract set OutServiceID = ?, lastModifiedDate = ? where ContractID = ?"),
               {target, QVariant::fromValue(ServerNow()), contract});
    });
}
