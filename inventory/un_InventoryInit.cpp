#include "un_InventoryInit.h"
#include "core/domain/un_DomainObjectFactory.h"

void RegisterInventoryDomainClasses()
{
}
