/*
 * Copies, compares and calculates renewal values through the interface's accessors instead of the
 * fields, so the same code serves descendants that keep their values elsewhere. The date objects
 * must exist before any date is set, because the date setters assign into them.
 */
#include "un_ContractRenewalItem.h"
#include "platform/rtl/DateTime.h"

void CopyContractRenewalItem(const IContractRenewalItem& Source, IContractRenewalItem& Destination)
{
    Destination.SetRenewalId(Source.GetRenewalId());
    Destination.SetCompletedMonths(Source.GetCompletedMonths());
    Destination.SetContractTermDescription(Source.GetContractTermDescription());
    Destination.SetContractTermMonths(Source.GetContractTermMonths());
    Destination.SetContractTermId(Source.GetContractTermId());
    Destination.SetExpiryDate(Source.GetExpiryDate());
    Destination.SetRenewalDate(Source.GetRenewalDate());
    Destination.SetSalesDate(Source.GetSalesDate());
    Destination.SetSignedDate(Source.GetSignedDate());
    Destination.SetDealSheetDescription(Source.GetDealSheetDescription());
    Destination.SetDealSheetId(Source.GetDealSheetId());
    // The flag follows the values, so the destination ends with Source's flag even if one of its
    // earlier setters changed it.
    Destination.SetModified(Source.GetModified());
    Destination.SetMustDelete(Source.GetMustDelete());
    Destination.SetMayDelete(Source.GetMayDelete());
}

// A virtual call from this constructor would not reach a descendant's CreateDates, so the plain
// version is called by name.
TBaseContractRenewalItem<void>::TBaseContractRenewalItem() { CreatePlainDates(); }

void TBaseContractRenewalItem<void>::CreatePlainDates()
{
    FExpiryDate = CreateNullDateTime();
    FRenewalDate = CreateNullDateTime();
    FSalesDate = CreateNullDateTime();
    FSignedDate = CreateNullDateTime();
}

void TBaseContractRenewalItem<void>::CreateDates() { CreatePlainDates(); }

void TBaseContractRenewalItem<void>::Assign(const IContractRenewalItem& Source) { CopyContractRenewalItem(Source, *this); }

void TBaseContractRenewalItem<void>::CalculateExpiryDate()
{
    const int months = GetContractTermMonths();
    const INullDateTimePtr renewal = GetRenewalDate();
    const INullDateTimePtr expiry = CreateNullDateTime();
    // DateOf drops the time of day first: 31 January 2024 14:30 with 1 month gives 29 February
    // 2024 at midnight.
    if (months > 0 && !renewal->GetIsNull())
        expiry->SetDateTime(false, rtl::IncMonth(rtl::DateOf(renewal->GetDateTime()), months));
    // Also reached when nothing was calculated, so a missing term or renewal date replaces an
    // earlier expiry with null.
    SetExpiryDate(expiry);
}

bool TBaseContractRenewalItem<void>::IsEqual(const IContractRenewalItem& Other) const
{
    return GetRenewalId() == Other.GetRenewalId() && GetContractTermId() == Other.GetContractTermId()
        && GetContractTermMonths() == Other.GetContractTermMonths()
        && NullDateTimesEqual(GetExpiryDate(), Other.GetExpiryDate())
        && NullDateTimesEqual(GetRenewalDate(), Other.GetRenewalDate())
        && NullDateTimesEqual(GetSalesDate(), Other.GetSalesDate())
        && NullDateTimesEqual(GetSignedDate(), Other.GetSignedDate()) && GetDealSheetId() == Other.GetDealSheetId();
}
