/*
 * Lays out and prints one quotation at a time. The constructor builds the fixed layout: title
 * label, item lines by group, totals bar and two message memos. When a quote is printed, LoadData
 * connects the item query to the layout and takes customer and service from the loaded quote, then
 * PrepareReport copies the header texts into the labels and composes the file name. SetQuoteID
 * starts that cycle again for another quote, so one report object can serve several. The colour
 * overrides extend the base report's scheme to the parts added here.
 */
#include "rpt_RocLoeQuote.h"
#include "billing_documents/invoice/un_ItemLinesLayout.h"
#include "reporting/bases/un_ReportLook.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"

namespace {

const QString QuoteTitle = QStringLiteral("Quotation");

} // namespace

TrptRocLoeQuote::TrptRocLoeQuote(QWidget* AOwner) : TrptCustomer(AOwner)
{
    setObjectName(QStringLiteral("rptRocLoeQuote"));
    report::Report& r = Report();
    // The caption starts empty and is filled by UpdateQuoteNoLabel once the quote's header is
    // known.
    lblQuoteNo = &itemlines::Label(r.Title(), QStringLiteral("lblQuoteNo"), QString(), 95, 23, 89.6, true, true);
    // Column headings with the quote's description, a shaded heading per item group, the item lines.
    itemlines::TParts parts = itemlines::Build(r, *ppRegionColumnHeadings, {"grpDescription", "Description", "dbtDescription", "lblQuoteDescription",
                                                   {{{"dbtdesc2", "desc2"}, {"dbtqty", "qty"}, {"dbtprice", "price"},
                                                     {"dbtVAT", "VAT"}, {"dbtTotal", "Total"}}}},
                                               [this]() -> db::DataSet& { return Items(); });
    // These parts are created by the shared item-lines builder; the pointers are kept for the
    // later caption and colour changes.
    lblQuoteDescription = parts.Description;
    ppShapeGroupHeader = parts.GroupShape;
    FDetailTexts = parts.DetailTexts;
    // The summary: the totals bar and the two messages.
    report::Band& summary = r.Summary();
    summary.stretch = true;
    rblTotalDue = &ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("rblTotalDue"));
    rblTotalDue->SetBounds(1, 1, 90, 4);
    rblTotalDue->font = {QStringLiteral("Arial"), 8, true};
    const struct {
        const char* Name;
        const char* Field;
        double Left, Width;
    } sums[] = {{"dbcprice", "price", 117, 22}, {"dbcVAT", "VAT", 141, 20}, {"dbcTotal", "Total", 163, 21}};
    // Each sum names the same field as an item column, so the totals bar adds up price, VAT and
    // Total over the quote's items.
    for (const auto& s : sums) {
        auto& c = ppRegionSummaryTotalsBar->Add<report::Calc>(QString::fromLatin1(s.Name));
        c.fieldName = QString::fromLatin1(s.Field);
        c.displayFormat = QStringLiteral("#,##0.00");
        c.SetBounds(s.Left, 1, s.Width, 4);
        c.font = {QStringLiteral("Arial"), 8, true};
        c.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    memMessage = &summary.Add<report::Memo>(QStringLiteral("memMessage"));
    memMessage->SetBounds(0, 8, 184.6, 4);
    // The memo grows with its text, and so does the summary band, which is set to stretch above; a
    // long message is not cut at the 4 units of height given here.
    memMessage->stretch = true;
    memMessage->font = {QStringLiteral("Arial"), 8, false};
    ppRegionMemoExtraMessage = &summary.Add<report::Region>(QStringLiteral("ppRegionMemoExtraMessage"));
    ppRegionMemoExtraMessage->SetBounds(0, 14, 184.6, 8);
    ppMemoExtraMSG = &ppRegionMemoExtraMessage->Add<report::Memo>(QStringLiteral("ppMemoExtraMSG"));
    ppMemoExtraMSG->SetBounds(1, 15, 182.6, 6);
    ppMemoExtraMSG->stretch = true;
    ppMemoExtraMSG->font = {QStringLiteral("Arial"), 8, false};
    // The extra message's region stays hidden until SetQuoteExtraMessage receives text, so a quote
    // without one prints no empty box.
    ppRegionMemoExtraMessage->visible = false;
    summary.height = 24;

    SetDateCaption(QStringLiteral("Quote Date"));
    SetReportTitle(QStringLiteral("Quote"));
}

TrptRocLoeQuote::~TrptRocLoeQuote() = default;

// The definition carries a factory for the data object. It must create a TRocLoeQuote, because
// Quote() casts the data interface to that type without a check.
TrptBasicDef TrptRocLoeQuote::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TRocLoeQuote>()); }};
}

void TrptRocLoeQuote::SetQuoteID(int Value)
{
    // Setting the same id again keeps the loaded data; only a different id forces a reload.
    if (Quote().GetQuoteId() == Value)
        return;
    Quote().SetQuoteId(Value);
    // Another quote: the next Print loads and prepares again.
    IsLoaded = false;
}

void TrptRocLoeQuote::SetQuoteNo(const QString& Value)
{
    FQuoteNo = Value;
    UpdateQuoteNoLabel();
}

void TrptRocLoeQuote::SetQuoteNoLabel(const QString& Value)
{
    FQuoteNoLabel = Value;
    UpdateQuoteNoLabel();
}

