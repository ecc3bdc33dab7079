#pragma once
// Master statuses (the customer category statuses) and the user groups
// allowed to move a customer into each.
void RegisterMasterStatusDatabasePart();

// Parts of it, called by RegisterMasterStatusDatabasePart.
void RegisterMasterStatusSchema();
void RegisterMasterStatusProcedures();
