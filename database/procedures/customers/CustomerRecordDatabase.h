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
void RegisterCustomerMergeProcedures();

#include <QString>

namespace dbengine { class ProcContext; }
// The customer form's Save and the saves of its frames: the form opens from
// the customers' Edit (1) and Add (2), those of potential customers (105, 104),
// the workbench's "Find" (52), whose dialog edits and adds, and the
// Communications Console (179), whose customer rows open it.
bool HoldsCustomerFormRight(dbengine::ProcContext& c);
void RequireCustomerFormSaveRight(dbengine::ProcContext& c);

// Raises "Unknown customer N." when the customer has no row.
void RequireCustomer(dbengine::ProcContext& c, int custID);

// The joins that give a customer row (alias cu) its sales indicator as `si`:
// its own, or that of its owner's account when it holds no account-owner
// account type and its owner belongs to another account.
QString CustomerSalesIndicatorJoinsSql();
// 1 when the indicator comes from the owner's account, else 0 (needs the joins).
QString CustomerSalesIndicatorFromOwnerSql();
