#pragma once
// Start-up of the billing documents. Called once each by the program.

// The report module's financial entries get their parameter forms and "Go!" runs.
void RegisterBillingDocumentsReports();
// The billing documents' windows: the invoice and credit-note forms the Bills tab opens by
// bill type, the LOE and ROC window under the workbench's class name, the workbench's
// billing report recipients tab.
void RegisterBillingDocumentsForms();
// The data modules the developer bench inspects.
void RegisterBillingDocumentsBenchClasses();
