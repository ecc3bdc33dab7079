#pragma once
// Contract renewals and terms: a contract's renewals with their completed
// months, their insert, update and deletion, the selectable terms, and the
// value lists of the contract expiry search's "filter by" choice.
void RegisterContractRenewalsDatabasePart();

// Parts of it, called by RegisterContractRenewalsDatabasePart.
void RegisterContractRenewalsSchema();
void RegisterContractRenewalsProcedures();
