#pragma once
// Start-up registration of the customer and customer-group report console:
// the workbench's "Other Reports" window and the customer-group list's reports.
void RegisterCustConsoleHooks();
