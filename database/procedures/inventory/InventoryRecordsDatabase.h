#pragma once
// The inventory records' part of the back-office database: items with their
// IMEIs, write-off and line association; inventory transactions and their
// entries (which move the items); stock types with their suppliers, stock
// accounts and the stock accounts with groupings of a customer's office.
void RegisterInventoryRecordsDatabasePart();

// Parts of it, called by RegisterInventoryRecordsDatabasePart.
void RegisterInventoryItemProcedures();
void RegisterInventoryTranProcedures();
void RegisterStockProcedures();
void RegisterStockCatalogueProcedures();
void RegisterInventoryReportProcedures();
void RegisterInventoryWriteOffProcedures();
void RegisterInventoryBulkProcedures();

namespace dbengine { class ProcContext; }
// Whether the person holds the right (or every right).
bool InventoryHoldsPermission(dbengine::ProcContext& c, int ContactID, int PermissionID);
