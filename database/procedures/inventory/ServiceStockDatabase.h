#pragma once
// Stock types as services use them: the stock a service's lines may carry
// (with minimum and maximum) and a service's default charges (stock items
// that have a charge type).
void RegisterServiceStockDatabasePart();

// Parts of it, called by RegisterServiceStockDatabasePart.
void RegisterServiceStockSchema();
void RegisterServiceStockProcedures();
