/*
 * Refuses a write unless the session's user holds the right: either of two permissions for a
 * contract, the single line permission for a line. Each guard belongs before the first statement
 * that writes.
 */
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

