/*
 * Copies line allocations and lists of them, creates their date holders on first use, and works
 * out the order in which a list is saved. Copying a single allocation skips the thresholds;
 * copying a list adds them in a second pass, through the interface. The save order is found by
 * sorting text keys built from the two dates, and leaves the list itself as it is.
 */
#include "un_LineAllocation.h"
#include "dm_ContractLeases.h"
#include "platform/rtl/Format.h"
#include <algorithm>
#include <utility>

void TOrvoLineAllocation::Assign(const TOrvoItem& Source)
{
    TOrvoContractLease::Assign(Source);
    auto* la = dynamic_cast<const TOrvoLineAllocation*>(&Source);
    // A source that is only a contract lease ends here: its common part has been copied and the
    // line details of this object stay.
    if (!la)
        return;
    FLineID = la->FLineID;
    FLineNo = la->FLineNo;
    FLineFutureStatus = la->FLineFutureStatus;
    FTriggerNo = la->FTriggerNo;
    FNormalisedTriggerNo = la->FNormalisedTriggerNo;
    FTempTriggerNo = la->FTempTriggerNo;
    FHuntGroupName = la->FHuntGroupName;
    FIsMtnTempTriggerApplicableForInService = la->FIsMtnTempTriggerApplicableForInService;
    FPorted = la->FPorted;
    FSupplierTariffDesc = la->FSupplierTariffDesc;
    FInvTransactionNo = la->FInvTransactionNo;
    FIsAutoLineNo = la->FIsAutoLineNo;
    FSimInventoryID = la->FSimInventoryID;
    FSimSerialNo = la->FSimSerialNo;
    FOfficeStockCustID = la->FOfficeStockCustID;
    FOfficeStockAcct = la->FOfficeStockAcct;
    FSimReturnToStockEntityID = la->FSimReturnToStockEntityID;
    FSimReturnToStockEntityDescr = la->FSimReturnToStockEntityDescr;
    FSimLocationCustID = la->FSimLocationCustID;
    FRealocationContractID = la->FRealocationContractID;
    FRealocationDT = la->FRealocationDT;
    FExclusionDetailID = la->FExclusionDetailID;
    FExclusionStatus = la->FExclusionStatus;
    FExclusionDetail = la->FExclusionDetail;
    FRoamingPermitted = la->FRoamingPermitted;
    FOriginalExclusionDetailID = la->FOriginalExclusionDetailID;
    // Copies into this allocation's own holder, so a later change to the source's date does not
    // show here.
    SetFutureCancellationDate(la->GetFutureCancellationDate());
    FLineSoftLocked = la->FLineSoftLocked;
    FCallForwardedTo = la->FCallForwardedTo;
    FHasHuntGroupCancellation = la->FHasHuntGroupCancellation;
    FHuntGroupCancelStatus = la->FHuntGroupCancelStatus;
    FHuntGroupCancelRefNo = la->FHuntGroupCancelRefNo;
    FAllowHuntGroupCancel = la->FAllowHuntGroupCancel;
    FGnpMnp = la->FGnpMnp;
}

bool TOrvoLineAllocation::IsActive() const
{
    return GetDisconDate()->GetIsNull();
}

void TOrvoLineAllocation::Reload()
{
    // Passes this object itself to be filled, so pointers to the allocation held elsewhere stay
    // valid.
    TOrvoContractLeases().GetLineAllocationForBpNode(*this);
}

INullDateTimePtr TOrvoLineAllocation::GetAccumulatedValueDate() const
{
    if (!FAccumulatedValueDate)
        FAccumulatedValueDate = CreateNullDateTime();
    return FAccumulatedValueDate;
}

INullDateTimePtr TOrvoLineAllocation::GetLastCDRDate() const
{
    if (!FLastCDRDate)
        FLastCDRDate = CreateNullDateTime();
    return FLastCDRDate;
}

INullDateTimePtr TOrvoLineAllocation::GetFutureCancellationDate() const
{
    if (!FFutureCancellationDate)
        FFutureCancellationDate = CreateNullDateTime();
    return FFutureCancellationDate;
}

INullDateTimePtr TOrvoLineAllocation::GetThresholdLastUpdated1() const
{
    if (!FThresholdLastUpdated1)
        FThresholdLastUpdated1 = CreateNullDateTime();
    return FThresholdLastUpdated1;
}

INullDateTimePtr TOrvoLineAllocation::GetThresholdLastUpdated2() const
{
    if (!FThresholdLastUpdated2)
        FThresholdLastUpdated2 = CreateNullDateTime();
    return FThresholdLastUpdated2;
}

void TOrvoLineAllocationList::Assign(const TOrvoItemList& Source)
{
    // Has to run first, since it makes the copies that the loop below writes to.
    TOrvoContractLeaseList::Assign(Source);
    if (&Source == this)
        return;
    // Pairs source and copy by index, which works because the base copy keeps the list order. A
    // source item that is not a line allocation is passed over.
    for (int i = 0; i < Count(); ++i)
        if (auto* src = dynamic_cast<const TOrvoLineAllocation*>(Source.GetItem(i)))
            CopyLineAllocationThreshold(*src, *GetAllocation(i));
}

std::vector<TOrvoLineAllocation*> TOrvoLineAllocationList::InSaveOrder() const
{
    // Each part is zero-padded and runs from year down to millisecond, so comparing the texts
    // compares the times.
    const QString format = QStringLiteral("yyyy/mm/dd hh:nn:ss.zzz");
    std::vector<std::pair<QString, TOrvoLineAllocation*>> keyed;
    for (TOrvoItem* item : *this) {
        auto* la = static_cast<TOrvoLineAllocation*>(item);
        const INullDateTimePtr discon = la->GetDisconDate();
        // "Z" sorts after any digit. For two allocations active from 2024/01/01, one closed on
        // 2024/03/31 and one open, the second parts are "2024/03/31 ..." and "Z", so the closed
        // one comes first.
        keyed.emplace_back(rtl::FormatDateTime(format, la->GetActiveDate()) + QLatin1Char(' ') +
                               (discon->GetIsNull() ? QStringLiteral("Z") : rtl::FormatDateTime(format, discon->GetDateTime())),
                           la);
    }
    // The stable sort keeps the list order of allocations whose dates are both equal.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    std::vector<TOrvoLineAllocation*> result;
    for (const auto& [key, la] : keyed)
        result.push_back(la);
    // The pointers still belong to the list and are good only while its items exist.
    return result;
}
