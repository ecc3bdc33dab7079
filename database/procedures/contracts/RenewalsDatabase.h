#pragma once
#include <QString>
// Contract renewals and terms: a contract's renewals with their completed
// months, their insert, update and deletion, the selectable terms, and the
// contract expiry search with the value lists of its "filter by" choice.
void RegisterContractRenewalsDatabasePart();

// Parts of it, called by RegisterContractRenewalsDatabasePart.
void RegisterContractRenewalsSchema();
void RegisterContractRenewalsProcedures();

// The expiry of a contract's current term (the newest renewal's, else the
// contract's own or its first term's end), over the contract as "c" and the
// joins below (renewal "r", term "t").
QString ContractTermExpirySql();
QString ContractTermJoinsSql();
