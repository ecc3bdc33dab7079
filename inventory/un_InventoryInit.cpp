/*
 * Connects the inventory subsystem to the rest of the program at start-up. One function pairs
 * domain interfaces with their classes in the object factory; the other registers windows by class
 * name and fills hooks that other subsystems call, so that those need not include inventory
 * headers. The hooks are static function objects shared by the whole program, and whatever runs
 * before they are filled finds them unset.
 */
#include "un_InventoryInit.h"
#include "catalogue/services/un_ServiceFormSeams.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "inventory/classifications/fm_StockClassifications.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/itemlist/fm_ViewInventories.h"
#include "inventory/items/un_OrvoInventory.h"
#include "inventory/reasons/fm_InventoryTranEntryDescs.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stock/un_OrvoStock.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "inventory/stockgroups/fm_StockGroups.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "inventory/transactions/un_OrvoInventoryTranEntry.h"
#include "inventory/itemform/un_InventoryFormSeams.h"
#include "inventory/transferaccess/fm_InventoryTransferAccessRights.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "inventory/transfers/fm_ViewInventoryTrans.h"
#include "inventory/viewex/un_ViewInventoryExSeams.h"
#include "shell/devbench/fm_TestWindow.h"
#include "shell/startup/fm_Main.h"
// The bulk import, the extended view and the service form's stock and charges.
#include "inventory/import/fm_InventoryImport.h"
#include "inventory/servicestock/fm_ServiceStock.h"
#include "inventory/servicestock/fr_OutServiceCharges.h"
#include "inventory/viewex/fm_ViewInventoryEx.h"

// Each call pairs an interface with the class that implements it. A pair left out still compiles,
// so a new domain class has to be added here by hand.
void RegisterInventoryDomainClasses()
{
    TOrvoDomainObjectFactory::RegisterClass<IOrvoInventory, TOrvoInventory>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoInventoryTran, TOrvoInventoryTran>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoInventoryTranEntry, TOrvoInventoryTranEntry>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoStock, TOrvoStock>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoInventoryTranEntryDesc, TOrvoInventoryTranEntryDesc>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoStockGroup, TOrvoStockGroup>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoStockClassification, TOrvoStockClassification>();
}

void RegisterInventoryForms()
{
    // The bench list goes along with the menu registration, so a caller of this function does not
    // have to call it separately.
    RegisterInventoryBenchClasses();
    // The string is the key the menu looks up and has to match the menu's class name; the lambda
    // makes a new window at each call.
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewInventoryTranEntryDescs"),
                               [] { return TfmBasic::Create<TfmViewInventoryTranEntryDescs>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewStockGroups"), [] { return TfmBasic::Create<TfmViewStockGroups>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewStockClassifications"),
                               [] { return TfmBasic::Create<TfmViewStockClassifications>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewStocks"), [] { return TfmBasic::Create<TfmViewStocks>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewInventories"), [] { return TfmBasic::Create<TfmViewInventories>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmInventoryCart"), [] { return TfmBasic::Create<TfmInventoryCart>(); });
    // A temporary TOrvoStocks does the lookup, and the results go into the caller's list, so
    // nothing is kept between calls.
    TServiceFormSeams::StockByClassification = [](int ClassificationID, IOwnedItemList& List) {
        TOrvoStocks().GetStockByClassification(ClassificationID, List);
    };
    // Transfers: the transaction list and form, the access rights, and the
    // hooks of the item form and the test bench.
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewInventoryTrans"), [] { return TfmBasic::Create<TfmViewInventoryTrans>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmInventoryTransferAccessRights"),
                               [] { return TfmBasic::Create<TfmInventoryTransferAccessRights>(); });
    // Opens an existing transaction by its ID, whereas the bench hook below starts a new one for a
    // source customer.
    TInventoryFormSeams::ShowInventoryTran = [](int InvTranID) { OpenInventoryTransaction(InvTranID); };
    TfmTestWindow::Hooks.ShowInventoryTran = [](int SourceCustID) { NewInventoryTransaction(SourceCustID); };
    // The pointer is not kept after Show, which does not wait for the window to close.
    TfmTestWindow::Hooks.ShowInventoryTransferAccessRights = [] { TfmBasic::Create<TfmInventoryTransferAccessRights>()->Show(); };
    // The bulk import, the extended view and the service form's stock and charges.
    TfmMain::RegisterFormClass(QStringLiteral("TfmInventoryImport"), [] { return TfmBasic::Create<TfmInventoryImport>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewInventoryEx"), [] { return TfmBasic::Create<TfmViewInventoryEx>(); });
    TServiceFormSeams::EditServiceStock = [](QWidget* Owner, IOrvoServiceRequiredStock& Stock) { return TfmServiceStock::Edit(Owner, Stock); };
    // The return type is spelled out because the lambda creates a concrete frame but has to yield
    // the interface pointer.
    TServiceFormSeams::ChargesFrame = [](QWidget* Parent) -> IServiceChargesFrame* { return new TfrOutServiceCharges(Parent); };
    // Starts a transaction already filled with the listed items. TfmViewInventoryEx checks this
    // hook in its constructor and hides the command if it is empty, so it has to be set before
    // such a window is made.
    TViewInventoryExSeams::AddToInventoryTran = [](int SrcCustID, const TInventoryTranItemEntries& Entries) {
        NewInventoryTransaction(SrcCustID, Entries);
    };
}
