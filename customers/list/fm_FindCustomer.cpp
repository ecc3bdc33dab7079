/*
 * Searches customers through the find query of the TOrvoCustomers data module and shows the result
 * in the grid inherited from the searchable-select base. AfterConstruction points the grid at the
 * find dataset; RefreshData then hands the search column and the owner filter to the module, loads
 * the rows and arranges the grid's columns. Select and Edit read the current row of that dataset,
 * and UpdateFindCommands keeps the commands in step with it. A picked row leaves through the
 * selected ID, the selected text and FSelectedAcctNo, followed by mrOk.
 */
#include "fm_FindCustomer.h"
#include "fm_ViewCustomers.h"
#include "customers/front/un_OrvoCustomers.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// Listed in GetGridColumns, so it gets a title and a position like the others, but
// ApplyFindColumns keeps it hidden.
const QString HiddenFindColumn = QStringLiteral("HistRefNo");

} // namespace

TfmFindCustomer::TfmFindCustomer(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmFindCustomer"));
    setWindowTitle(QStringLiteral("Find Customer"));
    setWindowFlag(Qt::Tool, true);
    setSizeGripEnabled(true);
    resize(1000, 560);

    using namespace ui::layout;
    Row{Check{&chkFilterEmptyAccOwnerOnly, "chkFilterEmptyAccOwnerOnly", "Filter Empty A/c Owners Only?"},
        Space(12),
        Check{&chkFilterActiveContractsOnly, "chkFilterActiveContractsOnly", "Active Contracts Only?"},
        Stretch(1)}
        .AddTo(SecondaryLayout());

    actSelect->OnExecute = [this](TSecureAction&) { SelectFound(); };
    actEditRec->SetSecurityID(1);
    actEditRec->OnExecute = [this](TSecureAction&) { EditFound(); };
    actInsertRec->SetSecurityID(2);
    actInsertRec->OnExecute = [this](TSecureAction&) { AddCustomer(); };
    // The bases enable the row commands by the list query; this window's row
    // is the find query's, so its state is set last.
    actRefreshControls->AppendToExecute([this] { UpdateFindCommands(); });
    // A change of row runs the refresh action, and through the step appended above also
    // UpdateFindCommands. Without this the commands would keep the state of the row before.
    dbgView->OnSelectionChanged = [this] { ExecuteQuietly(actRefreshControls); };
    // The state is worked out again as the menu opens, so its entries match the find row of that
    // moment.
    ui::Connect(PopupMenu, &QMenu::aboutToShow, this, [this] { UpdateFindCommands(); });
}

void TfmFindCustomer::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    // Set after the base's construction, so that the find dataset is the one the grid ends up
    // with.
    dbgView->SetDataSet(FindDataSet());
    UpdateFindCommands();
}

void TfmFindCustomer::showEvent(QShowEvent* Event)
{
    TfmDBSearchableSelect::showEvent(Event);
    // Set again after the base's own show handling, so that the find query's row has the last word
    // on the commands.
    UpdateFindCommands();
}

TfmDBSearchableDef TfmFindCustomer::GetDefinition() const
{
    // The edit form class is read from TfmViewCustomers at each call, so it has to be installed
    // there before the definition is asked for.
    return {DataInterfaceClassOf<TOrvoCustomers>(), TfmViewCustomers::CustomerEditFormClass, QStringLiteral("CustID")};
}

TfmDBSearchableSelectDef TfmFindCustomer::GetSelectDefinition() const { return {QStringLiteral("AcctName")}; }

