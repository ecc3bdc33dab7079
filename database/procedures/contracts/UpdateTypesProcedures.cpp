// The sub-type row is read under the client's column names; the columns come
// straight from dbo.ContractUpdateSubType so that the generic save writes them
// back.
#include "UpdateTypesDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterContractUpdateTypesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetContractUpdateSubType"), {Int("@UpdateSubTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select contractUpdateSubTypeID as UpdateSubTypeID, contractUpdateTypeID as UpdateTypeID, "
                                "description, obsolete as deprecated from dbo.ContractUpdateSubType "
                                "where contractUpdateSubTypeID = ?"),
                 {c.Arg(QStringLiteral("@UpdateSubTypeID"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetUpdateTypes"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select contractUpdateTypeID as UpdateTypeID, description from dbo.ContractUpdateType "
                                "order by description"),
                 {});
    });

    // The client sends its kind of change plus one, which is the update type's
    // ID; no kind lists every type. Obsolete sub-types and those excluded for
    // the service are never offered.
    RegisterProcedure(QStringLiteral("dbo.spGetUpdateSubTypes"), {Int("@FilterType").Opt(), Int("@OutServiceID").Opt()},
                      [](ProcContext& c) {
                          QString sql = QStringLiteral("select s.contractUpdateSubTypeID as UpdateSubTypeID, s.description "
                                                       "from dbo.ContractUpdateSubType s where coalesce(s.obsolete, 0) = 0");
                          QVariantList values;
                          if (!c.IsNull(QStringLiteral("@FilterType"))) {
                              sql += QStringLiteral(" and s.contractUpdateTypeID = ?");
                              values << c.ArgInt(QStringLiteral("@FilterType"));
                          }
                          if (!c.IsNull(QStringLiteral("@OutServiceID"))) {
                              sql += QStringLiteral(" and not exists (select 1 from dbo.ContractUpdateSubTypeExcludedService x "
                                                    "where x.ContractUpdateSubTypeID = s.contractUpdateSubTypeID "
                                                    "and x.OutServiceID = ?)");
                              values << c.ArgInt(QStringLiteral("@OutServiceID"));
                          }
                          c.Select(sql + QStringLiteral(" order by s.description"), values);
                      });

    // Every outbound service (a service without a group counts as outbound),
    // ticked when the sub-type is excluded for it.
    RegisterProcedure(QStringLiteral("dbo.spViewContractUpdateTypeExcludedServices"), {Int("@ContractUpdateType")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select s.serviceID as ServiceID, s.Description, "
                                                  "case when x.OutServiceID is null then 0 else 1 end as Selected "
                                                  "from dbo.Service s left join dbo.GroupService g on g.GroupID = s.GroupID "
                                                  "left join dbo.ContractUpdateSubTypeExcludedService x "
                                                  "on x.OutServiceID = s.serviceID and x.ContractUpdateSubTypeID = ? "
                                                  "where coalesce(g.inbound, 0) = 0 order by s.Description"),
                                   {c.Arg(QStringLiteral("@ContractUpdateType"))}, {BitColumn("Selected")});
                      });
}
