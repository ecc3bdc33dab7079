/*
 * Shows a bill's item lines in a grid with a one-row total beneath it, and offers two ways to
 * preview the document. DoDataModeAction is the centre: it passes the bill's type, ID, customer
 * and mode to the lines object, refreshes the lines, binds the grid and brings the totals up to
 * date. Posting a line recalculates the totals, and resizing the form or a column realigns them.
 * The invoice and credit-note forms at the end share all of this and differ in their line type,
 * titles and entity interface.
 */
#include "fm_CustInvoice.h"
#include "rpt_Invoice.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "custbills/bills/un_MoneyColumns.h"
#include "custbills/invoices/un_InvoiceList.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/workbench/un_WorkbenchTabs.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Pairs of field name and column heading. ArrangeTotal counts on Total being the seventh column
// shown, so adding, removing or reordering entries before it means changing the count there.
const QList<std::pair<QString, QString>> InvoiceLineColumns = {
    {QStringLiteral("StockDescr"), QStringLiteral("Legend")}, {QStringLiteral("Desc2"), QStringLiteral("Description")},
    {QStringLiteral("Description"), QStringLiteral("Line No")}, {QStringLiteral("Qty"), QStringLiteral("Qty")},
    {QStringLiteral("Price"), QStringLiteral("Unit Price")},  {QStringLiteral("VAT"), QStringLiteral("VAT")},
    {QStringLiteral("Total"), QStringLiteral("Total")},       {QStringLiteral("Vatable"), QStringLiteral("VAT?")}};
const QStringList InvoiceMoneyFields = {QStringLiteral("Price"), QStringLiteral("VAT"), QStringLiteral("Total")};

// The formats the reporting service renders an invoice in, with their codes.
const struct {
    // The text is what the user sees and what PreviewOldFormat compares with "PDF"; the code
    // travels as the combo box item's data. The first entry is the one selected when the form
    // opens.
    const char* Text;
    int Code;
} InvoicePreviewFormats[] = {{"PDF", 1}, {"TXT", 2}, {"XLSX", 4}};

} // namespace

// Reuses the preview action of the base form and adds this form's own actions, grid and total row.
// The lines are not loaded here: that needs LineType, which is pure virtual in this class and
// cannot be called during its construction.
TfmCustomCustInvoice::TfmCustomCustInvoice(QWidget* AOwner) : TfmCustBill(AOwner)
{
    setObjectName(QStringLiteral("fmCustomCustInvoice"));
    setWindowTitle(QStringLiteral("Customer Invoice"));
    actPreview->setText(QStringLiteral("Pre&view..."));
    actPreview->SetHint(QStringLiteral("Preview report"));
    actPreview->OnExecute = [this](TSecureAction&) { Preview(); };
    // Runs the same Preview as the main action, so the two commands give the same result on this
    // form.
    actPreviewByGrouping = NewSecureAction(ActionList1, "actPreviewByGrouping", QStringLiteral("... by Grouping"),
                                           QStringLiteral("Preview report by grouping"), [this] { Preview(); });
    secaPreviewOldFormat = NewSecureAction(ActionList1, "secaPreviewOldFormat", QStringLiteral("Preview old fmt"), QString(), 455,
                                           [this] { PreviewOldFormat(); });
    // The line commands exist for the bill kinds that add lines; none does here.
    actAddInvoice = NewSecureAction(ActionList1, "actAddInvoice", QStringLiteral("Add"), QString());
    actDeleteInvoice = NewSecureAction(ActionList1, "actDeleteInvoice", QStringLiteral("Delete"), QString());
    actClearInvoices = NewSecureAction(ActionList1, "actClearInvoices", QStringLiteral("Clear"), QString());
    for (TSecureAction* a : {actAddInvoice, actDeleteInvoice, actClearInvoices})
        a->SetVisible(false);
    tbMain->addAction(actPreviewByGrouping);
    tbtPreviewOldFmt = new QToolButton(tbMain);
    tbtPreviewOldFmt->setObjectName(QStringLiteral("tbtPreviewOldFmt"));
    tbtPreviewOldFmt->setDefaultAction(secaPreviewOldFormat);
    tbMain->addWidget(tbtPreviewOldFmt);

    using namespace ui::layout;
    Column{Row{"Preview Format:", Combo<QComboBox>{&cbxReportDestination, "cbxReportDestination"}, Stretch()},
           Widget{&dbgInvoice, "dbgInvoice"}.Grow(1), Widget{&lvTotal, "lvTotal"}}
        .AddTo(KindLayout());
    for (const auto& f : InvoicePreviewFormats)
        cbxReportDestination->addItem(QString::fromLatin1(f.Text), f.Code);
    cbxReportDestination->setCurrentIndex(0);
    dbgInvoice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTotal->setHeaderHidden(true);
    lvTotal->setRootIsDecorated(false);
    lvTotal->setColumnCount(2);
    // Tall enough for a single line of text plus a margin of 8, since the tree serves only as a
    // total row.
    lvTotal->setFixedHeight(lvTotal->fontMetrics().height() + 8);
    // UpdateTotals writes into top-level item 0 without checking for it, so this item must exist
    // before the first load.
    auto* row = new QTreeWidgetItem(lvTotal, {QStringLiteral("Totals"), QString()});
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // Dragging a column's edge moves the Total column, so the row below follows at once.
    dbgInvoice->horizontalHeader()->connect(dbgInvoice->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ArrangeTotal(); });
}

