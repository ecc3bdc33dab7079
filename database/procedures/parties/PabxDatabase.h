#pragma once
// PABX manufacturers and their models. Registered from RegisterPartiesDatabase().
void RegisterPabxDatabasePart();

// Parts of it, called by RegisterPabxDatabasePart.
void RegisterPabxSchema();
void RegisterPabxProcedures();
