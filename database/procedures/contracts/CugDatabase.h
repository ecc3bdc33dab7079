#pragma once
// Closed user groups: the groups of customer accounts whose calls to each
// other count as calls inside the group, each member taking part with one or
// more CUG services. The customer form reads a group, finds accounts to add
// and saves the whole group in one XML document.
void RegisterCugDatabasePart();

// Parts of it, called by RegisterCugDatabasePart.
void RegisterCugSchema();
void RegisterCugProcedures();
