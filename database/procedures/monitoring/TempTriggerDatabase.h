#pragma once
// The operator's temporary-trigger records of lines and the queue of their
// number port requests.
void RegisterTempTriggerDatabasePart();

// Parts of it, called by RegisterTempTriggerDatabasePart.
void RegisterTempTriggerSchema();
void RegisterTempTriggerProcedures();
