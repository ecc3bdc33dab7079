#pragma once
// Customers' usage-tracking records and the hunt-group provisioning queue.
void RegisterUsageTrackingDatabasePart();

// Parts of it, called by RegisterUsageTrackingDatabasePart.
void RegisterUsageTrackingSchema();
void RegisterUsageTrackingProcedures();
// The hunt-group cancellation requests of lines and the details they are filed with.
void RegisterHuntGroupCancelProcedures();
