// Every sub-type in use with its update type, ticked when excluded for the
// outbound service; and the tick of one pair.
#include "ServiceUpdateTypesDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// Registers the reading and the writing side of the exclusions. Both work on
// dbo.ContractUpdateSubTypeExcludedService, where a row means excluded and no row means allowed.
void RegisterServiceUpdateTypesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewOutServiceContractApplicableUpdateTypes"), {Int("@OutServiceID")}, [](ProcContext& c) {
        // The service is compared in the join and not in the where clause, so a sub-type without
        // an exclusion stays in the list with Selected 0. A null obsolete counts as in use. A
        // sub-type whose update type has no row is not listed.
        c.Select(QStringLiteral("select t.contractUpdateTypeID as UpdateTypeID, t.description as UpdateType, "
                                "s.contractUpdateSubTypeID as UpdateSubTypeID, s.description as UpdateSubType, "
                                "case when x.ContractUpdateSubTypeID is null then 0 else 1 end as Selected "
                                "from dbo.ContractUpdateSubType s join dbo.ContractUpdateType t "
                                "on t.contractUpdateTypeID = s.contractUpdateTypeID "
                                "left join dbo.ContractUpdateSubTypeExcludedService x "
                                "on x.ContractUpdateSubTypeID = s.contractUpdateSubTypeID and x.OutServiceID = ? "
                                "where coalesce(s.obsolete, 0) = 0 order by s.description"),
                 {c.Arg(QStringLiteral("@OutServiceID"))}, {BitColumn("Selected")});
    });

    RegisterProcedure(QStringLiteral("dbo.spUpdateContractUpdateTypeExcludedService"),
                      {Int("@ContractUpdateSubTypeID"), Int("@OutServiceID"), Bit("@Excluded")}, [](ProcContext& c) {
                          // Both frames that tick the exclusions carry this right.
                          constexpr int EditServicesContractUpdateTypesPermission = 365;
                          // Asked before either statement, so adding and removing an exclusion
                          // need the same right.
                          RequireSessionViewPermission(c, EditServicesContractUpdateTypesPermission,
                                                       QStringLiteral("You do not have permission to change the services excluded from contract update types."));
                          // The order fits the question marks of both statements below: sub-type
                          // first, then service.
                          const QVariantList key = {c.Arg(QStringLiteral("@ContractUpdateSubTypeID")),
                                                    c.Arg(QStringLiteral("@OutServiceID"))};
                          // The insert skips a pair that the table's unique key already holds, and
                          // the delete finds nothing for a pair that is not there, so repeating a
                          // tick raises no error.
                          if (c.ArgBool(QStringLiteral("@Excluded")))
                              c.Exec(QStringLiteral("insert or ignore into dbo.ContractUpdateSubTypeExcludedService "
                                                    "(ContractUpdateSubTypeID, OutServiceID) values (?, ?)"),
                                     key);
                          else
                              c.Exec(QStringLiteral("delete from dbo.ContractUpdateSubTypeExcludedService "
                                                    "where ContractUpdateSubTypeID = ? and OutServiceID = ?"),
                                     key);
                      });
}
