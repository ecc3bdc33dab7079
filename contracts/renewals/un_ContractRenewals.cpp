/*
 * Keeps renewals as list items whose values live in FIntf, and copies a list by matching the item
 * count first and then assigning item by item, which reuses the items already there.
 */
#include "un_ContractRenewals.h"

TOrvoContractRenewalItem::TOrvoContractRenewalItem()
    : FIntf(std::make_shared<TBaseContractRenewalItem<TOrvoContractRenewalItem>>(this))
{
    SetID(-1);
}

void TOrvoContractRenewalItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (const auto* renewal = dynamic_cast<const TOrvoContractRenewalItem*>(&Source))
        FIntf->Assign(*renewal->FIntf);
}

TOrvoContractRenewalList::TOrvoContractRenewalList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoContractRenewalItem>()) {}

void TOrvoContractRenewalList::Assign(const TOrvoItemList& Source)
{
    const auto* renewals = dynamic_cast<const TOrvoContractRenewalList*>(&Source);
    if (!renewals) {
        TOrvoItemList::Assign(Source);
        return;
    }
    if (renewals == this)
        return;
    // Going from 5 items to 3 deletes indexes 4 and 3, from the end, so the remaining indexes
    // don't shift.
    while (Count() > renewals->Count())
        Delete(Count() - 1);
    while (Count() < renewals->Count())
        Add();
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->Assign(*renewals->GetItem(i));
}
