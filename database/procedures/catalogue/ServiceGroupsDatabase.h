#pragma once
// Service groups: the group row the group editor reads (the group list is
// with the catalogue's lookup views).
void RegisterServiceGroupsDatabasePart();

// Parts of it, called by RegisterServiceGroupsDatabasePart.
void RegisterServiceGroupsProcedures();
