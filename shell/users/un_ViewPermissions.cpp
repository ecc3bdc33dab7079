/*
 * Binds the view permission object to its data module and to the domain object factory.
 * RegisterViewPermissionDomainClasses has to run before CreateViewPermission, which asks the
 * factory by interface and does not name the class.
 */
#include "un_ViewPermissions.h"
#include "dm_ViewPermissions.h"
#include "core/domain/un_DomainObjectFactory.h"

// The ID is left out, so the destination keeps its own identity.
void CopyOrvoViewPermission(const IOrvoViewPermission& Source, IOrvoViewPermission& Destination)
{
    Destination.SetDescription(Source.GetDescription());
    Destination.SetTestDatabaseOnly(Source.GetTestDatabaseOnly());
}

TOrvoViewPermission::TOrvoViewPermission() : TOrvoID(DataModuleClassOf<TdmViewPermissions>()) {}

void TOrvoViewPermission::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoViewPermission*>(&Source))
        CopyOrvoViewPermission(*src, *this);
}

TOrvoViewPermissions::TOrvoViewPermissions() : TDataInterface(std::make_unique<TdmViewPermissions>()) {}

IOrvoViewPermissionPtr CreateViewPermission()
{
    return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoViewPermission>();
}

void RegisterViewPermissionDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoViewPermission, TOrvoViewPermission>();
}
