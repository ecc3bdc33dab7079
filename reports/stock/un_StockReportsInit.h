#pragma once
// The stock reports' start-up: fills the seams through which the inventory
// windows print them.
#include "core/types/un_Types.h"
#include <QString>
#include <memory>

class TrptInventoryLocation;
class TrptInventoryTransaction;

// Installs TfmViewInventories::PrintInventoryLocation and TInventoryTranSeams::PrintNote.
void RegisterStockReportHooks();
// Fills the report module's entries of the stock reports.
void RegisterStockReportEntries();

// The inventory list's location print: one account (or all), its in-transit
// choice, every detail level, on screen.
std::unique_ptr<TrptInventoryLocation> NewListInventoryLocation(int CustID, TOrvoYesNoBoth InTransit);

// The transfer form's note of a transaction: on screen in a modal preview
// (as PDF when asked), or to the default printer (through PDF when asked).
std::unique_ptr<TrptInventoryTransaction> NewInventoryTransactionNote(const QString& TransactionNo, const QString& Title, bool ToPrinter,
                                                                      bool ViaPdf);
