/*
 * Copies a lease and keeps its disconnection date in a holder of its own, made on first use.
 */
#include "un_Lease.h"
#include "core/functions/un_functions.h"

void TOrvoLease::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* lease = dynamic_cast<const TOrvoLease*>(&Source)) {
        FActiveDate = lease->FActiveDate;
        SetDisconDate(lease->GetDisconDate());
        FOriginalDisconDateState = lease->FOriginalDisconDateState;
    }
}

INullDateTimePtr TOrvoLease::GetDisconDate() const
{
    if (!FDisconDate) {
        FDisconDate = CreateNullDateTime();
        FDisconDate->SetDateTime(true, fn::ServerLastSecondToday());
    }
    return FDisconDate;
}

void TOrvoLease::SetDisconDate(const INullDateTimePtr& Value)
{
    const INullDateTimePtr own = GetDisconDate();
    // The date is copied even under a set null flag, so the value behind a null date survives; a
    // null pointer only sets the flag.
    if (Value)
        own->SetDateTime(Value->GetIsNull(), Value->GetDateTime());
    else
        own->SetIsNull(true);
}
