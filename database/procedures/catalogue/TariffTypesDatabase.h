#pragma once
// Tariff types with their rating options, the PTTs (network operators) they
// belong to, the VAS tariff type groups and the inbound-to-outbound tariff
// type links.
void RegisterTariffTypesDatabasePart();

// Parts of it, called by RegisterTariffTypesDatabasePart.
void RegisterTariffTypesSchema();
void RegisterTariffTypesProcedures();
