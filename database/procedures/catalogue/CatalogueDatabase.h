#pragma once
// The catalogue subsystem's part of the back-office database.
// Call before the first connection opens; calling it again is harmless.
void RegisterCatalogueDatabase();

// Parts of it, called by RegisterCatalogueDatabase.
void RegisterCatalogueSchema();
void RegisterCatalogueProcedures();
