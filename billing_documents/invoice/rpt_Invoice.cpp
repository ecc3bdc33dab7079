/*
 * Lays out and fills the printed invoice or credit note, and writes the same bill as CSV or plain
 * text. The constructor builds the bands with mostly empty labels; LoadData then fetches the bill
 * by the number given to SetInvoiceNumber, and PrepareReport fills in the due date, the message
 * and the sums. Page and text file both take their sums from Totals, so the two agree. The item
 * rows are one shared dataset with a single cursor, which Totals and the text export move and the
 * CSV writer reads where it stands.
 */
#include "rpt_Invoice.h"
#include "un_ItemLinesLayout.h"
#include "reporting/bases/un_ReportLook.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "core/functions/un_functions.h"
#include "core/functions/un_utils.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

// Equals the right edge of the Total column in printToTXT, so the rules end exactly under the last
// figure.
constexpr int InvoiceTextWidth = 79;
const QString InvoiceMoneyMask = QStringLiteral("#,##0.00");
// The quoted parts are literal separators: day name, comma, month name, two-digit day, then the
// year.
const QString InvoiceLongDate = QStringLiteral("dddd', 'mmmm' 'dd' 'yyyy");

// Money goes to text as Currency, rounded half away from zero; never through a double.
QString InvoiceMoney(rtl::Currency Value) { return rtl::FormatCurr(InvoiceMoneyMask, Value); }

// A blank quantity (0) is one unit.
int InvoiceUnits(int Qty) { return Qty == 0 ? 1 : Qty; }

} // namespace

TrptInvoice::TrptInvoice(QWidget* AOwner) : TrptCustomer(AOwner)
{
    setObjectName(QStringLiteral("rptInvoice"));
    report::Report& r = Report();
    report::Band& title = r.Title();
    // Both labels start empty: PrepareReport writes the due date and SetInvoiceNumber the number.
    lblDueDate = &itemlines::Label(title, QStringLiteral("lblDueDate"), QString(), 95, 19, 89.6, true, true);
    lblInvoiceNumber = &itemlines::Label(title, QStringLiteral("lblInvoiceNumber"), QString(), 95, 23, 89.6, true, true);
    // Column headings with the bill's description, a shaded heading per line description, the item lines.
    itemlines::TParts parts = itemlines::Build(r, *ppRegionColumnHeadings, {"grpInvDesc", "InvDesc", "dbtInvDesc", "lblBillDescription",
                                                   {{{"dbtStockDesc", "StockDesc"}, {"dbtQty", "Qty"}, {"dbtPrice", "Price"},
                                                     {"dbtVAT", "VAT"}, {"dbtTotal", "Total"}}}},
                                               [this]() -> db::DataSet& { return Lines(); });
    // The parts belong to the report's bands; these pointers are kept so that LoadData can caption
    // the description and the colour setters can reach the shape.
    lblBillDescription = parts.Description;
    ppShapeGroupHeader = parts.GroupShape;
    FDetailTexts = parts.DetailTexts;
    // The summary: the totals bar, the messages and the banking details.
    report::Band& summary = r.Summary();
    summary.stretch = true;
    lblTotalCaption = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotalCaption"));
    lblTotalCaption->SetBounds(1, 1, 90, 4);
    lblTotalCaption->font = {QStringLiteral("Arial"), 8, true};
    lblTotalPrice = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotalPrice"));
    lblTotalVAT = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotalVAT"));
    lblTotal = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotal"));
    // These are the left edges and widths that itemlines::Build gives the Price, VAT and Total
    // columns. Change them in both places, or the sums no longer stand under their figures.
    const double sumLeft[] = {117, 141, 163}, sumWidth[] = {22, 20, 21};
    int i = 0;
    for (report::Label* l : {lblTotalPrice, lblTotalVAT, lblTotal}) {
        l->SetBounds(sumLeft[i], 1, sumWidth[i], 4);
        l->font = {QStringLiteral("Arial"), 8, true};
        l->alignment = Qt::AlignRight | Qt::AlignTop;
        ++i;
    }
    // Makes a full-width memo that grows with its text. The Top values are starting places on the
    // summary band, whose own stretch is on as well.
    const auto memo = [&](report::Band& Band, const char* Name, double Top) {
        auto& m = Band.Add<report::Memo>(QString::fromLatin1(Name));
        m.SetBounds(0, Top, 184.6, 4);
        m.stretch = true;
        m.font = {QStringLiteral("Arial"), 8, false};
        return &m;
    };
    ppMemoMessage = memo(summary, "ppMemoMessage", 8);
    ppRegionMemoExtraMessage = &summary.Add<report::Region>(QStringLiteral("ppRegionMemoExtraMessage"));
    ppRegionMemoExtraMessage->SetBounds(0, 14, 184.6, 8);
    ppMemoExtraMSG = &ppRegionMemoExtraMessage->Add<report::Memo>(QStringLiteral("ppMemoExtraMSG"));
    // The top is counted from the band, as the region's 14 is: the memo runs from 15 to 21 and
    // keeps a 1 mm margin inside the region, which ends at 22.
    ppMemoExtraMSG->SetBounds(1, 15, 182.6, 6);
    ppMemoExtraMSG->stretch = true;
    ppMemoExtraMSG->font = {QStringLiteral("Arial"), 8, false};
    ppMemoBank = memo(summary, "ppMemoBank", 24);
    ppMemoBank2 = memo(summary, "ppMemoBank2", 29);
    summary.height = 34;

    SetDateCaption(QStringLiteral("Invoice Date"));
    // Passed on to the data object, so every new report starts with this switched on until a
    // caller changes it.
    SetPrintIfInterestCharged(true);
}

