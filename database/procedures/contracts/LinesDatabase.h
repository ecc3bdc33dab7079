#pragma once
// Lines: the line row with its tariff periods, renewal dates, future status
// and hunt-group cancellation record; the future-status lookups and the
// check of an import row.
void RegisterLinesDatabasePart();

// Parts of it, called by RegisterLinesDatabasePart.
void RegisterLinesSchema();
void RegisterLinesProcedures();
