// Procedures of the call types. The row is written back by the client's
// generic save, so the get procedure returns the table's own columns.
#include "CallTypesDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterCallTypesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetCallType"), {Int("@CallTypeID")}, [](ProcContext& c) {
        // The id is bound to the ? placeholder instead of being written into the SQL text. An id
        // that matches no row gives an empty result.
        c.Select(QStringLiteral("select CallTypeID, Description, GroupCallTypeId, RouteCdrTypeId from dbo.CallType where CallTypeID = ?"),
                 {c.Arg(QStringLiteral("@CallTypeID"))});
    });

    // Left joins keep a call type whose group or route CDR type is null or unmatched: the row
    // stays and that description is null, where inner joins would drop it. Columns pairs a result
    // name with its SQL expression; Group is a select alias, which a where clause can't use, so it
    // maps to g.description. The closing "where 1 = 1" lets a further condition be added as plain
    // " and ..." text.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCallTypes"),
                        .Select = QStringLiteral("select ct.CallTypeID, ct.Description, g.description as [Group], "
                                                 "r.description as RouteCdrType, ct.GroupCallTypeId, ct.RouteCdrTypeId "
                                                 "from dbo.CallType ct left join dbo.GroupCallType g on g.id = ct.GroupCallTypeId "
                                                 "left join dbo.RouteCdrType r on r.id = ct.RouteCdrTypeId where 1 = 1"),
                        .Columns = {{QStringLiteral("CallTypeID"), QStringLiteral("ct.CallTypeID")},
                                    {QStringLiteral("Description"), QStringLiteral("ct.Description")},
                                    {QStringLiteral("Group"), QStringLiteral("g.description")},
                                    {QStringLiteral("RouteCdrType"), QStringLiteral("r.description")}},
                        .OrderBy = QStringLiteral("order by ct.Description"),
                        .Types = {TextColumn("Group"), TextColumn("RouteCdrType")}});
}
