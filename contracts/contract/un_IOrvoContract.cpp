/*
 * Carries a contract's values from one implementation to another through the interface alone, one
 * setter after another, so a setter with side effects acts on what earlier lines have already
 * copied.
 */
#include "un_IOrvoContract.h"

void CopyOrvoContract(const IOrvoContract& Source, IOrvoContract& Destination)
{
    Destination.SetActiveDate(Source.GetActiveDate());
    Destination.SetAdditionalDisconReasons(Source.GetAdditionalDisconReasons());
    Destination.SetCharges(Source.GetCharges());
    Destination.SetCustomerID(Source.GetCustomerID());
    Destination.SetComparativeTariffTypeID(Source.GetComparativeTariffTypeID());
    // In TOrvoContract a service of -1 means there is no lease list, and the next line would then
    // copy nothing.
    Destination.SetOutServiceID(Source.GetOutServiceID());
    Destination.SetContractLeases(Source.GetContractLeases());
    Destination.SetContractActiveLeaseCounts(Source.GetContractActiveLeaseCounts());
    Destination.SetContractTariffTypes(Source.GetContractTariffTypes());
    Destination.SetEntityID(Source.GetEntityID());
    Destination.SetExpiryDate(Source.GetExpiryDate());
    Destination.SetSignedDate(Source.GetSignedDate());
    Destination.SetSalesDate(Source.GetSalesDate());
    Destination.SetVASContractTariffTypes(Source.GetVASContractTariffTypes());
    Destination.SetTrialEndDate(Source.GetTrialEndDate());
    Destination.SetContractRenewals(Source.GetContractRenewals());
    Destination.SetDisconType(Source.GetDisconType());
    Destination.SetNewLineType(Source.GetNewLineType());
    // TOrvoContract passes a non-null date on to its leases and tariff periods, so both must
    // already hold the source's items. Set earlier, it would close the old items instead.
    Destination.SetDisconDate(Source.GetDisconDate());
    Destination.SetDisconSalesDate(Source.GetDisconSalesDate());
    Destination.setCdrExtensionData(Source.getCdrExtensionData());
    Destination.SetOwnerContactID(Source.GetOwnerContactID());
    Destination.SetTermId(Source.GetTermId());
    Destination.SetBPSalesRep(Source.GetBPSalesRep());
    Destination.SetFutureCancellationDate(Source.GetFutureCancellationDate());
    Destination.SetRetentionContactId(Source.GetRetentionContactID());
    Destination.SetLateDisconType(Source.GetLateDisconType());
}
