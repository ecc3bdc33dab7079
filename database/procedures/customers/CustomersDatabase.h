#pragma once
// The customers subsystem's part of the back-office database.
// Call before the first connection opens; calling it again is harmless.
void RegisterCustomersDatabase();

// Parts of it, called by RegisterCustomersDatabase.
void RegisterCustomersSchema();
void RegisterCustomersProcedures();
void RegisterAccountRelationshipsSchema();   // who pays for whose account