// The lines object is a member and is destroyed before the Qt base class deletes its child
// widgets. Detaching the grid first keeps it from holding a dataset that no longer exists.
TfmCustomCustInvoice::~TfmCustomCustInvoice()
{
    if (dbgInvoice)
        dbgInvoice->SetDataSet(nullptr);
}

// Created on first use and kept for the life of the form, so the grid, the totals and GetInvoices
// work on the same dataset.
TOrvoInvoices& TfmCustomCustInvoice::InvoiceInterface()
{
    if (!FInvoiceInterface)
        FInvoiceInterface = std::make_unique<TOrvoInvoices>();
    return *FInvoiceInterface;
}

// Builds a fresh list on each call. The lines carry only their own ID and the bill's ID, not
// quantities or prices. A dataset that is not open gives an empty list, not a null pointer.
TOrvoInvoiceListPtr TfmCustomCustInvoice::GetInvoices()
{
    auto list = std::make_shared<TOrvoInvoiceList>();
    db::DataSet* rows = InvoiceInterface().InvoicesForBillDataset();
    if (!rows->Active())
        return list;
    // The walk moves the cursor the grid also uses, so the row is remembered and restored
    // afterwards. The check for a positive number skips this when there was no current record.
    const int bookmark = rows->RecNo();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // The leading :: picks the item-line record. The report's data interface has the same name
        // inside the namespace un_Invoice.
        auto line = std::make_shared<::TOrvoInvoice>();
        line->SetID(rows->FieldByName(QStringLiteral("InvoiceID")).AsInteger());
        line->SetBillID(GetID());
        list->Add(line);
    }
    if (bookmark > 0)
        rows->SetRecNo(bookmark);
    return list;
}

// Runs whenever the form's data mode is applied, and may run repeatedly. The base class goes
// first; then the lines object receives its settings before the refresh that uses them.
void TfmCustomCustInvoice::DoDataModeAction()
{
    TfmCustBill::DoDataModeAction();
    // The plain title is kept once, on the first call, when the derived constructor has already
    // set it. Later titles start from this copy, so moving from one bill to the next gives
    // "Customer: Invoice: INV/10" and not a growing chain of numbers.
    if (FCaption.isEmpty())
        FCaption = windowTitle();
    TOrvoInvoices& lines = InvoiceInterface();
    lines.SetInvoiceType(LineType());
    lines.SetBillID(GetID());
    lines.SetCustomerID(GetCustomerID());
    lines.SetDataMode(DataModule()->GetDataMode());
    const bool inserting = IsInserting();
    if (inserting) {
        edtDescription->setReadOnly(false);
        cboService->setEnabled(true);
        setWindowTitle(FCaption);
    } else if (const auto bill = std::dynamic_pointer_cast<IOrvoBill>(GetEntity())) {
        setWindowTitle(FCaption + QStringLiteral(": ") + bill->GetInvNo());
    }
    // The previews are disabled during an insert and enabled again in the other modes.
    for (TSecureAction* a : {actPreview, actPreviewByGrouping, secaPreviewOldFormat})
        a->SetEnabled(!inserting);
    lines.RefreshInvoicesForBill();
    dbgInvoice->SetDataSet(lines.InvoicesForBillDataset());
    ShowTabGridColumns(*dbgInvoice, InvoiceLineColumns);
    ShowMoneyColumns(*dbgInvoice, InvoiceMoneyFields, false);
    // The VAT flag column is shown only during an insert. The lookup gives a negative index when
    // the grid has no such column, and then nothing is changed.
    if (const int vat = dbgInvoice->ColumnOfField(QStringLiteral("Vatable")); vat >= 0)
        dbgInvoice->SetColumnVisible(vat, inserting);
    // Assigned after the refresh, so it serves later posts; the freshly loaded lines are totalled
    // by the direct call below.
    lines.InvoicesForBillDataset()->AfterPost = [this](db::DataSet&) { UpdateTotals(); };
    UpdateTotals();
    ArrangeTotal();
}

