#pragma once
// Mass-update kinds and their procedures, and the import window's tables.
void RegisterMassUpdateDatabasePart();
