/*
 * Copies the billing status between any two implementations of its interface, and passes the
 * server query on to the contracts data module.
 */
#include "un_ContractDisconnectableStatus.h"
#include "dm_Contracts.h"

void CopyContractDisconnectableStatus(const IContractDisconnectableStatus& Source,
                                      IContractDisconnectableStatus& Destination)
{
    // Copying an object onto itself would change nothing, so it ends here.
    if (&Source == &Destination)
        return;
    Destination.SetbillingStatusId(Source.GetbillingStatusId());
    Destination.SetbillingStatus(Source.GetbillingStatus());
    Destination.SetMinDisconDate(Source.GetMinDisconDate());
    Destination.SetAccShortDesc(Source.GetAccShortDesc());
    Destination.SetAccountCode(Source.GetAccountCode());
    Destination.SetbillingStartedDT(Source.GetbillingStartedDT());
    Destination.SetbillingDoneDT(Source.GetbillingDoneDT());
    Destination.Setapplicable(Source.Getapplicable());
}

INullDateTimePtr TContractDisconnectableStatus::Holder(INullDateTimePtr& Date)
{
    // The date setters also come through here, so Assign has an object to write to even before the
    // first read.
    if (!Date)
        Date = CreateNullDateTime();
    return Date;
}

void TContractDisconnectableStatus::Load(IContractDisconnectableStatus& Status, int CompanyID, int CustID, int ContractID,
                                         const INullDateTimePtr& AsOnDT)
{
    // The temporary front lives until the call returns; the results stay in Status.
    TOrvoContracts().GetContractDisconnectableStatus(Status, CompanyID, CustID, ContractID, AsOnDT);
}
