#pragma once
// The persons of the parties subsystem: the person table, the customer roles,
// the log-in procedures and the person queries. Registered from RegisterPartiesDatabase().
void RegisterPersonsDatabasePart();

// Parts of it.
void RegisterPersonsSchema();
void RegisterPersonsProcedures();
