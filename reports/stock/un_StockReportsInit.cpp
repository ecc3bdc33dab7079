#include "un_StockReportsInit.h"
#include "rpt_InventoryLocation.h"
#include "rpt_InventoryTransaction.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "inventory/itemlist/fm_ViewInventories.h"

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
    TInventoryTranSeams::PrintNote = [](const QString& TransactionNo, const QString& Title, bool ToPrinter, bool ViaPdf) {
        NewInventoryTransactionNote(TransactionNo, Title, ToPrinter, ViaPdf)->Print();
    };
    TfmViewInventories::PrintInventoryLocation = [](int CustID, TOrvoYesNoBoth InTransit) {
        NewListInventoryLocation(CustID, InTransit)->Print();
    };
}
