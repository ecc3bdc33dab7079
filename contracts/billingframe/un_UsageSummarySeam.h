#pragma once
// How a service's detail on the billing presentation opens the operations
// usage summary without linking usage monitoring: the monitoring library's
// Init fills the hook. While it is empty the summary command stays hidden.
//
//   if (TUsageSummarySeam::ShowUsageSummary)
//       TUsageSummarySeam::ShowUsageSummary(selectedAllocations);   // modal
#include <functional>

class TOrvoLineAllocationList;

struct TUsageSummarySeam {
    // Installed by: RegisterMonitoringDomainClasses.
    static inline std::function<void(const TOrvoLineAllocationList& LineAllocations)> ShowUsageSummary;
};
