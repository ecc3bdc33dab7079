#pragma once
// Start-up registration of the report framework.

// The hooks the framework's later parts fill (the preview's send dialog) and
// the report module's window ("TfmReportModule").
void RegisterReportingHooks();
