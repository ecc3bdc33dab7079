#pragma once
// Charges of customers for stock items on OUT services: the charges each
// service offers (per company through the service, optionally per master
// status, with the server's preselection for a new customer), the charges
// customers have chosen, and customers' prepayment transactions.
void RegisterChargesDatabasePart();

// Parts of it, called by RegisterChargesDatabasePart.
void RegisterChargesSchema();
void RegisterChargesProcedures();
