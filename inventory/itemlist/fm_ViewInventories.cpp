/*
 * Shows the searchable grid of inventory items with its filter row, and doubles as the modal
 * picker for one item. The constructor builds the controls and AfterConstruction gives them their
 * starting filters. Location, in-transit and written-off choices go to the list object behind
 * Front() as they change, while faulty, trackable and IMEI are read from the controls in
 * InitRefreshData when a refresh starts. Marked rows leave as transfer entries through
 * GetBookmarkedItems, which AddToCart feeds to the write-off cart.
 */
#include "fm_ViewInventories.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/itemform/fm_Inventory.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/frames/fr_YesNoBoth.h"
#include "shell/frames/kvxLabelEditButton_X.h"

#include "core/controls/un_RadioGroup.h"
#include "platform/ui/ui_Boundary.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <memory>

namespace {
constexpr int ItemSecurityID = 128;
constexpr int AddItemSecurityID = 132;
// The three written-off columns, 14th to 16th.
const QStringList WrittenOffFields{QStringLiteral("WrittenOffDate"), QStringLiteral("WrittenOffBy"), QStringLiteral("WriteOffReason")};
} // namespace

// The actions are made before the layout because lebLocation is tied to one of them. The layout
// then creates each control and stores it through the member's address, so no control pointer may
// be used above it.
TfmViewInventories::TfmViewInventories(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewInventories"));
    setWindowTitle(QStringLiteral("View Inventories"));
    resize(1000, 520);
    secaLocation = NewSecureAction(ActionList, "secaLocation", QStringLiteral("..."), {}, [this] { PickLocation(); });
    // It has no handler here: CheckViewPerm asks it whether the user may change the written-off
    // filter.
    secaAllowViewWrittenOff = NewSecureAction(ActionList, "secaAllowViewWrittenOff", QStringLiteral("Include Written Off"), {}, 221);
    secaAddInventoryToCart =
        NewSecureAction(ActionList, "secaAddInventoryToCart", QStringLiteral("> Write Off List"), {}, 219, [this] { AddToCart(); });
    actPrint = NewSecureAction(ActionList, "actPrint", QStringLiteral("&Print"), {}, [this] { Print(); });

    using namespace ui::layout;
    Column{Row{Check{&chkLocation, "chkLocation", QString()}, Widget<TkvxLabelEditButtonXID>{&lebLocation, "lebLocation"}.MinWidth(300),
               Widget<TfrYesNoBoth>{&rgInTransit, "rgInTransit"}, Widget<TfrYesNoBoth>{&rgWrittenOff, "rgWrittenOff"},
               Widget<TfrYesNoBoth>{&frTrackable, "frTrackable"}, Widget<TfrYesNoBoth>{&frFaulty, "frFaulty"}, Stretch()},
           Row{Check{&chkIMEI, "chkIMEI", QStringLiteral("IMEI:")}, Edit{&edtIMEI, "edtIMEI"}.MaxLength(20),
               Label{&lblWrittenOffNote, "lblWrittenOffNote", QStringLiteral("Note: Written off items show last location.")},
               Label{&lblAllocatableNote, "lblAllocatableNote", QStringLiteral("Only allocatable items will be available for selection.")},
               Label{&lblUnassignedNote, "lblUnassignedNote", QStringLiteral("Only unassigned items will be available for selection.")},
               Stretch()}}
        .AddTo(SecondaryLayout());
    lebLocation->LabelControl().SetCaption(QStringLiteral("Location:"));
    lebLocation->EditControl().SetReadOnly(true);
    lebLocation->ButtonControl().SetCaption(QStringLiteral("..."));
    lebLocation->SetAction(secaLocation);
    // The location box starts unticked, so there is nothing to pick for yet; LocationTicked
    // enables the button.
    secaLocation->SetEnabled(false);
    rgInTransit->rgrYesNoBoth->setTitle(QStringLiteral(" In Transit "));
    rgWrittenOff->rgrYesNoBoth->setTitle(QStringLiteral("Written Off"));
    frTrackable->rgrYesNoBoth->setTitle(QStringLiteral("Trackable"));
    frFaulty->rgrYesNoBoth->setTitle(QStringLiteral("Faulty"));
    // Hidden to match the unticked IMEI box; the toggled connection below shows it. Hiding keeps
    // the typed text, which is why InitRefreshData tests the tick and not the text.
    edtIMEI->setVisible(false);
    lblAllocatableNote->setVisible(false);
    lblUnassignedNote->setVisible(false);
    ui::Connect(chkLocation, &QCheckBox::toggled, this, [this] { LocationTicked(); });
    ui::Connect(chkIMEI, &QCheckBox::toggled, edtIMEI, &QWidget::setVisible);
    actEditRec->SetSecurityID(ItemSecurityID);
    actInsertRec->SetSecurityID(AddItemSecurityID);
    ResourceHelper::AddActionImages(ImageList)(actPrint, QStringLiteral("Print"));
    secaAddInventoryToCart->setIcon(
        ImageList.Icon(ResourceHelper::AddImageListFromIconResources(ImageList, QStringLiteral("GarbageTruck"))));
    // The write-off button follows Edit.
    ui::Connect(actEditRec, &QAction::changed, this, [this] { secaAddInventoryToCart->SetEnabled(actEditRec->GetEnabled()); });
    // The connection above acts only when Edit changes, so the starting state is set by hand.
    secaAddInventoryToCart->SetEnabled(false);
}

