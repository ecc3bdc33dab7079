#pragma once
// Telephone types and the typed telephone numbers of persons.
// Registered from RegisterPartiesDatabase().
void RegisterTelephonesDatabasePart();

// Parts of it, called by RegisterTelephonesDatabasePart.
void RegisterTelephonesSchema();
void RegisterTelephonesProcedures();
