/*
 * Selects services by direction and status and returns copies, so changing the result leaves the
 * source list alone. A service has to pass both tests before an entry is added for it.
 */
#include "un_ServiceHelper.h"
#include "core/domain/un_Exceptions.h"
#include "core/registry/un_RegistryItems.h"

namespace {
bool HasDirection(const IService& Service, TServiceType Type)
{
    if (Type == TServiceType::stAll)
        return true;
    const IGroupServicePtr group = Service.getGroup();
    // A missing group makes this false, which is how such a service ends up as outbound.
    const bool inbound = group && group->isInbound();
    return Type == TServiceType::stInbound ? inbound : !inbound;
}

bool HasStatus(const IService& Service, int Status)
{
    switch (Status) {
    case ServiceStatusActive:
        return Service.isActive();
    case ServiceStatusInactive:
        return !Service.isActive();
    default:
        // An unknown code matches no service: status 3 gives an empty list, not an error.
        return Status == ServiceStatusAll;
    }
}
} // namespace

IOwnedItemListPtr filterServices(const IOwnedItemListPtr& list, TServiceType serviceType, int status)
{
    if (!list)
        throw ENullPointerException(QStringLiteral("filterServices : list"));
    auto result = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TService>());
    TServiceInterfaceCopier copier;
    for (int i = 0; i < list->Count(); ++i) {
        const auto service = IntfCast<IService>(list->Item(i));
        if (HasDirection(*service, serviceType) && HasStatus(*service, status))
            copier.copy(service, result->Add());
    }
    return result;
}
