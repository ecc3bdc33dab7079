#pragma once
// Contract renewals and terms: a contract's renewals with their completed
// months, their insert, update and deletion, the selectable terms, and the
// contract expiry search with the value lists of its "filter by" choice.
void RegisterContractRenewalsDatabasePart();

// Parts of it, called by RegisterContractRenewalsDatabasePart.
void RegisterContractRenewalsSchema();
void RegisterContractRenewalsProcedures();
