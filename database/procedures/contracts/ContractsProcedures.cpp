// View procedures of the contracts subsystem that the lookup registry reads.
#include "ContractsDatabase.h"
#include "database/procedures/core/SearchViews.h"

using namespace dbengine;
using db::FieldType;

void RegisterContractsProcedures()
{
    // One row per sub-type with its type; @TypeID null lists every type.
    dbviews::RegisterSearchView({QStringLiteral("dbo.spViewContractUpdateDetails"),
                                 QStringLiteral("select t.contractUpdateTypeID, t.description as typeDescription, "
                                                "s.contractUpdateSubTypeID as subTypeId, s.description as subTypeDescription, "
                                                "s.obsolete from dbo.ContractUpdateType t "
                                                "join dbo.ContractUpdateSubType s on s.contractUpdateTypeID = t.contractUpdateTypeID "
                                                "where 1 = 1"),
                                 {{QStringLiteral("typeDescription"), QStringLiteral("t.description")},
                                  {QStringLiteral("subTypeDescription"), QStringLiteral("s.description")}},
                                 QStringLiteral("order by t.description, s.description"),
                                 {{QStringLiteral("typeDescription"), FieldType::WideString},
                                  {QStringLiteral("subTypeId"), FieldType::Integer},
                                  {QStringLiteral("subTypeDescription"), FieldType::WideString}},
                                 {InOpt(QStringLiteral("@TypeID"), FieldType::Integer)},
                                 [](ProcContext& c, QString& sql, QVariantList& values) {
                                     if (!c.IsNull(QStringLiteral("@TypeID"))) {
                                         sql += QStringLiteral(" and t.contractUpdateTypeID = ?");
                                         values << c.ArgInt(QStringLiteral("@TypeID"));
                                     }
                                 }});
}
