/*
 * Registers the contract renewals part, its schema first and then its procedures.
 */
#include "RenewalsDatabase.h"

void RegisterContractRenewalsDatabasePart()
{
    RegisterContractRenewalsSchema();
    RegisterContractRenewalsProcedures();
}
