#include "rpt_Invoice.h"
#include "reporting/bases/un_ReportLook.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "core/functions/un_functions.h"
#include "core/functions/un_utils.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

constexpr int InvoiceTextWidth = 79;
const QString InvoiceMoneyMask = QStringLiteral("#,##0.00");
const QString InvoiceLongDate = QStringLiteral("dddd', 'mmmm' 'dd' 'yyyy");

report::Label& InvoiceLabel(report::Band& Band, const QString& Name, const QString& Caption, double Left, double Top, double Width,
                            bool Right = false, bool Bold = false)
{
    auto& l = Band.Add<report::Label>(Name);
    l.caption = Caption;
    l.SetBounds(Left, Top, Width, 4);
    l.font = {QStringLiteral("Arial"), 8, Bold};
    if (Right)
        l.alignment = Qt::AlignRight | Qt::AlignTop;
    return l;
}

// A memo's lines of a text with CR LF (or LF) between its lines.
QStringList InvoiceMemoLines(QString Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

QString InvoiceMoney(rtl::Currency Value) { return rtl::FormatCurr(InvoiceMoneyMask, Value); }

} // namespace

TrptInvoice::TrptInvoice(QWidget* AOwner) : TrptCustomer(AOwner)
{
    setObjectName(QStringLiteral("rptInvoice"));
    report::Report& r = Report();
    report::Band& title = r.Title();
    lblDueDate = &InvoiceLabel(title, QStringLiteral("lblDueDate"), QString(), 95, 19, 89.6, true, true);
    lblInvoiceNumber = &InvoiceLabel(title, QStringLiteral("lblInvoiceNumber"), QString(), 95, 23, 89.6, true, true);
    // Column headings, and the bill's description under them.
    report::Band& head = r.PageHeader();
    InvoiceLabel(head, QStringLiteral("lblHeadingDescription"), QStringLiteral("Description"), 1, 1, 90);
    InvoiceLabel(head, QStringLiteral("lblHeadingQty"), QStringLiteral("Qty"), 95, 1, 20, true);
    InvoiceLabel(head, QStringLiteral("lblHeadingPrice"), QStringLiteral("Price"), 117, 1, 22, true);
    InvoiceLabel(head, QStringLiteral("lblHeadingVAT"), QStringLiteral("VAT"), 141, 1, 20, true);
    InvoiceLabel(head, QStringLiteral("lblHeadingTotal"), QStringLiteral("Total"), 163, 1, 21, true);
    lblBillDescription = &InvoiceLabel(head, QStringLiteral("lblBillDescription"), QString(), 1, 5.5, 183);
    head.height = 10;
    head.stretch = true;
    // One shaded heading per line description.
    report::Group& group = r.AddGroup(QStringLiteral("grpInvDesc"));
    group.breakField = QStringLiteral("InvDesc");
    group.Header().height = 5;
    ppShapeGroupHeader = &group.Header().Add<report::Shape>(QStringLiteral("ppShapeGroupHeader"));
    ppShapeGroupHeader->SetBounds(0, 0.3, 184.6, 4.4);
    ppShapeGroupHeader->brushColor = rptlook::MediumGrey();
    auto& heading = group.Header().Add<report::DataText>(QStringLiteral("dbtInvDesc"));
    heading.fieldName = QStringLiteral("InvDesc");
    heading.SetBounds(1, 0.5, 182, 4);
    heading.font = {QStringLiteral("Arial"), 8, true};
    // One line per item; zero quantities, prices and VAT print blank.
    report::Band& detail = r.Detail();
    const struct {
        const char* Name;
        const char* Field;
        double Left, Width;
        const char* Format;
        bool BlankZero;
    } columns[] = {{"dbtStockDesc", "StockDesc", 3, 90, "", false}, {"dbtQty", "Qty", 95, 20, "#,##0", true},
                   {"dbtPrice", "Price", 117, 22, "#,##0.00", true}, {"dbtVAT", "VAT", 141, 20, "#,##0.00", true},
                   {"dbtTotal", "Total", 163, 21, "#,##0.00", false}};
    for (const auto& c : columns) {
        auto& t = detail.Add<report::DataText>(QString::fromLatin1(c.Name));
        t.fieldName = QString::fromLatin1(c.Field);
        t.SetBounds(c.Left, 0.3, c.Width, 4);
        t.font = {QStringLiteral("Arial"), 8, false};
        t.displayFormat = QString::fromLatin1(c.Format);
        if (c.Left > 3)
            t.alignment = Qt::AlignRight | Qt::AlignTop;
        if (c.BlankZero) {
            const QString field = t.fieldName;
            t.OnGetText = [this, field](QString& Text) {
                if (Lines().Active() && Lines().FieldByName(field).AsFloat() == 0)
                    Text.clear();
            };
        }
        FDetailTexts.push_back(&t);
    }
    detail.height = 4.6;
    // The summary: the totals bar, the messages and the banking details.
    report::Band& summary = r.Summary();
    summary.stretch = true;
    lblTotalCaption = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotalCaption"));
    lblTotalCaption->SetBounds(1, 1, 90, 4);
    lblTotalCaption->font = {QStringLiteral("Arial"), 8, true};
    lblTotalPrice = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotalPrice"));
    lblTotalVAT = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotalVAT"));
    lblTotal = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblTotal"));
    const double sumLeft[] = {117, 141, 163}, sumWidth[] = {22, 20, 21};
    int i = 0;
    for (report::Label* l : {lblTotalPrice, lblTotalVAT, lblTotal}) {
        l->SetBounds(sumLeft[i], 1, sumWidth[i], 4);
        l->font = {QStringLiteral("Arial"), 8, true};
        l->alignment = Qt::AlignRight | Qt::AlignTop;
        ++i;
    }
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
    ppMemoExtraMSG->SetBounds(1, 15, 182.6, 6);
    ppMemoExtraMSG->stretch = true;
    ppMemoExtraMSG->font = {QStringLiteral("Arial"), 8, false};
    ppMemoBank = memo(summary, "ppMemoBank", 24);
    ppMemoBank2 = memo(summary, "ppMemoBank2", 29);
    summary.height = 34;

    SetDateCaption(QStringLiteral("Invoice Date"));
    SetPrintIfInterestCharged(true);
}