TfmViewInventories::~TfmViewInventories() = default;

void TfmViewInventories::AfterConstruction()
{
    // The base part goes first, and the toolbar and popup menu are then treated as optional.
    TfmDBSearchableSelect::AfterConstruction();
    if (tbMain) {
        tbMain->addAction(actPrint);
        tbMain->addAction(secaAddInventoryToCart);
    }
    if (PopupMenu) {
        auto* item = PopupMenu->addAction(QStringLiteral(">= Write Off List"));
        item->setObjectName(QStringLiteral("miAddInventoryToCart"));
        ui::Connect(item, &QAction::triggered, secaAddInventoryToCart, [this] { secaAddInventoryToCart->Execute(); });
        // The menu item is an action of its own, so it has to copy the enabled and visible state
        // whenever the secured action changes, including the hiding done in CheckViewPerm.
        ui::Connect(secaAddInventoryToCart, &QAction::changed, item,
                    [this, item] { item->setEnabled(secaAddInventoryToCart->isEnabled()), item->setVisible(secaAddInventoryToCart->isVisible()); });
    }
    // The hook is tested once, at this point: a report installed later shows only in forms
    // constructed after it.
    actPrint->SetVisible(bool(PrintInventoryLocation));
    Front().SetInTransit(TOrvoYesNoBoth::ynbBoth);
    rgInTransit->SetYesNoBoth(TOrvoYesNoBoth::ynbBoth);
    SetWrittenOffStatus(TOrvoYesNoBoth::ynbNo);
    SetFaulty(TOrvoYesNoBoth::ynbNo);
    // idClicked reports clicks on the buttons, not checks made by code, so the setters update both
    // the frame and the list themselves.
    ui::Connect(rgInTransit->rgrYesNoBoth->ButtonGroup(), &QButtonGroup::idClicked, this,
                [this] { Front().SetInTransit(rgInTransit->GetYesNoBoth()); });
    ui::Connect(rgWrittenOff->rgrYesNoBoth->ButtonGroup(), &QButtonGroup::idClicked, this,
                [this] { SetWrittenOffStatus(rgWrittenOff->GetYesNoBoth()); });
    SetSearchColumn(QStringLiteral("SerialNo"));
    // When SerialNo could not be selected, the first search column is taken, provided there is
    // one.
    if (GetSearchColumn() != QStringLiteral("SerialNo") && cboSearchColumns->count() > 0)
        cboSearchColumns->setCurrentIndex(0);
    // Connected after the first search column is chosen, so that choice does not run it. A later
    // change drops the header sort together with its arrow, keeping the two in step.
    ui::Connect(cboSearchColumns, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        Front().SetSortColumn(QString());
        dbgView->ClearSortIndicator();
    });
    dbgView->OnTitleClick = [this](int Column) { TitleClicked(Column); };
    CheckViewPerm();
}

