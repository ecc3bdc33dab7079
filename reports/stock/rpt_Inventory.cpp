/*
 * Builds a stock listing by laying out heading and cell tables in the constructor and binding each
 * cell to a dataset field by name. The customer or group choice travels through the parameter
 * object behind DataInterface(), and LoadData hands it over just before the base class loads.
 * FCustGroupID, with -1 for no group, is shared by the loading, the group bands and the account
 * heading, so the customer or group has to be chosen before the data is loaded.
 */
#include "rpt_Inventory.h"
#include "un_StockReportText.h"
#include "platform/data/DataSet.h"

using stocklayout::Caption;
using stocklayout::Put;

TrptInventory::TrptInventory(QWidget* AOwner) : TrptCustomerOrCustGroup(AOwner)
{
    setObjectName(QStringLiteral("rptInventory"));
    using namespace report;
    const struct {
        const char* Name;
        const char* Text;
        double Left, Width;
        bool Right;
    } headings[] = {{"lblStock", "Stock", 1, 44, false},           {"lblSerialNo", "Serial No.", 46, 30, false},
                    {"lblInvNo", "Inv. No.", 77, 20, false},       {"lblPrice", "Price", 98, 18, true},
                    {"lblActualCost", "Actual Cost", 117, 20, true}, {"lblExpiryDate", "Expiry Date", 139, 18, false},
                    {"lblCompany", "Company", 158, 26, false}};
    for (const auto& h : headings) {
        auto& l = ppRegionColumnHeadings->Add<Label>(QString::fromLatin1(h.Name));
        l.caption = QString::fromLatin1(h.Text);
        l.SetBounds(h.Left, 0.8, h.Width, 4);   // in the middle of the heading bar
        l.font = {QStringLiteral("Arial"), 8, true};
        if (h.Right)
            l.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    Band& detail = Report().Detail();
    detail.stretch = true;
    const struct {
        const char* Name;
        const char* Field;
        const char* Format;
        double Left, Width;
        bool Memo, Right;
    } cells[] = {{"dbmStockDesc", "StockDesc", "", 1, 44, true, false},       {"dbmSerialNo", "SerialNo", "", 46, 30, true, false},
                 {"dbmInvoiceNo", "InvoiceNo", "", 77, 20, true, false},      {"dbtPrice", "Price", "#,#0.00", 98, 18, false, true},
                 {"dbtActualCost", "ActualCost", "#,#0.00", 117, 20, false, true},
                 {"dbtExpiryDate", "ExpiryDate", "yyyy/mm/dd", 139, 18, false, false},
                 {"dbmDisplayAs", "displayAs", "", 158, 26, true, false}};
    // Memo and text cells alike are remembered in FStockValues, so the BeforePrint handler below
    // can switch the whole line at once. A cell left out of that list would still print on a row
    // without stock.
    for (const auto& c : cells) {
        if (c.Memo) {
            auto& m = Put<DataMemo>(detail, QString::fromLatin1(c.Name), c.Left, 0.2, c.Width);
            m.fieldName = QString::fromLatin1(c.Field);
            m.stretch = true;
            FStockValues.push_back(&m);
        } else {
            auto& t = Put<DataText>(detail, QString::fromLatin1(c.Name), c.Left, 0.2, c.Width, 8, c.Right);
            t.fieldName = QString::fromLatin1(c.Field);
            t.displayFormat = QString::fromLatin1(c.Format);
            FStockValues.push_back(&t);
        }
    }
    // A row without stock prints its line empty.
    detail.BeforePrint = [this](Band&) {
        // The flag is assigned for every row, not just cleared, so a line hidden for one row comes
        // back for the next row that has stock.
        const bool stock = !DataInterface().ViewDataset()->FieldByName(QStringLiteral("StockDesc")).IsNull();
        for (ReportObject* o : FStockValues)
            o->visible = stock;
    };
    // The account heading only in a group's report, and only for a named account.
    grpAcctName->Header().BeforePrint = [this](Band& Band) {
        Band.visible = FCustGroupID != -1 && !DataInterface().ViewDataset()->FieldByName(QStringLiteral("AcctName")).IsNull();
    };
    SetReportTitle(QStringLiteral("Inventory"));
    BuildGroupBands();
}

un_Inventory::TOrvoInventory& TrptInventory::Params()
{
    // The cast is unchecked and relies on GetDefinition() naming the same adapter type; change
    // both together.
    return static_cast<TOrvoInventoryReportAdapter<un_Inventory::TOrvoInventory>&>(DataInterface()).Params();
}

void TrptInventory::SetCustGroupID(int Value)
{
    // The member drives the layout and the parameter drives the data, so both are set here
    // together.
    FCustGroupID = Value;
    Params().SetCustGroupID(Value);
}

void TrptInventory::LoadData()
{
    // The customer ID is read from the base class, so it must be copied into the parameters before
    // the base call below loads with them.
    Params().SetCustID(GetCustomerID());
    Params().SetCustGroupID(FCustGroupID);
    TrptCustomerOrCustGroup::LoadData();
}
