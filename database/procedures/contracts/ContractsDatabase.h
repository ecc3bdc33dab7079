#pragma once
// The contracts subsystem's part of the back-office database.
// Call before the first connection opens; calling it again is harmless.
void RegisterContractsDatabase();

// Parts of it, called by RegisterContractsDatabase.
void RegisterContractsSchema();
void RegisterContractsSeed();
void RegisterContractsProcedures();
void RegisterContractRecordProcedures();
void RegisterLeasesProcedures();