std::vector<TDBGridColumn> TfmFindCustomer::GetGridColumns() const
{
    return {{QStringLiteral("AcctNo"), QStringLiteral("A/c No"), 80},
            {QStringLiteral("AcctNo_External"), QStringLiteral("A/c No (Ext)"), 80},
            {QStringLiteral("AcctName"), QStringLiteral("A/c Name"), 200},
            {QStringLiteral("LineNo"), QStringLiteral("Line No"), 100},
            {QStringLiteral("Status"), QStringLiteral("Status"), 80},
            {QStringLiteral("ported"), QStringLiteral("Ported/Advertised Number?"), 60},
            {QStringLiteral("triggerNo"), QStringLiteral("Trigger No"), 100},
            {QStringLiteral("ContactName"), QStringLiteral("Contact Name"), 150},
            {QStringLiteral("BankAcctNo"), QStringLiteral("Bank A/c No"), 100},
            {QStringLiteral("U_OwnerName"), QStringLiteral("A/c Owner"), 130},
            {QStringLiteral("U_ServiceName"), QStringLiteral("CSM"), 130},
            {QStringLiteral("U_TechName"), QStringLiteral("OPS Person"), 130},
            {QStringLiteral("Address1"), QStringLiteral("Address1"), 150},
            {QStringLiteral("Address2"), QStringLiteral("Address2"), 150},
            {QStringLiteral("City"), QStringLiteral("City"), 100},
            {QStringLiteral("Zip"), QStringLiteral("Zip"), 60},
            {QStringLiteral("StreetAddress1"), QStringLiteral("Street Address1"), 150},
            {QStringLiteral("StreetAddress2"), QStringLiteral("Street Address2"), 150},
            {QStringLiteral("StreetAddress3"), QStringLiteral("Street Address3"), 150},
            {QStringLiteral("StreetCity"), QStringLiteral("Street City"), 100},
            {QStringLiteral("StreetZip"), QStringLiteral("Street Zip"), 60},
            {QStringLiteral("LineDescription"), QStringLiteral("Line Description"), 150},
            {QStringLiteral("Invoice_Number"), QStringLiteral("Invoice_Number"), 100},
            {QStringLiteral("ReferenceNo"), QStringLiteral("Reference No."), 100},
            {HiddenFindColumn, QStringLiteral("History Reference No"), 100},
            {QStringLiteral("ContractID"), QStringLiteral("ContractID"), 80}};
}

// The cast is unchecked and rests on GetDefinition naming TOrvoCustomers as the data class; change
// both together.
TOrvoCustomers& TfmFindCustomer::Customers() const { return static_cast<TOrvoCustomers&>(*DataModule()); }

db::DataSet* TfmFindCustomer::FindDataSet() const { return Customers().FindCustomerDataset(); }

bool TfmFindCustomer::GetFilterEmptyAccOwnerOnly() const { return chkFilterEmptyAccOwnerOnly->isChecked(); }
void TfmFindCustomer::SetFilterEmptyAccOwnerOnly(bool Value) { chkFilterEmptyAccOwnerOnly->setChecked(Value); }
bool TfmFindCustomer::GetFilterActiveContractsOnly() const { return chkFilterActiveContractsOnly->isChecked(); }
void TfmFindCustomer::SetFilterActiveContractsOnly(bool Value) { chkFilterActiveContractsOnly->setChecked(Value); }
// The user filter is kept in the data module, while the two checkbox filters above are kept in the
// boxes themselves.
int TfmFindCustomer::GetFilterUserID() const { return Customers().GetFilterUserID(); }
void TfmFindCustomer::SetFilterUserID(int Value) { Customers().SetFilterUserID(Value); }

void TfmFindCustomer::RefreshData()
{
    // Stopped before the length test, so a pending timeout is dropped even when the text turns out
    // too short.
    GetTimer()->stop();
    // With a minimum length of 3, "ab" returns here: the rows on show stay, and the history does
    // not get the text.
    if (GetSearchText().length() < GetMinSearchLen())
        return;
    // Text and column are set before the load, which takes only the owner filter as an argument.
    ApplySearchText();
    Customers().SetSearchColumn(GetDBSearchColumn());
    Customers().LoadFindCustomer(GetFilterEmptyAccOwnerOnly());
    // Done after the load, because it works on the columns the grid has at that moment. If the
    // load throws, neither this nor the history update is reached.
    ApplyFindColumns();
    UpdateSearchHistory();
}

