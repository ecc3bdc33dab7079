#pragma once
// Customers' additional account numbers per inbound service, with the user
// name and password of each account (dbo.Import_Cust).
void RegisterAdditionalAccountsDatabasePart();

// Parts of it, called by RegisterAdditionalAccountsDatabasePart.
void RegisterAdditionalAccountsSchema();
void RegisterAdditionalAccountsProcedures();
