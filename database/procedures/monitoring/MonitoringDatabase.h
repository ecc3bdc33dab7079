#pragma once
// The usage and CDR monitoring subsystem's part of the back-office database.
// Call before the first connection opens; calling it again is harmless.
void RegisterMonitoringDatabase();

// The reference rows a fresh installation starts with.
void RegisterMonitoringSeed();