TfmDBSearchableDef TfmViewInventories::GetDefinition() const
{
    // The list class named here is what Front() casts to, so the two must be changed together.
    return {DataInterfaceClassOf<TOrvoInventories>(), FormDBEditClassOf<TfmInventory>(), QStringLiteral("InventoryID")};
}

TfmDBSearchableSelectDef TfmViewInventories::GetSelectDefinition() const { return {QStringLiteral("SerialNo")}; }

std::vector<TDBGridColumn> TfmViewInventories::GetGridColumns() const
{
    // The field name serves as the title too; columns that need a spaced title are written out in
    // full below.
    const auto column = [](const char* Field, int Width = 100) {
        return TDBGridColumn{QLatin1String(Field), QLatin1String(Field), Width};
    };
    return {column("SerialNo", 120),       column("HTbarcodeNumber"), column("IMEI", 120),
            column("Description", 150),    column("StockCode"),       column("AcctName", 150),
            column("InTransit", 60),       column("CompanyDescription"), column("InvoiceNo"),
            column("ActualCost", 80),      {QStringLiteral("WrittenOffDate"), QStringLiteral("Written Off Date"), 100},
            {QStringLiteral("WrittenOffBy"), QStringLiteral("Written Off By"), 100},
            {QStringLiteral("WriteOffReason"), QStringLiteral("Write Off Reason"), 100},
            column("OriginalImportDate"),  column("OriginalSourceAccount"), column("StockGroup"),
            column("Trackable", 60),       column("StockID", 60),      column("ProvisioningGrouping"),
            column("ProvisioningPosition", 60)};
}

// The unchecked cast holds because GetDefinition names TOrvoInventories as the data class.
TOrvoInventories& TfmViewInventories::Front() const { return *static_cast<TOrvoInventories*>(DataModule()); }

// The written-off filter is open only when both the caller (SetAllowChangeWrittenOffOnly) and the
// user's right allow it. A call that comes before the controls exist stops after the base check.
void TfmViewInventories::CheckViewPerm()
{
    TfmDBSearchableSelect::CheckViewPerm();
    if (!rgWrittenOff)
        return;
    rgWrittenOff->setEnabled(FAllowChangeWrittenOff && secaAllowViewWrittenOff->GetAllowEnabled());
    secaAddInventoryToCart->SetVisible(secaAddInventoryToCart->GetAllowEnabled());
}

void TfmViewInventories::SetAllowOnlyAllocatedCust(bool Value)
{
    // Stored before the tick below, because setChecked runs LocationTicked at once, and that must
    // already see the flag to leave the pick button alone.
    FAllowOnlyAllocatedCust = Value;
    if (Value)
        chkLocation->setChecked(true);
    // Pinning locks the tick box and the pick button. Releasing leaves the box ticked, so the
    // current account stays in force until the user unticks it.
    chkLocation->setEnabled(!Value);
    secaLocation->SetEnabled(!Value && chkLocation->isChecked());
}

// Gives -1, meaning no account filter, whenever the location box is unticked.
int TfmViewInventories::GetAllocatedCustID() const { return chkLocation->isChecked() ? Front().GetAllocatedCustID() : -1; }

// While the box is unticked the list gets -1 whatever Value is, and the label keeps its ID. So
// with account 42 shown, unticking filters by -1, and ticking again passes 42 from the label and
// restores it.
void TfmViewInventories::SetAllocatedCustID(int Value)
{
    if (!chkLocation->isChecked()) {
        Front().SetAllocatedCustID(-1);
        return;
    }
    // Both the list and the label must already hold the account. Testing the list alone would
    // leave a stale label, and the return spares a name lookup.
    if (Value == Front().GetAllocatedCustID() && lebLocation->GetID() == Value)
        return;
    Front().SetAllocatedCustID(Value);
    lebLocation->SetID(Value);
    lebLocation->EditControl().SetText(Value == -1 ? QString() : Front().AccountName(Value));
}