TrptInvoice::~TrptInvoice() = default;

TrptBasicDef TrptInvoice::GetDefinition() const
{
    // Invoice() casts the data interface to TOrvoInvoice without a check, so this factory must go
    // on producing that type or one derived from it.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<un_Invoice::TOrvoInvoice>()); }};
}

void TrptInvoice::SetInvoiceNumber(const QString& Value)
{
    // The data object keeps the number for the query and the label only shows it. Both are set
    // here, so going to the data object directly would leave the old caption on the page.
    Invoice().SetInvoiceNumber(Value);
    lblInvoiceNumber->caption = QStringLiteral("Invoice Number: %1").arg(Value);
}

// PrepareReport calls this with its own text or an empty one, so a message set before preparation
// does not last.
void TrptInvoice::SetInvoiceMessage(const QString& Value) { ppMemoMessage->lines = itemlines::MemoLines(Value); }

// INV/10 becomes INV10. GetInvoiceNumber returns a copy, so the stored number keeps its slash.
QString TrptInvoice::GetTimeStamp() { return GetInvoiceNumber().remove(QLatin1Char('/')); }

void TrptInvoice::LoadData()
{
    // The pipeline is made on the first load and reused afterwards, since it stays bound to the
    // same item-line query.
    if (!ppDBPipelineInvoices) {
        ppDBPipelineInvoices = std::make_unique<report::DataSetPipeline>(Lines(), QStringLiteral("ppDBPipelineInvoices"));
        Report().SetPipeline(ppDBPipelineInvoices.get());
    }
    // The customer, service, bill type and description below all come from the loaded bill, so
    // Load has to run before them. They in turn are set before the base's LoadData is handed over
    // at the end.
    Invoice().Load();
    SetCustomerID(Invoice().GetCustomerID());
    ServiceName = Invoice().GetServiceDesc();
    SetServiceID(Invoice().GetServiceID());
    const int type = Invoice().GetBillTypeID();
    const QString title = type == 2 ? QStringLiteral("Tax Invoice") : type == 4 ? QStringLiteral("Credit Note") : QStringLiteral("???");
    SetReportTitle(IsCopyOfInvoice ? QStringLiteral("Copy of ") + title : title);
    lblBillDescription->caption = Bill().FieldByName(QStringLiteral("Description")).AsString();
    LoadBasesWithDataRead([this] { TrptCustomer::LoadData(); });
}

// Takes the report date from the bill row, so the bill must have been loaded.
void TrptInvoice::InitDate() { SetDate(Bill().FieldByName(QStringLiteral("TransactionDate")).AsDateTime()); }

// Price and VAT are per unit and get multiplied, while Total already covers the whole line and is
// added as it is. Qty 3, Price 10.00, VAT 1.50, Total 34.50 adds 30.00, 4.50 and 34.50. A Qty of 0
// counts as one unit, so Price 10.00 then adds 10.00.
TrptInvoice::TTotals TrptInvoice::Totals()
{
    TTotals t;
    db::DataSet& rows = Lines();
    // With no open rows the sums are returned as constructed, and no field is looked up.
    if (!rows.Active())
        return t;
    // The field references are fetched once; each read inside the loop gives the value of the row
    // the cursor is on.
    db::Field& qty = rows.FieldByName(QStringLiteral("Qty"));
    db::Field& price = rows.FieldByName(QStringLiteral("Price"));
    db::Field& vat = rows.FieldByName(QStringLiteral("VAT"));
    db::Field& total = rows.FieldByName(QStringLiteral("Total"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int units = InvoiceUnits(qty.AsInteger());
        t.Price += price.AsCurrency() * units;
        t.VAT += vat.AsCurrency() * units;
        t.Total += total.AsCurrency();
    }
    // The loop leaves the cursor past the last row; going back to the first lets the next reader
    // start from the top.
    rows.First();
    return t;
}

void TrptInvoice::PrepareReport()
{
    // An empty string is passed when there are no call charges, which clears the message left by
    // an earlier invoice on the same report object.
    SetInvoiceMessage(Invoice().GetHasCallChargeItems()
                          ? QStringLiteral("Usage charge items on this invoice include usage charged for in this billing cycle, and may "
                                           "include calls not charged for in prior months' bills.")
                          : QString());
    TrptCustomer::PrepareReport();
    lblDueDate->caption =
        QStringLiteral("Due Date: ") + rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), Bill().FieldByName(QStringLiteral("DueDate")).AsDateTime());
    // One pass over the rows gives all three captions. It runs during preparation and rewinds, so
    // it does not disturb a row being printed.
    const TTotals t = Totals();
    lblTotalPrice->caption = InvoiceMoney(t.Price);
    lblTotalVAT->caption = InvoiceMoney(t.VAT);
    lblTotal->caption = InvoiceMoney(t.Total);
}