// Takes the sums from the lines object in one go. The grand total goes to the row under the grid,
// while the price and VAT sums go to the bill form's own amounts, which keeps the two displays in
// step.
void TfmCustomCustInvoice::UpdateTotals()
{
    TOrvoInvoices& lines = InvoiceInterface();
    lines.SetDataMode(DataModule()->GetDataMode());
    const TCustBillInvoiceTotals t = lines.GetBillInvTotals();
    lvTotal->topLevelItem(0)->setText(1, rtl::FormatCurr(QStringLiteral("#,##0.00"), t.GrandTotal));
    SetAmountExcl(t.TotPrice);
    SetVAT(t.TotVAT);
}

// The value stands under the Total column.
void TfmCustomCustInvoice::ArrangeTotal()
{
    // The first tree column must be as wide as everything left of Total: the row header if
    // visible, plus the first six shown columns, each with one extra pixel. With no row header and
    // columns of 100 it becomes 6 x 101 = 606, and the value column 101.
    int first = dbgInvoice->verticalHeader()->isVisible() ? dbgInvoice->verticalHeader()->width() + 1 : 0;
    int total = 0;
    for (int position = 0, shown = 0; position < dbgInvoice->ColumnCount(); ++position) {
        // Walks by position on screen and not by field order, so moved columns are measured where
        // they stand. Hidden columns take no space and are not counted.
        const int column = dbgInvoice->horizontalHeader()->logicalIndex(position);
        if (!dbgInvoice->ColumnVisible(column))
            continue;
        if (shown < 6)
            first += dbgInvoice->ColumnWidth(column) + 1;
        else if (shown == 6)
            total = dbgInvoice->ColumnWidth(column) + 1;
        ++shown;
    }
    lvTotal->setColumnWidth(0, first);
    lvTotal->setColumnWidth(1, total);
}

void TfmCustomCustInvoice::resizeEvent(QResizeEvent* Event)
{
    TfmCustBill::resizeEvent(Event);
    ArrangeTotal();
}

void TfmCustomCustInvoice::CheckViewPerm()
{
    TfmCustBill::CheckViewPerm();
    tbtPreviewOldFmt->setVisible(secaPreviewOldFormat->GetAllowEnabled());
}

// Returns the number stored with the selected entry, not its position: XLSX is third in the list
// but gives 4.
int TfmCustomCustInvoice::FormatCode() const { return cbxReportDestination->currentData().toInt(); }
QString TfmCustomCustInvoice::FormatText() const { return cbxReportDestination->currentText(); }

// Hands the bill to the reporting service through the installed function. Without one it tells the
// user and stops before looking anything up.
void TfmCustomCustInvoice::Preview()
{
    if (!TInvoiceFormSeams::ViewInvoice) {
        ui::MessageDlg(ReportingServiceUnavailableText, ui::MsgDlgType::mtInformation, ui::MsgDlgBtn::mbOK);
        return;
    }
    QString accountCode;
    // An account ID of -1 means the bill has none; the code then goes out as an empty string.
    if (GetAccID() != -1) {
        auto code = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAccountCode>();
        code->Load(GetAccID());
        accountCode = code->GetDescription();
    }
    TInvoiceFormSeams::ViewInvoice(GetCustomerID(), GetID(), FormatCode(), GetInvNo(), cboService->currentText(), accountCode, FormatText());
}

// Prints the older report to the screen from the invoice number alone. PDF is the only format
// treated specially; TXT and XLSX both open the ordinary preview.
void TfmCustomCustInvoice::PreviewOldFormat()
{
    // The report is destroyed when this method returns. The ordinary preview is modal, so the
    // report is still there while the user looks at it.
    std::unique_ptr<TrptInvoice> report(TfmBasic::Create<TrptInvoice>());
    report->SetInvoiceNumber(GetInvNo());
    report->Destination = TOrvoReportDestination::rdScreen;
    const bool pdf = FormatText() == QLatin1String("PDF");
    report->DoPreviewAsPDF = pdf;
    report->ModalPreview = !pdf;
    report->Print();
}

TfmCustInvoice::TfmCustInvoice(QWidget* AOwner) : TfmCustomCustInvoice(AOwner)
{
    setObjectName(QStringLiteral("fmCustInvoice"));
    setWindowTitle(QStringLiteral("Customer: Invoice"));
}

// Both forms edit through TOrvoBills; the interface ID is what tells an invoice from a credit
// note.
TfmBasicDBEditDef TfmCustInvoice::GetDefinition() const { return {DataInterfaceClassOf<TOrvoBills>(), IOrvoCustInvoice::IID}; }

// The base constructor sets a general name and title first, so these must come after it to take
// effect. The title set here is the one DoDataModeAction keeps as its starting text.
TfmCustCreditNote::TfmCustCreditNote(QWidget* AOwner) : TfmCustomCustInvoice(AOwner)
{
    setObjectName(QStringLiteral("fmCustCreditNote"));
    setWindowTitle(QStringLiteral("Customer: Credit Note"));
}

TfmBasicDBEditDef TfmCustCreditNote::GetDefinition() const { return {DataInterfaceClassOf<TOrvoBills>(), IOrvoCustCreditNote::IID}; }
