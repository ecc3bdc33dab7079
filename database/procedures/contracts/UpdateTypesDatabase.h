#pragma once
// Contract update types and their sub-types (the reasons a user picks for a
// change of a contract): one sub-type's row, the update types, the sub-types
// offered for a kind of change and an outbound service, and the services a
// sub-type is excluded for.
void RegisterContractUpdateTypesDatabasePart();

// Parts of it, called by RegisterContractUpdateTypesDatabasePart.
void RegisterContractUpdateTypesProcedures();
