/*
 * Registers the contracts hooks with the state watch, behind those of customers, catalogue and
 * inventory. Contracts() goes down through these three functions first, each of which calls its
 * own prerequisites, and then adds its own entries. It keeps nothing itself; it only passes names
 * and hooks on.
 */
#pragma once
// Written by scripts/watch_lists.py from the headers of contracts/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/CustomersState.h"
#include "testing/watch/CatalogueState.h"
#include "testing/watch/InventoryState.h"
#include "contracts/allocations/fm_CellularLineAllocation.h"
#include "contracts/allocations/fm_ContractLease.h"
#include "contracts/allocations/fm_GatewayLineAllocation.h"
#include "contracts/allocations/fm_InventoryAllocation.h"
#include "contracts/allocations/fr_ContractLeases.h"
#include "contracts/billingframe/un_BillingPresentationFrameSeams.h"
#include "contracts/billingframe/un_UsageSummarySeam.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "contracts/lineform/un_TempTriggerSeam.h"
#include "contracts/moves/un_ContractMoves.h"

namespace orvotest::watch {

// The calls below overlap. Customers() reaches Catalogue() through Billing(), and Inventory()
// calls it again, so one call of Contracts() runs Catalogue() at least three times and Parties()
// at least six.
inline void Contracts()
{
    Customers();
    Catalogue();
    Inventory();
    // The text repeats the expression beside it, but the compiler checks only the expression: a
    // renamed hook needs both changed, or it is watched under its old name.
    WatchHook("TContractMoveSeams::CurrentContactID", TContractMoveSeams::CurrentContactID);
    WatchHook("TfmCellularLineAllocation::TransferContracts", TfmCellularLineAllocation::TransferContracts);
    WatchHook("TfmContractLease::StatusLoader", TfmContractLease::StatusLoader);
    WatchHook("TfmGatewayLineAllocation::CheckEmailRegistered", TfmGatewayLineAllocation::CheckEmailRegistered);
    WatchHook("TfmInventoryAllocation::ShowItem", TfmInventoryAllocation::ShowItem);
    WatchHook("TfmInventoryAllocation::PickItem", TfmInventoryAllocation::PickItem);
    WatchHook("TfrContractLeases::CurrentUserID", TfrContractLeases::CurrentUserID);
    WatchHook("TTempTriggerSeam::CreateFrame", TTempTriggerSeam::CreateFrame);
    WatchHook("TTempTriggerSeam::Load", TTempTriggerSeam::Load);
    WatchHook("TTempTriggerSeam::Applicable", TTempTriggerSeam::Applicable);
    WatchHook("TTempTriggerSeam::TrySubmitPort", TTempTriggerSeam::TrySubmitPort);
    WatchHook("TBillingPresentationSeams::EditUsageTracking", TBillingPresentationSeams::EditUsageTracking);
    WatchHook("TBillingPresentationSeams::CancelHuntGroup", TBillingPresentationSeams::CancelHuntGroup);
    // TBillingPresentationFrameSeams is a separate class from the TBillingPresentationSeams of the
    // two entries above, with its own header.
    WatchHook("TBillingPresentationFrameSeams::ShowContractRenewalReport", TBillingPresentationFrameSeams::ShowContractRenewalReport);
    WatchHook("TUsageSummarySeam::ShowUsageSummary", TUsageSummarySeam::ShowUsageSummary);
    WatchHook("TdmContractLeases::NoReplyAddress", TdmContractLeases::NoReplyAddress);
}

} // namespace orvotest::watch