// With both parts present the caption reads like "Quote No: 00042"; with only one, that part
// stands alone without the colon, and with neither the caption is empty. Both setters call this,
// so their order does not matter.
void TrptRocLoeQuote::UpdateQuoteNoLabel()
{
    if (!FQuoteNoLabel.isEmpty() && !FQuoteNo.isEmpty())
        lblQuoteNo->caption = QStringLiteral("%1: %2").arg(FQuoteNoLabel, FQuoteNo);
    else
        lblQuoteNo->caption = FQuoteNo.isEmpty() ? FQuoteNoLabel : FQuoteNo;
}

void TrptRocLoeQuote::SetQuoteMessage(const QString& Value) { memMessage->lines = itemlines::MemoLines(Value); }

// Visibility is set on every call, so a quote without an extra message hides the region that the
// previous quote had shown.
void TrptRocLoeQuote::SetQuoteExtraMessage(const QString& Value)
{
    ppMemoExtraMSG->lines = itemlines::MemoLines(Value);
    ppRegionMemoExtraMessage->visible = !Value.isEmpty();
}

// Quote number and id are appended to the inherited stamp: stamp "T", number "00042" and id 45
// give "T_00042_45". Quotes printed within the same stamp therefore still get different file
// names.
QString TrptRocLoeQuote::GetTimeStamp()
{
    return QStringLiteral("%1_%2_%3").arg(TrptCustomer::GetTimeStamp(), FQuoteNo).arg(GetQuoteID());
}

void TrptRocLoeQuote::LoadData()
{
    // The pipelines are built on the first load only and reused for later quotes, since the report
    // goes on reading the same two queries.
    if (!ppDBPipelineQuoteItems) {
        ppDBPipelineQuote = std::make_unique<report::DataSetPipeline>(Header(), QStringLiteral("ppDBPipelineQuote"));
        ppDBPipelineQuoteItems = std::make_unique<report::DataSetPipeline>(Items(), QStringLiteral("ppDBPipelineQuoteItems"));
        Report().SetPipeline(ppDBPipelineQuoteItems.get());
    }
    // The inherited step loads the letterhead and then the quote with its items.
    TrptCustomer::LoadData();
    // The quote's own customer replaces whatever id the caller had set, so the details follow the
    // quote. ServiceName is kept for the file name.
    SetCustomerID(Quote().GetCustomerID());
    ServiceName = Quote().GetServiceDesc();
    SetServiceID(Quote().GetServiceID());
    SetReportTitle(QuoteTitle);
}

// The date comes from the quote's header row, so the header query must be open by the time this
// runs.
void TrptRocLoeQuote::InitDate() { SetDate(Header().FieldByName(QStringLiteral("QuoteDate")).AsDateTime()); }

void TrptRocLoeQuote::PrepareReport()
{
    TrptCustomer::PrepareReport();
    db::DataSet& q = Header();
    const auto text = [&](const char* Name) { return q.FieldByName(QString::fromLatin1(Name)).AsString(); };
    SetQuoteMessage(text("Message"));
    SetQuoteExtraMessage(text("ExtraMessage"));
    SetQuoteNoLabel(text("QuoteNoLabel"));
    // FQuoteNo has to be set before the file name is composed below, because GetTimeStamp includes
    // it; otherwise the name would carry the previous quote's number.
    SetQuoteNo(text("QuoteNo"));
    lblQuoteDescription->caption = text("Description");
    QString part = ServiceName;
    if (!part.isEmpty())
        part += QLatin1Char('_');
    // For service "ADSL", account "A1" and stamp "T_00042_45" this gives
    // "ADSL_A1_quote_T_00042_45". Without a service the name starts at the account number.
    part += AcctNo + GetFileSuffix() + QLatin1Char('_') + GetTimeStamp();
    FileName = fn::GetOrvoManagedTempFileName(fn::FixFilenameIllegalChars(part) + GetFileExtension(), GetFileExtension());
}

void TrptRocLoeQuote::UpdateCountryCaptions()
{
    TrptCustomer::UpdateCountryCaptions();
    rblTotalDue->caption = QStringLiteral("Total (%1):").arg(GetCurrency());
}

// The quote number is known only after PrepareReport, so before that the description carries no
// number, or the one from the quote before.
QString TrptRocLoeQuote::GetDeliveryDescription() const
{
    return fn::TrimAddCR(TrptCustomer::GetDeliveryDescription()) + fn::TrimAddCR(FQuoteNo);
}

void TrptRocLoeQuote::SetLightBackground(const QColor& Value)
{
    TrptCustomer::SetLightBackground(Value);
    // The group heading's shape and the item texts share the light colour, so both go into one
    // list for SetColour.
    std::vector<report::ReportObject*> objects{ppShapeGroupHeader};
    objects.insert(objects.end(), FDetailTexts.begin(), FDetailTexts.end());
    SetColour(Value, objects);
}

void TrptRocLoeQuote::SetDarkBackground(const QColor& Value)
{
    TrptCustomer::SetDarkBackground(Value);
    SetColour(Value, {ppRegionMemoExtraMessage});
}

void TrptRocLoeQuote::SetTitleFontColour(const QColor& Value)
{
    TrptCustomer::SetTitleFontColour(Value);
    SetRegionFontColour(*ppRegionMemoExtraMessage, Value);
}
