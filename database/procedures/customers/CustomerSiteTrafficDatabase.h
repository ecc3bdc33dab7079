#pragma once
// A customer's site information (trunk types, call routing and PBX options
// linked to the customer) and its traffic flags (one row of twenty flags).
void RegisterCustomerSiteTrafficDatabasePart();

// Parts of it, called by RegisterCustomerSiteTrafficDatabasePart.
void RegisterCustomerSiteTrafficSchema();
void RegisterCustomerSiteTrafficProcedures();
