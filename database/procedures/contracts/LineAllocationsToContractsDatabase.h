#pragma once
// Bulk allocation of SIMs to a customer's contracts: counting and handing out
// the contracts of one service that have no line yet, matching a scanned SIM
// serial number to a stocked SIM and its line, the CUG rate sets and trigger
// numbers to offer, and the allocation of one line and SIM to one contract.
void RegisterLineAllocationsToContractsDatabasePart();

// Parts of it, called by RegisterLineAllocationsToContractsDatabasePart.
void RegisterLineAllocationsToContractsProcedures();
