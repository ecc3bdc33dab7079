#pragma once
// Start-up registration of the report framework.

// The hooks the framework's later parts fill (the preview's send dialog) and
// the report module's window ("TfmReportModule") and the window of the
// workbench's "Billing Reports"; the person form's report subscriptions.
void RegisterReportingHooks();
// The person form's "Reporting" tab frame (TfrCustContactReports), through its seam.
void InstallContactReportsFrame();
// Frees what the framework keeps for the process (the report catalogue cache)
// while the session's connection still exists.
void FinalizeReportingHooks();
// The data modules the developer bench inspects.
void RegisterReportingBenchClasses();
