// The row of one service group, written back by the client's generic save
// into dbo.GroupService.
#include "ServiceGroupsDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterServiceGroupsProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetServiceGroup"), {Int("@ServiceGroupID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select GroupID, description, inbound, defaultContractLeasCount, DefaultAllocateType, "
                                "case coalesce(DefaultAllocateType, 0) when 1 then 'Line' when 2 then 'Hardware' else 'None' end "
                                "as DefaultAllocateTypeDescr from dbo.GroupService where GroupID = ?"),
                 {c.Arg(QStringLiteral("@ServiceGroupID"))}, {TextColumn("DefaultAllocateTypeDescr")});
    });
}
