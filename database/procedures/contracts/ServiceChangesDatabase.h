#pragma once
// The outbound services a contract of one outbound service may be changed
// to: the service form lists them with their ticks and writes the ticks
// changed.
void RegisterServiceChangesDatabasePart();

// Parts of it, called by RegisterServiceChangesDatabasePart.
void RegisterServiceChangesSchema();
void RegisterServiceChangesProcedures();
