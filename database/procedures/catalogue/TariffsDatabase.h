#pragma once
// Tariffs (the dated money records of a tariff type) with their supplier
// discounts, and the customers' maximum-discount overrides per tariff type.
void RegisterTariffsDatabasePart();

// Parts of it, called by RegisterTariffsDatabasePart.
void RegisterTariffsSchema();
void RegisterTariffsProcedures();
