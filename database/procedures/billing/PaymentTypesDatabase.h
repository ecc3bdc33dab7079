#pragma once
// The billing reference lookups: account payment types, charge interest
// types, banks with their universal branch codes, bank account types and the
// types each company offers (dbo.CompanyBankAccountType). The lookup tables
// themselves are in the billing schema.
void RegisterPaymentTypesDatabasePart();

// Parts of it, called by RegisterPaymentTypesDatabasePart.
void RegisterPaymentTypesSchema();
void RegisterPaymentTypesProcedures();
