/*
 * Enters the inventory subsystem's data modules, forms and frames in the test bench's registry
 * under their class and unit names. The single function is a flat list of calls in three runs:
 * modules by type alone, then forms, then frames, the last two each with a factory lambda. No form
 * or frame is built while the list runs; the headers are needed because the templates take the
 * real classes. RegisterInventoryForms calls it before it fills the main menu's own registry,
 * which is a separate list.
 */
#include "inventory/un_InventoryInit.h"
#include "inventory/cart/dm_InventoyCart.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/classifications/fm_StockClassifications.h"
#include "inventory/classifications/un_StockClassifications.h"
#include "inventory/import/dm_InventoryImport.h"
#include "inventory/import/fm_InventoryImport.h"
#include "inventory/import/fm_InventorySerialNo.h"
#include "inventory/itemform/fm_ChooseCustomerHardwareContract.h"
#include "inventory/itemform/fm_Inventory.h"
#include "inventory/itemform/fr_InventoryIMEIs.h"
#include "inventory/itemlist/fm_ViewInventories.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/items/dm_InventoryIMEIs.h"
#include "inventory/reasons/fm_InventoryTranEntryDescs.h"
#include "inventory/reasons/un_InventoryTranEntryDescs.h"
#include "inventory/reportdata/dm_InventoryLocation.h"
#include "inventory/reportdata/un_Inventory.h"
#include "inventory/servicestock/fm_ServiceStock.h"
#include "inventory/servicestock/fr_OutServiceCharges.h"
#include "inventory/simswop/fm_SimReplace.h"
#include "inventory/simswop/fm_SimSwop.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stock/fr_SelectStockAcctAndGrouping.h"
#include "inventory/stockforms/fm_ChooseHardwareSuppliers.h"
#include "inventory/stockforms/fm_Stock.h"
#include "inventory/stockforms/fm_StockOfficeLevel.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "inventory/stockforms/fr_SelectStockByGroup.h"
#include "inventory/stockgroups/fm_StockGroups.h"
#include "inventory/stockgroups/un_StockGroups.h"
#include "inventory/transactions/dm_InventoryTrans.h"
#include "inventory/transferaccess/fm_InventoryTransferAccessRights.h"
#include "inventory/transferaccess/fr_InventoryTransferAccessRights.h"
#include "inventory/transfers/dm_InventoryTransfer.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "inventory/transfers/fm_ViewInventoryTrans.h"
#include "inventory/viewex/dm_ViewInventoryEx.h"
#include "inventory/viewex/fm_ViewInventoryEx.h"
#include "shell/devbench/un_TestBenchClasses.h"