TrptInvoice::~TrptInvoice() = default;

TrptBasicDef TrptInvoice::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<un_Invoice::TOrvoInvoice>()); }};
}

void TrptInvoice::SetInvoiceNumber(const QString& Value)
{
    Invoice().SetInvoiceNumber(Value);
    lblInvoiceNumber->caption = QStringLiteral("Invoice Number: %1").arg(Value);
}

void TrptInvoice::SetInvoiceMessage(const QString& Value) { ppMemoMessage->lines = InvoiceMemoLines(Value); }

QString TrptInvoice::GetTimeStamp() { return GetInvoiceNumber().remove(QLatin1Char('/')); }

void TrptInvoice::LoadData()
{
    if (!ppDBPipelineInvoices) {
        ppDBPipelineInvoices = std::make_unique<report::DataSetPipeline>(Lines(), QStringLiteral("ppDBPipelineInvoices"));
        Report().SetPipeline(ppDBPipelineInvoices.get());
    }
    Invoice().Load();
    SetCustomerID(Invoice().GetCustomerID());
    ServiceName = Invoice().GetServiceDesc();
    SetServiceID(Invoice().GetServiceID());
    const int type = Invoice().GetBillTypeID();
    const QString title = type == 2 ? QStringLiteral("Tax Invoice") : type == 4 ? QStringLiteral("Credit Note") : QStringLiteral("???");
    SetReportTitle(IsCopyOfInvoice ? QStringLiteral("Copy of ") + title : title);
    lblBillDescription->caption = Bill().FieldByName(QStringLiteral("Description")).AsString();
    TrptCustomer::LoadData();
}

void TrptInvoice::InitDate() { SetDate(Bill().FieldByName(QStringLiteral("TransactionDate")).AsDateTime()); }

TrptInvoice::TTotals TrptInvoice::Totals()
{
    TTotals t;
    db::DataSet& rows = Lines();
    if (!rows.Active())
        return t;
    db::Field& qty = rows.FieldByName(QStringLiteral("Qty"));
    db::Field& price = rows.FieldByName(QStringLiteral("Price"));
    db::Field& vat = rows.FieldByName(QStringLiteral("VAT"));
    db::Field& total = rows.FieldByName(QStringLiteral("Total"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // A quantity of 0 adds nothing, as it adds nothing to the line's total.
        t.Price += price.AsCurrency() * qty.AsInteger();
        t.VAT += vat.AsCurrency() * qty.AsInteger();
        t.Total += total.AsCurrency();
    }
    rows.First();
    return t;
}

void TrptInvoice::PrepareReport()
{
    SetInvoiceMessage(Invoice().GetHasCallChargeItems()
                          ? QStringLiteral("Usage charge items on this invoice include usage charged for in this billing cycle, and may "
                                           "include calls not charged for in prior months' bills.")
                          : QString());
    TrptCustomer::PrepareReport();
    lblDueDate->caption =
        QStringLiteral("Due Date: ") + rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), Bill().FieldByName(QStringLiteral("DueDate")).AsDateTime());
    const TTotals t = Totals();
    lblTotalPrice->caption = InvoiceMoney(t.Price);
    lblTotalVAT->caption = InvoiceMoney(t.VAT);
    lblTotal->caption = InvoiceMoney(t.Total);
}

