#pragma once
// The persons of the parties subsystem: the person table and the log-in
// procedures. Registered from RegisterPartiesDatabase().
void RegisterPersonsDatabasePart();

// Parts of it.
void RegisterPersonsSchema();
void RegisterPersonsProcedures();
