/*
 * Registers the payment types schema, then the procedures on it.
 */
#include "PaymentTypesDatabase.h"

void RegisterPaymentTypesDatabasePart()
{
    RegisterPaymentTypesSchema();
    RegisterPaymentTypesProcedures();
}
