#pragma once
// Start-up registration of the billing documents' windows.

// The LOE and ROC window under the workbench's class name.
void RegisterBillingDocumentsForms();
