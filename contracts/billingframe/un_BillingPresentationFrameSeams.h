#pragma once
// What the billing presentation's popup menu opens that is built elsewhere.
// Each command shows only while its hook is filled.
//
//   TBillingPresentationFrameSeams::ShowContractRenewalReport = [](int CustID, int OutServiceID, bool TariffChange) { ... };
#include <functional>
#include <vector>

struct TBillingPresentationFrameSeams {
    // The contract renewal report's options for one service of the customer,
    // modal, owner and service choosers hidden, "Email as PDF" shown;
    // TariffChange gives its tariff-change variant.
    // Installed by: the operational reports' init (the contract renewal report).
    static inline std::function<void(int CustID, int OutServiceID, bool TariffChange)> ShowContractRenewalReport;
};
