#pragma once
// Customer statuses: markers a customer may hold any number of, each with an
// optional pop-up message.
void RegisterCustStatusesDatabasePart();

// Parts of it, called by RegisterCustStatusesDatabasePart.
void RegisterCustStatusesSchema();
void RegisterCustStatusesProcedures();
