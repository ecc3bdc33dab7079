#pragma once
// The parties subsystem's part of the back-office database.
// Call before the first connection opens; calling it again is harmless.
void RegisterPartiesDatabase();

// Parts of it, called by RegisterPartiesDatabase.
void RegisterPartiesSchema();
void RegisterPartiesProcedures();
