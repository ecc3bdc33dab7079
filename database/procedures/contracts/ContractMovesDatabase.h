#pragma once
// The moves of a contract to another account and its change to another
// outbound service: the accounts a contract may go to, the services it may
// change to, and the change itself.
void RegisterContractMovesDatabasePart();

// Parts of it, called by RegisterContractMovesDatabasePart.
void RegisterContractMovesProcedures();
