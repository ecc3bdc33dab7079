#pragma once
// Start-up of the billing documents: the report module's financial entries
// get their parameter forms and "Go!" runs. Called once by the program.
void RegisterBillingDocumentsReports();
