#pragma once
// The contract fixture with what the lease dialogs and frames need besides:
// rights held by ID, the contract's disconnectable status stood in, and
// helpers that fill a lease dialog and press Save.
#include "contract_fixture.h"
#include "contracts/allocations/fm_ContractLease.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"

#include <set>

namespace allocationtest {

using namespace contracttest;

class AllocationTest : public ContractDbTest {
protected:
    orvotest::ScopedHook<decltype(TfmContractLease::StatusLoader)> FStatusLoaderHook{TfmContractLease::StatusLoader, [this](IContractDisconnectableStatus& Status, int, int, int, const INullDateTimePtr&) {
        Status.Setapplicable(StatusApplies);
        Status.SetbillingStatusId(BillingStatus);
        Status.SetMinDisconDate(NullDate(MinDiscon));
    }};

    static void Pick(ui::NullDateTimePicker& Picker, std::optional<rtl::TDateTime> Value)
    {
        if (Value)
            Picker.SetDateTime(rtl::ToQDateTime(*Value));
        Picker.SetChecked(Value.has_value());
    }
    // Presses Save; the error text, or "no error" when the dialog closed with OK.
    static QString SaveOf(TfmContractLease& Dialog) { return orvotest::ErrorOf([&] { Dialog.actSave->Execute(); }); }

    static TOrvoContractLease SavedLease(int ID, rtl::TDateTime Active, std::optional<rtl::TDateTime> Discon = {})
    {
        TOrvoContractLease lease;
        lease.SetID(ID);
        lease.SetContractID(900);
        lease.SetActiveDate(Active);
        lease.SetDisconDate(NullDate(Discon));
        lease.SetIsSaved(true);
        lease.SetOriginalDisconDateState(Discon ? TDisconDateState::ddsIsNotNull : TDisconDateState::ddsIsNull);
        return lease;
    }

    bool StatusApplies = false;
    TBillingStatus BillingStatus = TBillingStatus::bsUnknown;
    std::optional<rtl::TDateTime> MinDiscon;
    std::set<int> Held;
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
};

} // namespace allocationtest
