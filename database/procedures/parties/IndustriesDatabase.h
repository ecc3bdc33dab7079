#pragma once
// Industries and their sub-industries. Registered from RegisterPartiesDatabase().
void RegisterIndustriesDatabasePart();

// Parts of it, called by RegisterIndustriesDatabasePart.
void RegisterIndustriesSchema();
void RegisterIndustriesProcedures();