void TrptInvoice::ApplyCompanyDetails()
{
    TrptCustomer::ApplyCompanyDetails();
    const QString extra = Company().GetAdditionalStatementAndInvoiceMessage();
    ppMemoExtraMSG->lines = itemlines::MemoLines(extra);
    // The region is coloured by SetDarkBackground, so without a message it is hidden rather than
    // printed as an empty box.
    ppRegionMemoExtraMessage->visible = !extra.isEmpty();
    IOrvoCompany& c = Company();
    const QString bank = fn::FormatBankingDetails(c.GetBankName(), c.GetBankBranchName(), c.GetBankBranchNo(), c.GetBankAccName(),
                                                  c.GetBankAccNo());
    ppMemoBank->lines = itemlines::MemoLines(bank);
    // The second banking text, built from the account number, appears only under bank details;
    // without them both memos stay empty.
    ppMemoBank2->lines = ppMemoBank->lines.isEmpty() ? QStringList() : QStringList{fn::FormatBankingDetails2(AcctNo)};
}

void TrptInvoice::UpdateCountryCaptions()
{
    TrptCustomer::UpdateCountryCaptions();
    lblTotalCaption->caption = QStringLiteral("Total (%1):").arg(GetCurrency());
}

void TrptInvoice::SetDarkBackground(const QColor& Value)
{
    TrptCustomer::SetDarkBackground(Value);
    // SetLightBackground colours ppShapeGroupHeader as well, so for that shape the later of the
    // two calls decides.
    SetColour(Value, {ppRegionMemoExtraMessage, ppShapeGroupHeader});
}

void TrptInvoice::SetLightBackground(const QColor& Value)
{
    TrptCustomer::SetLightBackground(Value);
    SetColour(Value, {ppShapeGroupHeader});
}

void TrptInvoice::SetTitleFontColour(const QColor& Value)
{
    TrptCustomer::SetTitleFontColour(Value);
    // The extra message stands on the dark background, so its text has to follow the title font
    // colour to stay readable.
    SetRegionFontColour(*ppRegionMemoExtraMessage, Value);
}

QString TrptInvoice::GetDeliveryDescription() const
{
    QString s = fn::TrimAddCR(TrptCustomer::GetDeliveryDescription());
    // The number comes from the label's caption, so it is missing here until SetInvoiceNumber has
    // been called.
    return s + fn::TrimAddCR(lblInvoiceNumber->caption);
}

void TrptInvoice::WriteCSVHeader(TLineFormatter& Line)
{
    // Headings and values are paired by position alone: Legend stands over InvDesc and Description
    // over StockDesc. Any change of order must be made in WriteCSVLine too.
    for (const char* h : {"Legend", "Description"})
        Line.Add(QString::fromLatin1(h), 50, TAlignment::taLeftJustify);
    for (const char* h : {"Qty", "Price", "VAT", "Total"})
        Line.Add(QString::fromLatin1(h), 50, TAlignment::taRightJustify);
}

void TrptInvoice::WriteCSVLine(TLineFormatter& Line)
{
    // Writes the row under the cursor and does not move it; stepping through the rows is the
    // caller's work. The values are the fields' own text, so Price and VAT stay per unit and a
    // zero Qty is not blanked.
    db::DataSet& rows = Lines();
    for (const char* f : {"InvDesc", "StockDesc"})
        Line.Add(rows.FieldByName(QString::fromLatin1(f)).AsString(), 50, TAlignment::taLeftJustify);
    for (const char* f : {"Qty", "Price", "VAT", "Total"})
        Line.Add(rows.FieldByName(QString::fromLatin1(f)).AsString(), 50, TAlignment::taRightJustify);
}

