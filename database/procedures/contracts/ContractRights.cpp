#include "ContractRights.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;

void RequireContractSaveRight(ProcContext& c)
{
    RequireAnySessionViewPermission(c, {ContractSavePermission, CloneContractPermission},
                                    QStringLiteral("You do not have permission to save contracts."));
}

void RequireLineSaveRight(ProcContext& c)
{
    RequireSessionViewPermission(c, LineSavePermission, QStringLiteral("You do not have permission to save lines."));
}

QVariant SessionUserOrNull(ProcContext& c)
{
    const int acting = c.GetSession().ContextContactId();
    return acting > 0 ? QVariant(acting) : QVariant();
}
