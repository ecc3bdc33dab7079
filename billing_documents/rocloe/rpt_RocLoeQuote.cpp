#include "rpt_RocLoeQuote.h"
#include "reporting/bases/un_ReportLook.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"

namespace {

const QString QuoteTitle = QStringLiteral("Quotation");

report::Label& QuoteLabel(report::Band& Band, const QString& Name, const QString& Caption, double Left, double Top, double Width,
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

QStringList QuoteMemoLines(QString Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

} // namespace

TrptRocLoeQuote::TrptRocLoeQuote(QWidget* AOwner) : TrptCustomer(AOwner)
{
    setObjectName(QStringLiteral("rptRocLoeQuote"));
    report::Report& r = Report();
    lblQuoteNo = &QuoteLabel(r.Title(), QStringLiteral("lblQuoteNo"), QString(), 95, 23, 89.6, true, true);
    report::Band& head = r.PageHeader();
    QuoteLabel(head, QStringLiteral("lblHeadingDescription"), QStringLiteral("Description"), 1, 1, 90);
    QuoteLabel(head, QStringLiteral("lblHeadingQty"), QStringLiteral("Qty"), 95, 1, 20, true);
    QuoteLabel(head, QStringLiteral("lblHeadingPrice"), QStringLiteral("Price"), 117, 1, 22, true);
    QuoteLabel(head, QStringLiteral("lblHeadingVAT"), QStringLiteral("VAT"), 141, 1, 20, true);
    QuoteLabel(head, QStringLiteral("lblHeadingTotal"), QStringLiteral("Total"), 163, 1, 21, true);
    lblQuoteDescription = &QuoteLabel(head, QStringLiteral("lblQuoteDescription"), QString(), 1, 5.5, 183);
    head.height = 10;
    head.stretch = true;
    // One shaded heading per item group.
    report::Group& group = r.AddGroup(QStringLiteral("grpDescription"));
    group.breakField = QStringLiteral("Description");
    group.Header().height = 5;
    ppShapeGroupHeader = &group.Header().Add<report::Shape>(QStringLiteral("ppShapeGroupHeader"));
    ppShapeGroupHeader->SetBounds(0, 0.3, 184.6, 4.4);
    ppShapeGroupHeader->brushColor = rptlook::MediumGrey();
    auto& heading = group.Header().Add<report::DataText>(QStringLiteral("dbtDescription"));
    heading.fieldName = QStringLiteral("Description");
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
    } columns[] = {{"dbtdesc2", "desc2", 3, 90, "", false}, {"dbtqty", "qty", 95, 20, "#,##0", true},
                   {"dbtprice", "price", 117, 22, "#,##0.00", true}, {"dbtVAT", "VAT", 141, 20, "#,##0.00", true},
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
                if (Items().Active() && Items().FieldByName(field).AsFloat() == 0)
                    Text.clear();
            };
        }
        FDetailTexts.push_back(&t);
    }
    detail.height = 4.6;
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
    memMessage->stretch = true;
    memMessage->font = {QStringLiteral("Arial"), 8, false};
    ppRegionMemoExtraMessage = &summary.Add<report::Region>(QStringLiteral("ppRegionMemoExtraMessage"));
    ppRegionMemoExtraMessage->SetBounds(0, 14, 184.6, 8);
    ppMemoExtraMSG = &ppRegionMemoExtraMessage->Add<report::Memo>(QStringLiteral("ppMemoExtraMSG"));
    ppMemoExtraMSG->SetBounds(1, 15, 182.6, 6);
    ppMemoExtraMSG->stretch = true;
    ppMemoExtraMSG->font = {QStringLiteral("Arial"), 8, false};
    ppRegionMemoExtraMessage->visible = false;
    summary.height = 24;

    SetDateCaption(QStringLiteral("Quote Date"));
    SetReportTitle(QStringLiteral("Quote"));
}

TrptRocLoeQuote::~TrptRocLoeQuote() = default;

TrptBasicDef TrptRocLoeQuote::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TRocLoeQuote>()); }};
}

void TrptRocLoeQuote::SetQuoteID(int Value)
{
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

void TrptRocLoeQuote::UpdateQuoteNoLabel()
{
    if (!FQuoteNoLabel.isEmpty() && !FQuoteNo.isEmpty())
        lblQuoteNo->caption = QStringLiteral("%1: %2").arg(FQuoteNoLabel, FQuoteNo);
    else
        lblQuoteNo->caption = FQuoteNo.isEmpty() ? FQuoteNoLabel : FQuoteNo;
}

void TrptRocLoeQuote::SetQuoteMessage(const QString& Value) { memMessage->lines = QuoteMemoLines(Value); }

void TrptRocLoeQuote::SetQuoteExtraMessage(const QString& Value)
{
    ppMemoExtraMSG->lines = QuoteMemoLines(Value);
    ppRegionMemoExtraMessage->visible = !Value.isEmpty();
}

QString TrptRocLoeQuote::GetTimeStamp()
{
    return QStringLiteral("%1_%2_%3").arg(TrptCustomer::GetTimeStamp(), FQuoteNo).arg(GetQuoteID());
}

void TrptRocLoeQuote::LoadData()
{
    if (!ppDBPipelineQuoteItems) {
        ppDBPipelineQuote = std::make_unique<report::DataSetPipeline>(Header(), QStringLiteral("ppDBPipelineQuote"));
        ppDBPipelineQuoteItems = std::make_unique<report::DataSetPipeline>(Items(), QStringLiteral("ppDBPipelineQuoteItems"));
        Report().SetPipeline(ppDBPipelineQuoteItems.get());
    }
    // The inherited step loads the letterhead and then the quote with its items.
    TrptCustomer::LoadData();
    SetCustomerID(Quote().GetCustomerID());
    ServiceName = Quote().GetServiceDesc();
    SetServiceID(Quote().GetServiceID());
    SetReportTitle(QuoteTitle);
}

void TrptRocLoeQuote::InitDate() { SetDate(Header().FieldByName(QStringLiteral("QuoteDate")).AsDateTime()); }

void TrptRocLoeQuote::PrepareReport()
{
    TrptCustomer::PrepareReport();
    db::DataSet& q = Header();
    const auto text = [&](const char* Name) { return q.FieldByName(QString::fromLatin1(Name)).AsString(); };
    SetQuoteMessage(text("Message"));
    SetQuoteExtraMessage(text("ExtraMessage"));
    SetQuoteNoLabel(text("QuoteNoLabel"));
    SetQuoteNo(text("QuoteNo"));
    lblQuoteDescription->caption = text("Description");
    QString part = ServiceName;
    if (!part.isEmpty())
        part += QLatin1Char('_');
    part += AcctNo + GetFileSuffix() + QLatin1Char('_') + GetTimeStamp();
    FileName = fn::GetOrvoManagedTempFileName(fn::FixFilenameIllegalChars(part) + GetFileExtension(), GetFileExtension());
}

void TrptRocLoeQuote::UpdateCountryCaptions()
{
    TrptCustomer::UpdateCountryCaptions();
    rblTotalDue->caption = QStringLiteral("Total (%1):").arg(GetCurrency());
}

QString TrptRocLoeQuote::GetDeliveryDescription() const
{
    return fn::TrimAddCR(TrptCustomer::GetDeliveryDescription()) + fn::TrimAddCR(FQuoteNo);
}

void TrptRocLoeQuote::SetLightBackground(const QColor& Value)
{
    TrptCustomer::SetLightBackground(Value);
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
