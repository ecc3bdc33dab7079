/*
 * Maps three user interfaces to the classes that implement them, so that the factory can supply an
 * object for an interface alone.
 */
#include "un_ShellUsersInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "un_UserControlGroups.h"
#include "un_UserGroupings.h"
#include "un_Users.h"

void RegisterShellUserDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoUser, TOrvoUser>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoUserControlGroup, TOrvoUserControlGroup>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoUserGrouping, TOrvoUserGrouping>();
}
