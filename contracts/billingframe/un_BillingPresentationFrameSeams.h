#pragma once
// What the billing presentation's popup menu opens that is built elsewhere.
// Each command shows only while its hook is filled.
//
//   TBillingPresentationFrameSeams::ShowContractRenewalReport = [](int CustID, int OutServiceID, bool TariffChange) { ... };
#include <QList>
#include <functional>
#include <vector>

class TInventoryNode;

struct TBillingPresentationFrameSeams {
    // "&Move Inventory": the transfer form from the customer with the items, modal; true on OK.
    // Installed by: the inventory side of the billing presentation (its nodes' commands).
    static inline std::function<bool(int CustID, const std::vector<TInventoryNode*>& Items)> MoveInventory;
    // "Write Off Selected Inventory": adds the items to the write-off list window.
    // Installed by: the inventory side of the billing presentation (its nodes' commands).
    static inline std::function<void(const QList<int>& InventoryIDs)> WriteOffInventory;
    // The contract renewal report's options for one service of the customer,
    // modal, owner and service choosers hidden, "Email as PDF" shown;
    // TariffChange gives its tariff-change variant.
    // Installed by: the operational reports' init (the contract renewal report).
    static inline std::function<void(int CustID, int OutServiceID, bool TariffChange)> ShowContractRenewalReport;
};
