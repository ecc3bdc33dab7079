#pragma once
// Picking services out of the lookup registry's copies by direction and
// status, as the service pickers list them.
//
//   IOwnedItemListPtr all;
//   TOrvoRegistry::getInstance().getServices(all);
//   IOwnedItemListPtr activeInbound = filterServices(all, TServiceType::stInbound, ServiceStatusActive);
#include "core/lists/un_OrvoLists.h"

enum class TServiceType { stAll = 0, stInbound = 1, stOutbound = 2 };

// The status codes passed with a direction.
inline constexpr int ServiceStatusAll = 0;
inline constexpr int ServiceStatusActive = 1;
inline constexpr int ServiceStatusInactive = 2;

// A new owned list of copies (TService) of the services of list, in order,
// whose group has the direction and that have the status; a service without
// a group counts as outbound. A null list raises ENullPointerException
// "filterServices : list".
IOwnedItemListPtr filterServices(const IOwnedItemListPtr& list, TServiceType serviceType, int status);
