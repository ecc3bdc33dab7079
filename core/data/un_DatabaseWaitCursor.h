#pragma once
// The wait cursor while the user-interface thread talks to the database: set
// at the first command, restored once control is back in the event loop, so a
// burst of commands costs one cursor change.
void InstallDatabaseWaitCursor();
void RemoveDatabaseWaitCursor();
