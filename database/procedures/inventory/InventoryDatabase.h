#pragma once
// The inventory subsystem's part of the back-office database.
// Call before the first connection opens; calling it again is harmless.
void RegisterInventoryDatabase();

// Parts of it, called by RegisterInventoryDatabase.
void RegisterInventorySchema();
