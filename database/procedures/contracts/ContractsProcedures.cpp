// View procedures of the contracts subsystem that the lookup registry reads.
#include "ContractsDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// The inner join leaves out a type that has no sub-type. The select ends in "where 1 = 1" so that
// a further condition can be appended with a plain "and", whether or not another one came before
// it.
void RegisterContractsProcedures()
{
    // One row per sub-type with its type; @TypeID null lists every type.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewContractUpdateDetails"),
                        .Select = QStringLiteral("select t.contractUpdateTypeID, t.description as typeDescription, "
                                                 "s.contractUpdateSubTypeID as subTypeId, s.description as subTypeDescription, "
                                                 "s.obsolete from dbo.ContractUpdateType t "
                                                 "join dbo.ContractUpdateSubType s on s.contractUpdateTypeID = t.contractUpdateTypeID "
                                                 "where 1 = 1"),
                        .Columns = {{QStringLiteral("typeDescription"), QStringLiteral("t.description")},
                                    {QStringLiteral("subTypeDescription"), QStringLiteral("s.description")}},
                        .OrderBy = QStringLiteral("order by t.description, s.description"),
                        .Types = {TextColumn("typeDescription"), IntColumn("subTypeId"), TextColumn("subTypeDescription")},
                        .Extra = {Int("@TypeID").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            // With @TypeID 4 the text gains one placeholder and the list the value
                            // 4; with null neither grows and all types stay. Text and value must
                            // be added together, because placeholders take their values by
                            // position.
                            if (!c.IsNull(QStringLiteral("@TypeID"))) {
                                sql += QStringLiteral(" and t.contractUpdateTypeID = ?");
                                values << c.ArgInt(QStringLiteral("@TypeID"));
                            }
                        }});
}
