#pragma once
// The bulk import of new inventory items: one stock type, one supplier
// invoice, one purchase date and unit cost, and the items' serial numbers,
// barcode numbers, IMEIs and lines. The batch is checked before anything is
// written, then stored in one database transaction: the items, their IMEIs,
// the receipt transaction from the supplier to the initial branch, the line
// links and a history task on the branch listing the serial numbers.
//
//   std::vector<TOrvoVanillaInventory> items = ...;
//   TOrvoInventoryImport::Import(items, branch, company, grouping, stock, supplier,
//                                "SIM 64k", "INV-7", purchased, cost);
#include "core/data/dm_Basic.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QString>
#include <QStringList>
#include <vector>

// One item to import.
class TOrvoVanillaInventory {
public:
    QString SerialNo;
    QString HTbarcodeNumber;
    QString LineNo;
    QString ServiceDescription;
    int LineID = -1;
    // In column order: position p is the IMEI of channel p + 1.
    QStringList IMEIs;
};
using TOrvoVanillaInventories = std::vector<TOrvoVanillaInventory>;

class TdmInventoryImport : public TdmBasic {
public:
    TdmInventoryImport();
    QString ClassName() const override { return QStringLiteral("TdmInventoryImport"); }

    static constexpr int ReceiptReasonID = 4;
    static constexpr int HistorySubCategoryID = 74;
    static inline const QString HistorySubject = QStringLiteral("Inventory Imported");

    db::StoredProc* spInsertInventoryItemForImport = nullptr;
    // The whole batch in one call: items, IMEIs and the receipt transaction.
    db::StoredProc* spImportInventoryItems = nullptr;
    db::StoredProc* spGetLineID = nullptr;
    db::StoredProc* spInsertHistoryItem = nullptr;

    // Raises EOrvoException for a missing invoice number, a repeated serial
    // number or a repeated IMEI, naming the rows (counted from 1).
    static void CheckBatch(const TOrvoVanillaInventories& Inventory, const QString& InvoiceNo);
    // The line of that number on the service of that description; -1 when none.
    int GetLineID(const QString& LineNo, const QString& ServiceDescription);
    void Import(const TOrvoVanillaInventories& Inventory, int BranchCustID, int CompanyID, int EntityID, int StockID, int SupplierCustID,
                const QString& StockDescription, const QString& InvoiceNo, rtl::TDateTime PurchaseDate, rtl::Currency UnitCost);
};

class TOrvoInventoryImport {
public:
    TOrvoInventoryImport() = delete;
    // A data module on the main connection for the one call.
    static void Import(const TOrvoVanillaInventories& Inventory, int BranchCustID, int CompanyID, int EntityID, int StockID,
                       int SupplierCustID, const QString& StockDescription, const QString& InvoiceNo, rtl::TDateTime PurchaseDate,
                       rtl::Currency UnitCost);
};