// Works in two passes: the first goes through the grid's columns and hides those GetGridColumns
// does not list, the second goes through the list and gives the columns found their title, width
// and place.
void TfmFindCustomer::ApplyFindColumns()
{
    const std::vector<TDBGridColumn> columns = GetGridColumns();
    for (int c = 0; c < dbgView->ColumnCount(); ++c) {
        const QString field = dbgView->ColumnFieldName(c);
        const bool listed = std::any_of(columns.begin(), columns.end(), [&](const TDBGridColumn& g) {
            return g.FieldName.compare(field, Qt::CaseInsensitive) == 0;
        });
        dbgView->SetColumnVisible(c, listed && field.compare(HiddenFindColumn, Qt::CaseInsensitive) != 0);
    }
    int position = 0;
    for (const TDBGridColumn& g : columns) {
        // Looked up anew in each round, since the moves of earlier rounds may have shifted the
        // columns.
        const int c = dbgView->ColumnOfField(g.FieldName);
        // A field the grid lacks uses up no position: if AcctNo lands at 0 and AcctNo_External is
        // absent, AcctName goes to 1.
        if (c < 0)
            continue;
        dbgView->SetColumnTitle(c, g.Title);
        // Widths are set in the first pass only, so that a width the user drags later survives the
        // next search. The flag changes after the loop; set inside it, only the first column would
        // be sized.
        if (!FColumnsSized)
            dbgView->SetColumnWidth(c, g.Width);
        dbgView->MoveColumn(c, position++);
    }
    FColumnsSized = true;
}

// Active is asked before IsEmpty, so a dataset that is not open yet counts as having no row.
bool TfmFindCustomer::HasFindRow() const
{
    const db::DataSet* ds = FindDataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

// Select, Edit and Save Results need a row, while Add needs only the edit form: after a search
// without hits, with the form installed, Add alone stays enabled. The select button and menu item
// are set one by one beside their action.
void TfmFindCustomer::UpdateFindCommands()
{
    const bool row = HasFindRow();
    const bool hasForm = bool(TfmViewCustomers::CustomerEditFormClass);
    actSelect->SetEnabled(row);
    tbtSelect->setEnabled(row);
    miSelect->setEnabled(row);
    actEditRec->SetEnabled(row && hasForm);
    actInsertRec->SetEnabled(hasForm);
    actSaveResults->SetEnabled(row);
}

// Checks the row itself, so it does not depend on the command having been disabled in time. The
// modal result is set last, when the ID, name and account number for the caller are already in
// place.
void TfmFindCustomer::SelectFound()
{
    if (!HasFindRow())
        return;
    db::DataSet& ds = *FindDataSet();
    SetSelectedID(ds.FieldByName(QStringLiteral("CustID")).AsInteger());
    SetSelectedText(ds.FieldByName(QStringLiteral("AcctName")).AsString());
    FSelectedAcctNo = ds.FieldByName(QStringLiteral("AcctNo")).AsString();
    SetModalResult(ui::ModalResult::mrOk);
}

void TfmFindCustomer::EditFound()
{
    if (!HasFindRow() || !TfmViewCustomers::CustomerEditFormClass)
        return;
    // The form belongs to this function and is destroyed on return, also when ShowInMode throws.
    std::unique_ptr<TfmBasicDBEdit> form(TfmViewCustomers::CustomerEditFormClass());
    form->ShowInMode(TUpdateKind::ukModify, FindDataSet()->FieldByName(QStringLiteral("CustID")).AsInteger());
}

// Needs no current row, unlike EditFound, and passes no ID.
void TfmFindCustomer::AddCustomer()
{
    if (!TfmViewCustomers::CustomerEditFormClass)
        return;
    std::unique_ptr<TfmBasicDBEdit> form(TfmViewCustomers::CustomerEditFormClass());
    form->ShowInMode(TUpdateKind::ukInsert);
}
