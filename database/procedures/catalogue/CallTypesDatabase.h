#pragma once
// Call types with their call type groups and route CDR types.
void RegisterCallTypesDatabasePart();

// Parts of it, called by RegisterCallTypesDatabasePart.
void RegisterCallTypesSchema();
void RegisterCallTypesProcedures();
