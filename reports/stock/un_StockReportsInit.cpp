/*
 * Connects the stock reports to the windows and the report catalogue that start them. Two builder
 * functions return a configured but unprinted report that the caller owns.
 * RegisterStockReportHooks installs lambdas that build such a report and print it straight away,
 * while RegisterStockReportEntries gives the catalogue lambdas that turn a filled-in form into a
 * report in a batch. Both registration functions have to run before the hooks or entries they fill
 * are used.
 */
#include "un_StockReportsInit.h"
#include "fm_RPTInventoryLocation.h"
#include "fm_RPTStockForms.h"
#include "rpt_Inventory.h"
#include "rpt_InventoryLocation.h"
#include "rpt_InventoryTransaction.h"
#include "rpt_InventoryWrittenOff.h"
#include "rpt_Stock.h"
#include "rpt_StockReorder.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "inventory/itemlist/fm_ViewInventories.h"

// Nothing is printed here, so a caller can still change the settings before calling Print.
std::unique_ptr<TrptInventoryLocation> NewListInventoryLocation(int CustID, TOrvoYesNoBoth InTransit)
{
    std::unique_ptr<TrptInventoryLocation> r(TfmBasic::Create<TrptInventoryLocation>());
    r->SetCustID(CustID);
    r->SetInTransit(InTransit);
    r->SetShowOffices(true);
    r->SetShowLocations(true);
    r->SetShowStockDescription(true);
    r->SetShowInventoryItem(true);
    r->Destination = TOrvoReportDestination::rdScreen;
    r->ModalPreview = true;
    return r;
}

std::unique_ptr<TrptInventoryTransaction> NewInventoryTransactionNote(const QString& TransactionNo, const QString& Title, bool ToPrinter,
                                                                      bool ViaPdf)
{
    std::unique_ptr<TrptInventoryTransaction> r(TfmBasic::Create<TrptInventoryTransaction>());
    r->SetTransactionNo(TransactionNo);
    r->SetReportTitle(Title);
    // ViaPdf sets a different switch on each path: printing through PDF for the printer,
    // previewing as PDF for the screen. The modal flag matters only for the screen and is left
    // alone for the printer.
    if (ToPrinter) {
        r->Destination = TOrvoReportDestination::rdPrinter;
        r->DoPrintToPrinterViaPDF = ViaPdf;
    } else {
        r->Destination = TOrvoReportDestination::rdScreen;
        r->ModalPreview = true;
        r->DoPreviewAsPDF = ViaPdf;
    }
    return r;
}

void RegisterStockReportHooks()
{
    // The temporary unique_ptr lives until the end of the statement, so the report exists for the
    // whole of Print and is destroyed once it returns. Code that needs the report afterwards has
    // to keep the pointer from the builder instead.
    TInventoryTranSeams::PrintNote = [](const QString& TransactionNo, const QString& Title, bool ToPrinter, bool ViaPdf) {
        NewInventoryTransactionNote(TransactionNo, Title, ToPrinter, ViaPdf)->Print();
    };
    TfmViewInventories::PrintInventoryLocation = [](int CustID, TOrvoYesNoBoth InTransit) {
        NewListInventoryLocation(CustID, InTransit)->Print();
    };
}

// Each entry pairs a catalogue key with the form type that collects its choices. Five of the six
// queue the report their form builds with NewReport.
void RegisterStockReportEntries()
{
    TReportCatalogue::Fill(QStringLiteral("actRptStock"), CatalogueFill<TfmRPTStockReport>([](TfmRPTStockReport& f, TOrvoCustomBatcher& b) {
                               QueueReport(b, f.NewReport());
                           }));
    TReportCatalogue::Fill(QStringLiteral("secaStockWrittenOff"),
                           CatalogueFill<TfmRPTStockWrittenOff>(
                               [](TfmRPTStockWrittenOff& f, TOrvoCustomBatcher& b) { QueueReport(b, f.NewReport()); }));
    // This form supplies only a contact, customer and customer group, so the report is created
    // inside the batch's own list and filled from those three. The pointer is used just to set it
    // up and is not deleted here.
    TReportCatalogue::Fill(QStringLiteral("actRptInventory"),
                           CatalogueFill<TfmRPTCustomerOrCustGroup>([](TfmRPTCustomerOrCustGroup& f, TOrvoCustomBatcher& b) {
                               auto* r = b.Reports().Add<TrptInventory>();
                               r->ContactID = f.GetContactID();
                               r->SetCustomerID(f.GetCustID());
                               r->SetCustGroupID(f.GetCustGroupID());
                           }));
    TReportCatalogue::Fill(QStringLiteral("secaMonthlyStockReorder"),
                           CatalogueFill<TfmRPTStockReorder>(
                               [](TfmRPTStockReorder& f, TOrvoCustomBatcher& b) { QueueReport(b, f.NewReport()); }));
    TReportCatalogue::Fill(QStringLiteral("secaWeeklyStockDistributionReport"),
                           CatalogueFill<TfmRptInterOfficeStockDistributionWeekly>(
                               [](TfmRptInterOfficeStockDistributionWeekly& f, TOrvoCustomBatcher& b) { QueueReport(b, f.NewReport()); }));
    TReportCatalogue::Fill(QStringLiteral("actRptInventoryLocation"),
                           CatalogueFill<TfmRPTInventoryLocation>(
                               [](TfmRPTInventoryLocation& f, TOrvoCustomBatcher& b) { QueueReport(b, f.NewReport()); }));
}
