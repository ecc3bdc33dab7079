#include "un_BillingInit.h"
#include "billing/addaccounts/un_AdditionalAccounts.h"
#include "billing/banking/un_Banks.h"
#include "billing/paymenttypes/un_PaymentTypes.h"
#include "core/domain/un_DomainObjectFactory.h"

void RegisterBillingDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoAdditionalAccount, TOrvoAdditionalAccount>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoAccountType, TOrvoAccountType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoChargeInterestType, TOrvoChargeInterestType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoBank, TOrvoBank>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoBankAccountType, TOrvoBankAccountType>();
}
