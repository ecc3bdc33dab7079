#pragma once
// The customer record's part of the back-office database: the row with its
// display columns, the child collections the record keeps (pays-for
// relationships, statuses, account types, task-alert filters), the
// business-partner agreement, and the account-level operations (delete,
// merge, clone, mass updates).
void RegisterCustomerRecordDatabasePart();

// Parts of it, called by RegisterCustomerRecordDatabasePart.
void RegisterCustomerRecordSchema();
void RegisterCustomerRecordProcedures();
