#pragma once
// The lookups of the customer edit form that no other part serves: the debit
// order days a customer may choose and a sub-industry's names.
void RegisterCustomerFormDatabasePart();

// Parts of it, called by RegisterCustomerFormDatabasePart.
void RegisterCustomerFormProcedures();
