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
void RegisterInventoryTransferProcedures();
void RegisterInventorySimProcedures();
void RegisterInventoryBulkProcedures();

#include <QVariant>
namespace dbengine { class ProcContext; }

// The write-off status of a written-off item; any other, or none, is not.
inline constexpr int InventoryWrittenOffStatus = 2;

// Why the person may not move items from the source to the destination
// account (transfer rights, offices, account kinds); empty when allowed.
QString InventoryTransferRefusal(dbengine::ProcContext& c, const QVariant& SourceCustID, const QVariant& DestCustID, int ContactID);
// Writes a numbered transaction of one item from its account to another and
// moves the item there (a SIM change's own move).
void InventoryRecordMove(dbengine::ProcContext& c, const QVariant& Item, const QVariant& DestCustID, const QVariant& EntityID);
// Raises unless the grouping (NULL for none) belongs to the destination account.
void InventoryTranCheckGrouping(dbengine::ProcContext& c, const QVariant& Entity, const QVariant& Destination);
// The item as a message names it: "Inventory item 7 (S/N X1)", or without the
// serial number when the item has none.
QString InventoryItemText(dbengine::ProcContext& c, const QVariant& Item);
