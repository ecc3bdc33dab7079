#pragma once
// Profile data types, their base types and list items.
void RegisterProfileDataDatabasePart();

// Parts of it, called by RegisterProfileDataDatabasePart.
void RegisterProfileDataSchema();
void RegisterProfileDataSeed();
void RegisterProfileDataProcedures();
