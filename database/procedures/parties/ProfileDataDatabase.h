#pragma once
// Profile data types, their base types and list items, and the values of
// customers and persons.
void RegisterProfileDataDatabasePart();

// Parts of it, called by RegisterProfileDataDatabasePart.
void RegisterProfileDataSchema();
void RegisterProfileDataSeed();
void RegisterProfileDataProcedures();
void RegisterProfileValueProcedures();
