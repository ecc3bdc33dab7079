#pragma once
// Customer account types (dbo.CustType) with the fixed types other parts
// test, the customers' memberships, and the dealer relationship of two
// customers.
void RegisterAccountTypesDatabasePart();

// Parts of it, called by RegisterAccountTypesDatabasePart.
void RegisterAccountTypesSchema();
void RegisterAccountTypesSeed();
void RegisterAccountTypesProcedures();
