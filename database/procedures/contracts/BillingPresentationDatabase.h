#pragma once
// The billing presentation's reads of contracts: the groupings of a
// customer under one outbound service and the contracts of a grouping.
void RegisterBillingPresentationDatabasePart();

// Parts of it, called by RegisterBillingPresentationDatabasePart.
void RegisterBillingPresentationProcedures();
