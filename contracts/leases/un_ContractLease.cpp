/*
 * Copies contract leases, decides which of their dates may still be edited, and answers a list's
 * date questions by walking its items. A lease is open while its disconnection date is null;
 * closing, counting and the last-disconnection answer all rest on that test. The date answers are
 * recomputed on each call into holders the list keeps, so a returned pointer shows the latest call
 * and is not a snapshot.
 */
#include "un_ContractLease.h"

void TOrvoContractLease::Assign(const TOrvoItem& Source)
{
    TOrvoLease::Assign(Source);
    auto* lease = dynamic_cast<const TOrvoContractLease*>(&Source);
    if (!lease)
        return;
    FContractID = lease->FContractID;
    FOutServiceID = lease->FOutServiceID;
    // Goes through the getter, which creates this lease's holder if needed; copying the pointer
    // field instead would make both leases share one date.
    GetLastModifiedDate()->Assign(lease->GetLastModifiedDate());
    FLastModifiedByID = lease->FLastModifiedByID;
    GetLastModifiedBy()->SetFirstName(lease->GetLastModifiedBy()->GetFirstName());
    GetLastModifiedBy()->SetLastName(lease->GetLastModifiedBy()->GetLastName());
    FGroupingDesc = lease->FGroupingDesc;
    FMasterTariffDesc = lease->FMasterTariffDesc;
    FUsageDiscount = lease->FUsageDiscount;
    FPackageDiscount = lease->FPackageDiscount;
    FchannelManagementFeeDiscount = lease->FchannelManagementFeeDiscount;
    FInTariffTypeId = lease->FInTariffTypeId;
    FIsModified = lease->FIsModified;
    FIsSaved = lease->FIsSaved;
    FIsEditable = lease->FIsEditable;
}

INullDateTimePtr TOrvoContractLease::GetLastModifiedDate() const
{
    if (!FLastModifiedDate)
        FLastModifiedDate = CreateNullDateTime();
    return FLastModifiedDate;
}

IOrvoNamePtr TOrvoContractLease::GetLastModifiedBy() const
{
    if (!FLastModifiedBy)
        FLastModifiedBy = std::make_shared<TOrvoName>();
    return FLastModifiedBy;
}

// A lease not yet saved is editable without the unlock flag; once it is saved, only FIsEditable
// opens it.
bool TOrvoContractLease::IsActiveEditable() const
{
    return FIsEditable || !FIsSaved;
}

// Tests the recorded original state, not the present date: a saved lease recorded as ddsIsNull
// stays editable after a date has been entered.
bool TOrvoContractLease::IsDisconEditable() const
{
    return !(FIsSaved && GetOriginalDisconDateState() == TDisconDateState::ddsIsNotNull && !FIsEditable);
}

void TOrvoContractLeaseList::DisconnectAll(rtl::TDateTime Discon)
{
    for (TOrvoItem* item : *this) {
        auto* lease = static_cast<TOrvoContractLease*>(item);
        // Leases already closed keep their date and are not marked modified.
        if (lease->GetDisconDate()->GetIsNull()) {
            lease->GetDisconDate()->SetDateTime(false, Discon);
            lease->SetIsModified(true);
        }
    }
}

INullDateTimePtr& TOrvoContractLeaseList::Holder(INullDateTimePtr& Date)
{
    if (!Date)
        Date = CreateNullDateTime();
    // Clears the previous answer, so that the first item is taken without a comparison and an
    // empty list leaves null.
    Date->SetIsNull(true);
    return Date;
}

INullDateTimePtr TOrvoContractLeaseList::GetFirstActiveDate()
{
    INullDateTimePtr& result = Holder(FFirstActiveDate);
    for (TOrvoItem* item : *this) {
        const rtl::TDateTime active = static_cast<TOrvoContractLease*>(item)->GetActiveDate();
        // With activations 5, 3 and 8, the 5 is taken because the holder is null, 3 replaces it
        // and 8 does not.
        if (result->GetIsNull() || rtl::CompareDateTime(active, result->GetDateTime()) < 0)
            result->SetDateTime(false, active);
    }
    return result;
}

INullDateTimePtr TOrvoContractLeaseList::GetLastActiveDate()
{
    INullDateTimePtr& result = Holder(FLastActiveDate);
    for (TOrvoItem* item : *this) {
        const rtl::TDateTime active = static_cast<TOrvoContractLease*>(item)->GetActiveDate();
        if (result->GetIsNull() || rtl::CompareDateTime(active, result->GetDateTime()) > 0)
            result->SetDateTime(false, active);
    }
    return result;
}

INullDateTimePtr TOrvoContractLeaseList::GetLastDisconDate()
{
    INullDateTimePtr& result = Holder(FLastDisconDate);
    // Must come before the loop: past this point each lease has a disconnection date, so the loop
    // needs no null test.
    if (GetActiveLeaseCount() > 0)
        return result;
    for (TOrvoItem* item : *this) {
        const rtl::TDateTime discon = static_cast<TOrvoContractLease*>(item)->GetDisconDate()->GetDateTime();
        if (result->GetIsNull() || rtl::CompareDateTime(discon, result->GetDateTime()) > 0)
            result->SetDateTime(false, discon);
    }
    return result;
}

int TOrvoContractLeaseList::GetActiveLeaseCount() const
{
    int count = 0;
    for (TOrvoItem* item : *this)
        if (static_cast<TOrvoContractLease*>(item)->GetDisconDate()->GetIsNull())
            ++count;
    return count;
}

int TOrvoContractLeaseList::GetLastActiveInTariffTypeId() const
{
    for (TOrvoItem* item : *this) {
        auto* lease = static_cast<TOrvoContractLease*>(item);
        if (lease->GetDisconDate()->GetIsNull())
            return lease->GetInTariffTypeId();
    }
    return -1;
}
