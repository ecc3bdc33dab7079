#include "un_InventoryInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "inventory/items/un_OrvoInventory.h"
#include "inventory/stock/un_OrvoStock.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"

void RegisterInventoryDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoInventory, TOrvoInventory>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoInventoryTran, TOrvoInventoryTran>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoStock, TOrvoStock>();
}