// Feeds the label's own ID back through SetAllocatedCustID, which turns it into -1 when the box
// has just been unticked.
void TfmViewInventories::LocationTicked()
{
    if (!FAllowOnlyAllocatedCust)
        secaLocation->SetEnabled(chkLocation->isChecked());
    SetAllocatedCustID(lebLocation->GetID());
}

void TfmViewInventories::PickLocation()
{
    int id = lebLocation->GetID();
    // Without an installed picker, or when it returns false, the account stays as it was.
    if (TfrSelectAccount::PickCustomer && TfrSelectAccount::PickCustomer(id))
        SetAllocatedCustID(id);
}

TOrvoYesNoBoth TfmViewInventories::GetInTransit() const { return Front().GetInTransit(); }

void TfmViewInventories::SetInTransit(TOrvoYesNoBoth Value)
{
    // Returns only when the list and the radio buttons agree on Value; if either differs, both are
    // set.
    if (Value == Front().GetInTransit() && rgInTransit->GetYesNoBoth() == Value)
        return;
    Front().SetInTransit(Value);
    rgInTransit->SetYesNoBoth(Value);
}

void TfmViewInventories::SetAllowChangeInTransit(bool Value) { rgInTransit->setEnabled(Value); }

TOrvoYesNoBoth TfmViewInventories::GetWrittenOffStatus() const { return Front().GetWrittenOffStatus(); }

void TfmViewInventories::SetWrittenOffStatus(TOrvoYesNoBoth Value)
{
    // The status must reach the list before ShowWrittenOffColumns, which reads it back from there.
    rgWrittenOff->SetYesNoBoth(Value);
    Front().SetWrittenOffStatus(Value);
    ShowWrittenOffColumns();
}

void TfmViewInventories::SetAllowChangeWrittenOffOnly(bool Value)
{
    FAllowChangeWrittenOff = Value;
    CheckViewPerm();
}

// Read from the frame, not the list, because the list receives this filter only in
// InitRefreshData.
TOrvoYesNoBoth TfmViewInventories::GetFaulty() const { return frFaulty->GetYesNoBoth(); }
void TfmViewInventories::SetFaulty(TOrvoYesNoBoth Value) { frFaulty->SetYesNoBoth(Value); }
bool TfmViewInventories::GetUnassignedOnly() const { return Front().GetUnassignedOnly(); }

void TfmViewInventories::SetUnassignedOnly(bool Value)
{
    Front().SetUnassignedOnly(Value);
    lblUnassignedNote->setVisible(Value);
}

bool TfmViewInventories::GetAllocatableOnly() const { return Front().GetAllocatableOnly(); }

void TfmViewInventories::SetAllocatableOnly(bool Value)
{
    Front().SetAllocatableOnly(Value);
    lblAllocatableNote->setVisible(Value);
}

void TfmViewInventories::SetExcludeServiceStock(bool Value) { Front().SetExcludeServiceStock(Value); }

// The columns show for both "yes" and "both", and hide only for "no". They are found by field
// name, so their place in the grid does not matter, and a missing one is passed over.
void TfmViewInventories::ShowWrittenOffColumns()
{
    const bool show = Front().GetWrittenOffStatus() != TOrvoYesNoBoth::ynbNo;
    for (const QString& field : WrittenOffFields)
        if (const int column = dbgView->ColumnOfField(field); column >= 0)
            dbgView->SetColumnVisible(column, show);
}

// Hands over the filters that have no click handler, so changing them takes effect with the next
// refresh. An unticked IMEI box sends an empty text even if the hidden edit still holds one.
void TfmViewInventories::InitRefreshData()
{
    TfmDBSearchableSelect::InitRefreshData();
    Front().SetFaulty(frFaulty->GetYesNoBoth());
    Front().SetTrackable(frTrackable->GetYesNoBoth());
    Front().SetIMEI(chkIMEI->isChecked() ? edtIMEI->text() : QString());
}

void TfmViewInventories::RefreshData()
{
    TfmDBSearchableSelect::RefreshData();
    // Applied again after the load, so the columns match the status of the rows now shown.
    ShowWrittenOffColumns();
}

