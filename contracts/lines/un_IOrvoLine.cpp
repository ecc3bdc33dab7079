/*
 * Copies a line's values field by field from one IOrvoLine to another through the interface's
 * getters and setters, so the two may be different implementations.
 */
#include "un_IOrvoLine.h"

// No ID is set here, so the destination's identity is left to the caller. A field added to
// IOrvoLine needs its own line here, or the destination silently keeps its old value.
void CopyOrvoLine(const IOrvoLine& Source, IOrvoLine& Destination)
{
    Destination.SetActiveDate(Source.GetActiveDate());
    Destination.SetTriggerNo(Source.GetTriggerNo());
    Destination.SetPorted(Source.GetPorted());
    Destination.SetDisconDate(Source.GetDisconDate());
    Destination.SetExpiryDate(Source.GetExpiryDate());
    Destination.SetLineNo(Source.GetLineNo());
    Destination.SetNote(Source.GetNote());
    Destination.SetPhoneSerialNo(Source.GetPhoneSerialNo());
    Destination.SetReceivedDate(Source.GetReceivedDate());
    Destination.SetServiceID(Source.GetServiceID());
    Destination.SetSimCardNo(Source.GetSimCardNo());
    Destination.SetlastModifiedDate(Source.GetlastModifiedDate());
    Destination.SetlastModifiedByContactID(Source.GetlastModifiedByContactID());
    // Periods and renewals are passed on as the getters return them; no entry is cloned here.
    Destination.SetLineTariffTypes(Source.GetLineTariffTypes());
    Destination.SetLineRenewals(Source.GetLineRenewals());
    Destination.SetStatus(Source.GetStatus());
    Destination.SetStatusID(Source.GetStatusID());
    Destination.SetNetworkCreditLimit(Source.GetNetworkCreditLimit());
    Destination.SetGrouping(Source.GetGrouping());
    Destination.SetCrdbPortId(Source.GetCrdbPortId());
    Destination.SetSoftLocked(Source.GetSoftLocked());
    Destination.SetMnp(Source.GetMnp());
    Destination.SetHuntGroupName(Source.GetHuntGroupName());
    Destination.SetCallForwardedTo(Source.GetCallForwardedTo());
    Destination.SetForwardedAfterSeconds(Source.GetForwardedAfterSeconds());
    Destination.SetOrvoHuntGroupCancel(Source.GetOrvoHuntGroupCancel());
    Destination.SetHuntGroupCancelApply(Source.GetHuntGroupCancelApply());
    // Taken over as stored, not worked out again from the trigger number.
    Destination.SetNormalisedTriggerNo(Source.GetNormalisedTriggerNo());
}