void TrptInvoice::ApplyCompanyDetails()
{
    TrptCustomer::ApplyCompanyDetails();
    const QString extra = Company().GetAdditionalStatementAndInvoiceMessage();
    ppMemoExtraMSG->lines = InvoiceMemoLines(extra);
    ppRegionMemoExtraMessage->visible = !extra.isEmpty();
    IOrvoCompany& c = Company();
    const QString bank = fn::FormatBankingDetails(c.GetBankName(), c.GetBankBranchName(), c.GetBankBranchNo(), c.GetBankAccName(),
                                                  c.GetBankAccNo());
    ppMemoBank->lines = InvoiceMemoLines(bank);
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
    SetRegionFontColour(*ppRegionMemoExtraMessage, Value);
}

QString TrptInvoice::GetDeliveryDescription() const
{
    QString s = fn::TrimAddCR(TrptCustomer::GetDeliveryDescription());
    return s + fn::TrimAddCR(lblInvoiceNumber->caption);
}

void TrptInvoice::WriteCSVHeader(TLineFormatter& Line)
{
    for (const char* h : {"Legend", "Description"})
        Line.Add(QString::fromLatin1(h), 50, TAlignment::taLeftJustify);
    for (const char* h : {"Qty", "Price", "VAT", "Total"})
        Line.Add(QString::fromLatin1(h), 50, TAlignment::taRightJustify);
}

void TrptInvoice::WriteCSVLine(TLineFormatter& Line)
{
    db::DataSet& rows = Lines();
    for (const char* f : {"InvDesc", "StockDesc"})
        Line.Add(rows.FieldByName(QString::fromLatin1(f)).AsString(), 50, TAlignment::taLeftJustify);
    for (const char* f : {"Qty", "Price", "VAT", "Total"})
        Line.Add(rows.FieldByName(QString::fromLatin1(f)).AsString(), 50, TAlignment::taRightJustify);
}

void TrptInvoice::printToTXT()
{
    TLineFormatter line;
    line.SetMask(InvoiceMoneyMask);
    QStringList header;
    AddTextHeader(header, true);
    AddTextOfficeAddress(header, true);
    header << QString();
    line.Add(GetReportTitle(), 81, TAlignment::taCenter);
    header << line.GetLine() << QString();
    AddTextAddress(header, true);
    header << QString();
    const auto item = [&](const QString& Label, const QString& Value) { header << Label.leftJustified(16, u' ') + Value; };
    db::DataSet& bill = Bill();
    item(QStringLiteral("Account No: "), AcctNo);
    item(QStringLiteral("Invoice Date: "), rtl::FormatDateTime(InvoiceLongDate, bill.FieldByName(QStringLiteral("TransactionDate")).AsDateTime()));
    item(QStringLiteral("Due Date: "), rtl::FormatDateTime(InvoiceLongDate, bill.FieldByName(QStringLiteral("DueDate")).AsDateTime()));
    item(QStringLiteral("Reference No: "), GetInvoiceNumber());
    const QString vatRegNo = CustomerInterface().GetVatRegNo();
    if (!vatRegNo.isEmpty())
        item(QStringLiteral("VAT Reg No: "), vatRegNo);
    header << QString();
    const QString rule(InvoiceTextWidth, u'-');
    line.Add(QStringLiteral("Legend"), 6, TAlignment::taLeftJustify);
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
    bool first = true;
    QString last;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (first || invDesc.AsString() != last) {
            detail << QString() << invDesc.AsString() << QString();
            first = false;
            last = invDesc.AsString();
        }
        detail << QStringLiteral("  ") + rows.FieldByName(QStringLiteral("StockDesc")).AsString();
        if (qty.AsInteger() != 0)
            line.Add(QString::number(qty.AsInteger()), 35, TAlignment::taRightJustify);
        line.Add(price.AsCurrency().ToDouble(), 50, TAlignment::taRightJustify);
        line.Add(vat.AsCurrency().ToDouble(), 64, TAlignment::taRightJustify);
        line.Add(total.AsCurrency().ToDouble(), 79, TAlignment::taRightJustify);
        detail << line.GetLine();
    }
    // The footer's sums agree with the lines' totals: price and VAT times quantity.
    const TTotals t = Totals();
    QStringList footer{rule};
    line.Add(QStringLiteral("Invoice Total:"), 14, TAlignment::taLeftJustify);
    line.Add(t.Price.ToDouble(), 50, TAlignment::taRightJustify);
    line.Add(t.VAT.ToDouble(), 64, TAlignment::taRightJustify);
    line.Add(t.Total.ToDouble(), 79, TAlignment::taRightJustify);
    footer << line.GetLine() << QString(InvoiceTextWidth, u'=') << QString() << QStringLiteral("* end OF FILE *");

    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    file.SetHeader(header);
    file.SetDetail(detail);
    file.SetFooter(footer);
    file.Execute();
}
