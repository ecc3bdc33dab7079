#pragma once
// A stored renewal added at the bottom of a contract's renewal list (the list
// is newest first), for the renewal dialog and Renewals tab tests.
#include "contracts/renewals/un_ContractRenewals.h"
#include "period_helpers.h"

namespace renewaltest {

// Renewal, signed and sales dates all Start; expiry from the term's months.
inline IContractRenewalItemPtr AddStoredRenewal(TOrvoContractRenewalList& List, int ID, rtl::TDateTime Start, int TermID,
                                                int Months)
{
    TOrvoContractRenewalItem* item = List.AddRenewal();
    item->SetID(ID);
    item->SetSelected(true);
    IContractRenewalItemPtr r = item->GetIntf();
    r->SetRenewalId(ID);
    r->SetRenewalDate(periodtest::NullDate(Start));
    r->SetSignedDate(periodtest::NullDate(Start));
    r->SetSalesDate(periodtest::NullDate(Start));
    r->SetContractTermMonths(Months);
    r->SetContractTermId(TermID);
    r->CalculateExpiryDate();
    r->SetDealSheetId(-1);
    return r;
}

} // namespace renewaltest
