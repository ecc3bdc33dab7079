#pragma once
// Start-up registration of the operational reports.

// The hooks lower subsystems reach these reports through (the task form's
// job sheet, the inventory windows' prints) and the report forms known by
// class name.
void RegisterReportsHooks();
// Fills the report module's entries of the reports built here (called by
// RegisterReportsHooks).
void RegisterReportModuleEntries();
// The data modules the developer bench inspects.
void RegisterReportsBenchClasses();
