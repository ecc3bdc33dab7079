#pragma once
// Start-up registration of the communications console.

// The console window (menu row 179) and its edit-form seams.
void RegisterCommsConsoleForms();
// The data modules the developer bench inspects.
void RegisterCommsConsoleBenchClasses();