// Each entry gives the class three ways: as a type, as a class name string and as a unit name
// string. The compiler checks the type but not the strings, so a renamed class or a copied line
// can build with the old text in it. The unit string is the base name of the header included
// above, for example fm_Stock for inventory/stockforms/fm_Stock.h.
void RegisterInventoryBenchClasses()
{
    // Modules pass no factory; the template argument is all the registry is given to work with.
    // The class name string, the unit string and the type share one spelling here, TdmInventoyCart
    // in dm_InventoyCart, and have to change together.
    TTestBenchClasses::RegisterDataModule<TdmInventoyCart>(QStringLiteral("TdmInventoyCart"), QStringLiteral("dm_InventoyCart"));
    // The unit follows the header, not the prefix of the class: this Tdm class is declared in
    // un_StockClassifications, so a dm_ unit name would point to a header that is not in the list
    // above.
    TTestBenchClasses::RegisterDataModule<TdmStockClassifications>(QStringLiteral("TdmStockClassifications"), QStringLiteral("un_StockClassifications"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryImport>(QStringLiteral("TdmInventoryImport"), QStringLiteral("dm_InventoryImport"));
    TTestBenchClasses::RegisterDataModule<TdmInventories>(QStringLiteral("TdmInventories"), QStringLiteral("dm_Inventories"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryIMEIs>(QStringLiteral("TdmInventoryIMEIs"), QStringLiteral("dm_InventoryIMEIs"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryTranEntryDescs>(QStringLiteral("TdmInventoryTranEntryDescs"), QStringLiteral("un_InventoryTranEntryDescs"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryLocation>(QStringLiteral("TdmInventoryLocation"), QStringLiteral("dm_InventoryLocation"));
    // The type needs its namespace, because un_Inventory is not opened here, while the registered
    // class name leaves it out.
    TTestBenchClasses::RegisterDataModule<un_Inventory::TdmInventory>(QStringLiteral("TdmInventory"), QStringLiteral("un_Inventory"));
    TTestBenchClasses::RegisterDataModule<TdmStocks>(QStringLiteral("TdmStocks"), QStringLiteral("dm_Stocks"));
    TTestBenchClasses::RegisterDataModule<TdmStockGroups>(QStringLiteral("TdmStockGroups"), QStringLiteral("un_StockGroups"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryTrans>(QStringLiteral("TdmInventoryTrans"), QStringLiteral("dm_InventoryTrans"));
    // Shares its unit with TdmInventoryTrans, so the unit name alone does not identify an entry;
    // the class name has to be unique.
    TTestBenchClasses::RegisterDataModule<TdmInventoryTranEntries>(QStringLiteral("TdmInventoryTranEntries"), QStringLiteral("dm_InventoryTrans"));
    TTestBenchClasses::RegisterDataModule<TdmInventoryTransfer>(QStringLiteral("TdmInventoryTransfer"), QStringLiteral("dm_InventoryTransfer"));
    TTestBenchClasses::RegisterDataModule<TdmViewInventoryEx>(QStringLiteral("TdmViewInventoryEx"), QStringLiteral("dm_ViewInventoryEx"));

    // From here on each entry carries a lambda without captures. It runs only when the registry
    // calls it, and each run makes a new form with no owner passed, unlike a dialog opened from
    // another window, which is given that window as owner.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInventoryCart"), QStringLiteral("fm_InventoryCart"), [] { return TfmBasic::Create<TfmInventoryCart>(); });
    // The form for one record and the form for the list are separate classes in the same unit,
    // here and for the reasons and stock groups below. Their names differ by "View" and the
    // plural, so check both strings when copying a pair.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmStockClassification"), QStringLiteral("fm_StockClassifications"), [] { return TfmBasic::Create<TfmStockClassification>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewStockClassifications"), QStringLiteral("fm_StockClassifications"), [] { return TfmBasic::Create<TfmViewStockClassifications>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInventoryImport"), QStringLiteral("fm_InventoryImport"), [] { return TfmBasic::Create<TfmInventoryImport>(); });
    // Forms that RegisterInventoryForms does not offer to the main menu are listed as well, this
    // one among them, so this list is longer than the menu's.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInventorySerialNo"), QStringLiteral("fm_InventorySerialNo"), [] { return TfmBasic::Create<TfmInventorySerialNo>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmChooseCustomerHardwareContract"), QStringLiteral("fm_ChooseCustomerHardwareContract"), [] { return TfmBasic::Create<TfmChooseCustomerHardwareContract>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInventory"), QStringLiteral("fm_Inventory"), [] { return TfmBasic::Create<TfmInventory>(); });
    // A form in a unit with the fr_ prefix. It goes through RegisterForm and TfmBasic because the
    // class decides the call, not the unit name; the frame of the same unit is registered further
    // down.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmEditInventoryIMEI"), QStringLiteral("fr_InventoryIMEIs"), [] { return TfmBasic::Create<TfmEditInventoryIMEI>(); });
    // Also registered with TfmMain under the same string in RegisterInventoryForms, so a new class
    // name has to be changed in both places.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewInventories"), QStringLiteral("fm_ViewInventories"), [] { return TfmBasic::Create<TfmViewInventories>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInventoryTranEntryDesc"), QStringLiteral("fm_InventoryTranEntryDescs"), [] { return TfmBasic::Create<TfmInventoryTranEntryDesc>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewInventoryTranEntryDescs"), QStringLiteral("fm_InventoryTranEntryDescs"), [] { return TfmBasic::Create<TfmViewInventoryTranEntryDescs>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmServiceStock"), QStringLiteral("fm_ServiceStock"), [] { return TfmBasic::Create<TfmServiceStock>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmSimReplace"), QStringLiteral("fm_SimReplace"), [] { return TfmBasic::Create<TfmSimReplace>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmSimSwop"), QStringLiteral("fm_SimSwop"), [] { return TfmBasic::Create<TfmSimSwop>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmChooseHardwareSuppliers"), QStringLiteral("fm_ChooseHardwareSuppliers"), [] { return TfmBasic::Create<TfmChooseHardwareSuppliers>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmStock"), QStringLiteral("fm_Stock"), [] { return TfmBasic::Create<TfmStock>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmStockOfficeLevel"), QStringLiteral("fm_StockOfficeLevel"), [] { return TfmBasic::Create<TfmStockOfficeLevel>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewStocks"), QStringLiteral("fm_ViewStocks"), [] { return TfmBasic::Create<TfmViewStocks>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmStockGroup"), QStringLiteral("fm_StockGroups"), [] { return TfmBasic::Create<TfmStockGroup>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewStockGroups"), QStringLiteral("fm_StockGroups"), [] { return TfmBasic::Create<TfmViewStockGroups>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInventoryTransferAccessRights"), QStringLiteral("fm_InventoryTransferAccessRights"), [] { return TfmBasic::Create<TfmInventoryTransferAccessRights>(); });
    // The factory only creates the window and passes no transaction or customer. The hooks in
    // RegisterInventoryForms open transactions through OpenInventoryTransaction and
    // NewInventoryTransaction instead, which do take an ID.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInventoryTran"), QStringLiteral("fm_InventoryTran"), [] { return TfmBasic::Create<TfmInventoryTran>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewInventoryTrans"), QStringLiteral("fm_ViewInventoryTrans"), [] { return TfmBasic::Create<TfmViewInventoryTrans>(); });
    // The constructor of this form looks at the TViewInventoryExSeams hook to decide whether its
    // transaction command is visible, so the factory should run only after RegisterInventoryForms
    // has finished.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewInventoryEx"), QStringLiteral("fm_ViewInventoryEx"), [] { return TfmBasic::Create<TfmViewInventoryEx>(); });
    // Frames use RegisterFrame with TfrBasic::Create in place of the form calls, and no parent is
    // passed, so whoever runs the factory has to place the frame in a window.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrInventoryIMEIs"), QStringLiteral("fr_InventoryIMEIs"), [] { return TfrBasic::Create<TfrInventoryIMEIs>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrOutServiceCharges"), QStringLiteral("fr_OutServiceCharges"), [] { return TfrBasic::Create<TfrOutServiceCharges>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectStockAcctAndGrouping"), QStringLiteral("fr_SelectStockAcctAndGrouping"), [] { return TfrBasic::Create<TfrSelectStockAcctAndGrouping>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectStockByGroup"), QStringLiteral("fr_SelectStockByGroup"), [] { return TfrBasic::Create<TfrSelectStockByGroup>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrInventoryTransferAccessRights"), QStringLiteral("fr_InventoryTransferAccessRights"), [] { return TfrBasic::Create<TfrInventoryTransferAccessRights>(); });
}
