/*
 * Registers the billing presentation's procedures by handing the call straight on.
 */
#include "BillingPresentationDatabase.h"

void RegisterBillingPresentationDatabasePart()
{
    RegisterBillingPresentationProcedures();
}
