#pragma once
// Start-up registration of the billing documents.

// The invoice and credit-note forms the workbench's Bills tab opens by bill type.
void RegisterBillingDocumentsForms();
