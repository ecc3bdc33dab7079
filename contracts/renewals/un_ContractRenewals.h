#pragma once
// A contract's renewals: the list the contract carries (newest first, the
// activation row last) and its items, each owning the renewal's values.
// An item's Selected flag means stored and unchanged: items read from the
// server are selected; adding, editing or marking one for deletion unselects
// it, and only unselected items are written back (dm_ContractRenewals.h).
//
//   TOrvoContractRenewalList& renewals = contract->GetContractRenewals();
//   auto* added = renewals.InsertRenewal(0);      // a new renewal goes on top
//   added->GetIntf()->Assign(dialogValues);
//   added->SetSelected(false);                    // written as an insert
#include "un_ContractRenewalItem.h"
#include "core/lists/un_ItemList.h"

class TOrvoContractRenewalItem : public TOrvoItem {
public:
    // ID and RenewalId -1: not stored yet.
    TOrvoContractRenewalItem();

    // The renewal's values; the item answers for IContractRenewalItem with it.
    IContractRenewalItemPtr GetIntf() const { return FIntf; }

    using TOrvoItem::Assign;
    // ID, description and selected flag; from another renewal item its
    // values as well.
    void Assign(const TOrvoItem& Source) override;
    QString ClassName() const override { return QStringLiteral("TOrvoContractRenewalItem"); }

private:
    std::shared_ptr<TBaseContractRenewalItem<TOrvoContractRenewalItem>> FIntf;
};

class TOrvoContractRenewalList : public TOrvoItemList {
public:
    TOrvoContractRenewalList();

    TOrvoContractRenewalItem* Renewal(int Index) const { return static_cast<TOrvoContractRenewalItem*>(GetItem(Index)); }
    TOrvoContractRenewalItem* AddRenewal() { return static_cast<TOrvoContractRenewalItem*>(Add()); }
    // Index 0 is where a renewal added on the Renewals tab goes, so that the
    // list index and the tab's row index stay equal.
    TOrvoContractRenewalItem* InsertRenewal(int Index) { return static_cast<TOrvoContractRenewalItem*>(Insert(Index)); }

    using TOrvoItemList::Assign;
    // From another renewal list: as many items as it has, each assigned from
    // the item at the same index. Any other list: the item-list rules (a list
    // of another item class is refused).
    void Assign(const TOrvoItemList& Source) override;
    QString ClassName() const override { return QStringLiteral("TOrvoContractRenewalList"); }
};
