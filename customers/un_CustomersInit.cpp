#include "un_CustomersInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/record/un_CustBillingCollections.h"
#include "customers/record/un_CustRecordCreatedTask.h"
#include "customers/record/un_Customers.h"
#include "customers/front/un_OrvoCustomers.h"
#include "parties/persons/un_PersonSeams.h"
#include "shell/frames/fr_SelectAccount.h"

void RegisterCustomersDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustomer, TOrvoCustomer>();
    TCustomerSeams::BillingCollections = [] { return std::make_unique<TCustBillingCollections>(); };
    TCustomerSeams::RecordCreatedTask = SaveCustomerCreatedTask;
    TfrSelectAccount::LoadCustomer = LoadSelectAccountCustomer;
    // A main contact of a consumer customer needs an identity number.
    TPersonSeams::CustomerCPAConsumerTypeID = [](int CustID) {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(CustID);
        return customer->GetCPAConsumerTypeID();
    };
}
