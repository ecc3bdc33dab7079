#pragma once
// The billing subsystem's part of the back-office database.
// Call before the first connection opens; calling it again is harmless.
void RegisterBillingDatabase();

// Parts of it, called by RegisterBillingDatabase.
void RegisterBillingSchema();
void RegisterBillingSeed();
void RegisterBillingProcedures();
