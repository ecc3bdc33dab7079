#pragma once
// Start-up registration of a customer's account transactions.

// The bill kinds and invoice lines with the domain object factory.
void RegisterCustBillsDomainClasses();

// The bill forms the workbench opens by class name and its Bills tab.
void RegisterCustBillsForms();
// The data modules the developer bench inspects.
void RegisterCustBillsBenchClasses();
