#pragma once
// The reference tables maintained through the lookup-table windows.
// Registered from RegisterShellDatabase().
void RegisterLookupsDatabasePart();

// The parts, each registered once by RegisterLookupsDatabasePart().
void RegisterLookupsSchema();
void RegisterLookupsSeed();
void RegisterLookupsProcedures();
void RegisterIdDescrTableProcedures();