void TrptInvoice::printToTXT()
{
    // One formatter serves all the lines: the pieces are added, GetLine takes the finished line,
    // and the next Add has to start on an empty one.
    TLineFormatter line;
    QStringList header;
    AddTextHeader(header, true);
    AddTextOfficeAddress(header, true);
    header << QString();
    line.Add(GetReportTitle(), 81, TAlignment::taCenter);
    header << line.GetLine() << QString();
    AddTextAddress(header, true);
    header << QString();
    // Pads the label to 16 characters so that the values line up: "Account No: " has 12 and gets
    // four blanks. A label longer than 16 would push its value to the right.
    const auto item = [&](const QString& Label, const QString& Value) { header << Label.leftJustified(16, u' ') + Value; };
    db::DataSet& bill = Bill();
    item(QStringLiteral("Account No: "), AcctNo);
    item(QStringLiteral("Invoice Date: "), rtl::FormatDateTime(InvoiceLongDate, bill.FieldByName(QStringLiteral("TransactionDate")).AsDateTime()));
    item(QStringLiteral("Due Date: "), rtl::FormatDateTime(InvoiceLongDate, bill.FieldByName(QStringLiteral("DueDate")).AsDateTime()));
    item(QStringLiteral("Reference No: "), GetInvoiceNumber());
    const QString vatRegNo = CustomerInterface().GetVatRegNo();
    // The line is left out when the customer has no number, so no bare label is printed.
    if (!vatRegNo.isEmpty())
        item(QStringLiteral("VAT Reg No: "), vatRegNo);
    header << QString();
    const QString rule(InvoiceTextWidth, u'-');
    line.Add(QStringLiteral("Legend"), 6, TAlignment::taLeftJustify);
    // The figures end at positions 35, 50, 64 and 79. The item lines and the footer repeat these
    // numbers, so all three must change together.
    line.Add(QStringLiteral("Qty"), 35, TAlignment::taRightJustify);
    line.Add(QStringLiteral("Price"), 50, TAlignment::taRightJustify);
    line.Add(QStringLiteral("VAT"), 64, TAlignment::taRightJustify);
    line.Add(QStringLiteral("Total"), 79, TAlignment::taRightJustify);
    header << rule << line.GetLine() << rule << bill.FieldByName(QStringLiteral("Description")).AsString();

    QStringList detail;
    db::DataSet& rows = Lines();
    db::Field& invDesc = rows.FieldByName(QStringLiteral("InvDesc"));
    db::Field& qty = rows.FieldByName(QStringLiteral("Qty"));
    db::Field& price = rows.FieldByName(QStringLiteral("Price"));
    db::Field& vat = rows.FieldByName(QStringLiteral("VAT"));
    db::Field& total = rows.FieldByName(QStringLiteral("Total"));
    // Needed beside the comparison with last: a first row with an empty InvDesc equals the empty
    // start value and would otherwise get no heading.
    bool first = true;
    QString last;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // A heading is written whenever the text changes, so the rows must arrive grouped by
        // InvDesc. The order A, A, B, A would give three headings.
        if (first || invDesc.AsString() != last) {
            detail << QString() << invDesc.AsString() << QString();
            first = false;
            last = invDesc.AsString();
        }
        detail << QStringLiteral("  ") + rows.FieldByName(QStringLiteral("StockDesc")).AsString();
        // A zero quantity is left blank, although Totals counts it as one unit.
        if (qty.AsInteger() != 0)
            line.Add(QString::number(qty.AsInteger()), 35, TAlignment::taRightJustify);
        // Price and VAT are shown per unit here, so these columns need not add up to the footer:
        // Qty 3 at 10.00 prints 10.00 and adds 30.00 below.
        line.Add(InvoiceMoney(price.AsCurrency()), 50, TAlignment::taRightJustify);
        line.Add(InvoiceMoney(vat.AsCurrency()), 64, TAlignment::taRightJustify);
        line.Add(InvoiceMoney(total.AsCurrency()), 79, TAlignment::taRightJustify);
        detail << line.GetLine();
    }
    // The footer is the summary's: price and VAT times the units, so that it
    // cross-foots with the lines' totals.
    const TTotals t = Totals();
    // By now Totals has walked the rows again, which does no harm because the detail lines are
    // already collected.
    QStringList footer{rule};
    line.Add(QStringLiteral("Invoice Total:"), 14, TAlignment::taLeftJustify);
    line.Add(InvoiceMoney(t.Price), 50, TAlignment::taRightJustify);
    line.Add(InvoiceMoney(t.VAT), 64, TAlignment::taRightJustify);
    line.Add(InvoiceMoney(t.Total), 79, TAlignment::taRightJustify);
    footer << line.GetLine() << QString(InvoiceTextWidth, u'=') << QString() << QStringLiteral("* end OF FILE *");

    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    file.SetHeader(header);
    file.SetDetail(detail);
    file.SetFooter(footer);
    // Execute comes last, once the file name and all three blocks have been handed over.
    file.Execute();
}
