#pragma once
// Contract update sub-types excluded for an outbound service: the service
// form lists every sub-type with its tick and writes the ticks changed.
void RegisterServiceUpdateTypesDatabasePart();

// Parts of it, called by RegisterServiceUpdateTypesDatabasePart.
void RegisterServiceUpdateTypesSchema();
void RegisterServiceUpdateTypesProcedures();
