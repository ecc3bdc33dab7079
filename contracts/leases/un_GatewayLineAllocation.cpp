/*
 * Copies the gateway account details on top of the line part; a source of another class gives only
 * the line part.
 */
#include "un_GatewayLineAllocation.h"

void TOrvoGatewayLineAllocation::Assign(const TOrvoItem& Source)
{
    TOrvoLineAllocation::Assign(Source);
    auto* gw = dynamic_cast<const TOrvoGatewayLineAllocation*>(&Source);
    if (!gw)
        return;
    FPassword = gw->FPassword;
    FPrepaid = gw->FPrepaid;
    FCreditAmount = gw->FCreditAmount;
    FCellNo = gw->FCellNo;
    FName = gw->FName;
    FEmailAddr = gw->FEmailAddr;
}
