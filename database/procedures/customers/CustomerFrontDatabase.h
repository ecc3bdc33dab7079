#pragma once
// The customer list and the customer queries other subsystems call: the
// filtered list under the acting user's view permissions, find, probable name
// clashes, account number and name lookups, notes, e-mail contacts, accounts
// of one account type, the recipients of the communications console and the
// account-owner cascade.
void RegisterCustomerFrontDatabasePart();

// Called by RegisterCustomerFrontDatabasePart.
void RegisterCustomerFrontProcedures();
