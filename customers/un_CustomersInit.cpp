#include "un_CustomersInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/record/un_CustBillingCollections.h"
#include "customers/record/un_Customers.h"

void RegisterCustomersDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustomer, TOrvoCustomer>();
    TCustomerSeams::BillingCollections = [] { return std::make_unique<TCustBillingCollections>(); };
}
