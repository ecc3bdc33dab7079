#pragma once
// What the contract form looks up besides the contract: the people a
// contract's retention may be credited to and the tariff types a customer's
// contract may be compared with.
void RegisterContractFormDatabasePart();

// Parts of it, called by RegisterContractFormDatabasePart.
void RegisterContractFormProcedures();
