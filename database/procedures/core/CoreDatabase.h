#pragma once
// The core subsystem's part of the back-office database: the audit trail, the settings and
// the workstation log, with the procedures the session and the audit module call.
// Call before the first connection opens; calling it again is harmless.
void RegisterCoreDatabase();

// Parts of it, called by RegisterCoreDatabase.
void RegisterCoreSchema();
void RegisterCoreProcedures();
void RegisterDefaultsSchema();       // the settings table
void RegisterDefaultsProcedures();   // the settings procedures and the server clock
