/*
 * Copies entries of the dated limit history, with the name of who entered them, and finds the
 * latest activation in one pass over the list, whatever its order.
 */
#include "un_ContractActiveLeaseCount.h"

void TOrvoContractActiveLeaseCount::Assign(const TOrvoItem& Source)
{
    TOrvoLease::Assign(Source);
    if (auto* entry = dynamic_cast<const TOrvoContractActiveLeaseCount*>(&Source)) {
        FActiveLeaseCount = entry->FActiveLeaseCount;
        // The name is copied part by part into this entry's own holder, so the two entries do not
        // share one.
        GetEnteredByName()->SetFirstName(entry->GetEnteredByName()->GetFirstName());
        GetEnteredByName()->SetLastName(entry->GetEnteredByName()->GetLastName());
        FTimestamped = entry->FTimestamped;
    }
}

IOrvoNamePtr TOrvoContractActiveLeaseCount::GetEnteredByName() const
{
    if (!FEnteredByName)
        FEnteredByName = std::make_shared<TOrvoName>();
    return FEnteredByName;
}

TOrvoContractActiveLeaseCount* TOrvoContractActiveLeaseCountList::GetLastActiveLeaseCount() const
{
    TOrvoContractActiveLeaseCount* result = nullptr;
    for (TOrvoItem* item : *this) {
        auto* entry = static_cast<TOrvoContractActiveLeaseCount*>(item);
        if (entry->GetActiveDate() == rtl::TDateTime(0.0))
            continue;
        // Only a later date replaces the result: with activations 5, 9 and 9 the second item is
        // returned.
        if (!result || rtl::CompareDateTime(entry->GetActiveDate(), result->GetActiveDate()) > 0)
            result = entry;
    }
    return result;
}
