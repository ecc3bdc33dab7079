#include "BackOfficeDatabase.h"
#include "procedures/billing/BillingDatabase.h"
#include "procedures/catalogue/CatalogueDatabase.h"
#include "procedures/contracts/ContractsDatabase.h"
#include "procedures/core/CoreDatabase.h"
#include "procedures/customers/CustomersDatabase.h"
#include "procedures/inventory/InventoryDatabase.h"
#include "procedures/parties/PartiesDatabase.h"
#include "procedures/shell/ShellDatabase.h"

void RegisterBackOfficeDatabase()
{
    RegisterCoreDatabase();
    RegisterShellDatabase();
    RegisterPartiesDatabase();
    RegisterCustomersDatabase();
    RegisterCatalogueDatabase();
    RegisterContractsDatabase();
    RegisterInventoryDatabase();
    RegisterBillingDatabase();
}