// Only columns that can be searched can be sorted. The check goes by title while the list gets the
// field name, which differ for a column such as "Written Off Date" (WrittenOffDate). Clicking
// another title clears the sort.
void TfmViewInventories::TitleClicked(int Column)
{
    const QString title = dbgView->ColumnTitle(Column);
    if (GetSearchColumns().contains(title)) {
        Front().SetSortColumn(dbgView->ColumnFieldName(Column));
        dbgView->SetSortIndicator(Column, Qt::AscendingOrder);
    } else {
        Front().SetSortColumn(QString());
        dbgView->ClearSortIndicator();
    }
}

// Reading the entries moves the dataset's current record, so the record number and the marked rows
// are noted first and put back afterwards. Items is emptied even when nothing is chosen.
void TfmViewInventories::GetBookmarkedItems(TInventoryTranItemEntries& Items)
{
    Items.clear();
    TOrvoIDStringList chosen;
    GetSelectedItems(QStringLiteral("InventoryID"), QStringLiteral("SerialNo"), chosen);
    if (chosen.Count() == 0)
        return;
    db::DataSet* ds = DataSource();
    const int current = ds->RecNo();
    const std::vector<int> marked = dbgView->SelectedRows();
    {
        // The block ends the disabling before the marks are restored, and the record is put back
        // while the controls are still disabled.
        db::ControlsDisabled disabled(ds);
        ReadEntries(*ds, chosen, Items);
        ds->SetRecNo(current);
    }
    // The grid follows the record it is moved to; the marks stay as they were.
    for (int row : marked)
        dbgView->SelectRow(row, true);
}

// Looks each chosen ID up in the open dataset and skips those not found, so Items can be shorter
// than Chosen. Ds is left on the last record found; the caller moves it back.
void TfmViewInventories::ReadEntries(db::DataSet& Ds, const TOrvoIDStringList& Chosen, TInventoryTranItemEntries& Items)
{
    db::DataSet* ds = &Ds;
    for (int i = 0; i < Chosen.Count(); ++i) {
        if (!ds->Locate(QStringLiteral("InventoryID"), Chosen.GetObjectID(i)))
            continue;
        auto entry = std::make_shared<TInventoryTranItemEntry>();
        entry->SetInventoryID(Chosen.GetObjectID(i));
        entry->setAccount(ds->FieldByName(QStringLiteral("AcctName")).AsString());
        entry->setSerialNo(ds->FieldByName(QStringLiteral("SerialNo")).AsString());
        entry->setStockDescr(ds->FieldByName(QStringLiteral("Description")).AsString());
        entry->setInTransit(ds->FieldByName(QStringLiteral("InTransit")).AsBoolean());
        entry->setAllocatable(ds->FieldByName(QStringLiteral("allocatable")).AsBoolean());
        Items.push_back(entry);
    }
}

void TfmViewInventories::AddToCart()
{
    TInventoryTranItemEntries items;
    GetBookmarkedItems(items);
    // The cart also gets this form's refresh action along with the entries.
    TfmInventoryCart::ShowCart()->AddInventoryItems(items, actRefresh);
}

void TfmViewInventories::Print()
{
    if (PrintInventoryLocation)
        PrintInventoryLocation(GetAllocatedCustID(), GetInTransit());
}

// InventoryID and SerialNo are written only on OK; after a cancel the caller's values are
// untouched.
bool PickAllocatableInventoryItem(int CustID, int& InventoryID, QString& SerialNo)
{
    std::unique_ptr<TfmViewInventories> picker(TfmBasic::Create<TfmViewInventories>());
    // Must come before SetAllocatedCustID: it ticks the location box, and with the box unticked
    // the account would be stored as -1.
    picker->SetAllowOnlyAllocatedCust(true);
    picker->SetAllocatedCustID(CustID);
    picker->SetUnassignedOnly(true);
    picker->SetAllocatableOnly(true);
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return false;
    InventoryID = picker->GetSelectedID();
    SerialNo = picker->GetSelectedText();
    return true;
}
