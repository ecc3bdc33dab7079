#pragma once
// The dated limit on how many leases may be active on a contract at once:
// each entry holds from its activation on until the next one starts; -1 is
// "not applicable" (no limit). The dialogs and the lease frame keep the
// newest entry at index 0.
#include "un_Lease.h"
#include "core/domain/un_OrvoName.h"

class TOrvoContractActiveLeaseCount : public TOrvoLease {
public:
    using TOrvoLease::Assign;
    void Assign(const TOrvoItem& Source) override;

    // -1 = not applicable (no limit).
    int GetActiveLeaseCount() const { return FActiveLeaseCount; }
    void SetActiveLeaseCount(int Value) { FActiveLeaseCount = Value; }
    IOrvoNamePtr GetEnteredByName() const; // own holder
    rtl::TDateTime GetTimestamped() const { return FTimestamped; }
    void SetTimestamped(rtl::TDateTime Value) { FTimestamped = Value; }

private:
    int FActiveLeaseCount = 0;
    mutable IOrvoNamePtr FEnteredByName;
    rtl::TDateTime FTimestamped = 0.0;
};

class TOrvoContractActiveLeaseCountList : public TOrvoItemList {
public:
    TOrvoContractActiveLeaseCountList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoContractActiveLeaseCount>()) {}
    TOrvoContractActiveLeaseCount* GetEntry(int Index) const
    {
        return static_cast<TOrvoContractActiveLeaseCount*>(GetItem(Index));
    }
    // The entry with the latest activation (the first of equal ones); an
    // entry without activation date is never chosen; null when none.
    TOrvoContractActiveLeaseCount* GetLastActiveLeaseCount() const;
};
