#pragma once
// Start-up registration of the operational reports.

// The hooks lower subsystems reach these reports through (the task form's job sheet).
void RegisterReportsHooks();
