/*
 * Builds the billing part of the database: its own schema, seed and procedures first, then those
 * of each further part. One BeginModule check guards them all, so when it fails, none is
 * registered.
 */
#include "BillingDatabase.h"
#include "AdditionalAccountsDatabase.h"
#include "BillsDatabase.h"
#include "ChargesDatabase.h"
#include "DealerBillingDatabase.h"
#include "PaymentTypesDatabase.h"
#include "RocLoeDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterBillingDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("billing")))
        return;
    RegisterBillingSchema();
    RegisterBillingSeed();
    RegisterBillingProcedures();
    RegisterAdditionalAccountsDatabasePart();
    RegisterPaymentTypesDatabasePart();
    RegisterChargesDatabasePart();
    RegisterDealerBillingDatabasePart();
    RegisterBillsDatabasePart();
    RegisterRocLoeDatabasePart();
}
