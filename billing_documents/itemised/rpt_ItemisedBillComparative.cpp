/*
 * Lays out and fills bills that set each charge beside a comparison cost and show the saving,
 * either call by call or summed by line and call type, each with a variant grouped by extension or
 * entity. Constructors place text objects on the report's bands and attach handlers that run at
 * print time. PrepareReport then applies the cost format, and the call-by-call bill also sums the
 * dataset into FTotals, which its summary band reads later. Text and CSV output take their cells
 * from RowValues, so its order has to match the headings. Most figures are read from the dataset's
 * current row, so results depend on where the cursor stands.
 */
#include "rpt_ItemisedBillComparative.h"
#include "un_ItemisedBillLayout.h"
#include "reporting/text/un_ReportText.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include <cmath>

using iblayout::AlignRight;
using iblayout::Put;
using iblayout::PutIn;

namespace {

// Adds a bold, right-aligned sum of one field. Reset names the group at which the sum starts
// again; the grand totals pass nullptr because they belong to no group. The money format is a
// default, and callers that count calls replace it through the returned reference.
report::Calc& LineSum(report::Band& Band, const QString& Name, const QString& Field, double Left, double Width, report::Group* Reset)
{
    auto& c = Put<report::Calc>(Band, Name, Left, Width);
    c.fieldName = Field;
    c.resetGroup = Reset;
    c.displayFormat = QStringLiteral("#,##0.00");
    c.font.bold = true;
    AlignRight(c);
    return c;
}

// The sign is a label of its own, so the figure beside it stays right-aligned and both can be
// hidden together.
report::Label& Percent(report::Band& Band, const QString& Name, double Left)
{
    auto& l = Put<report::Label>(Band, Name, Left, 4);
    l.caption = QStringLiteral("%");
    return l;
}

// Gives the number without a sign, with thousands grouped: 1234 becomes "1,234". The sign comes
// from a separate label.
QString WholePercent(qint64 Value) { return rtl::FormatFloat(QStringLiteral("#,##0"), Value); }

const QString NoComparison = QStringLiteral("No data");

} // namespace

// Savings as a share of the comparison cost, rounded to a whole number: 30 saved against 120 gives
// 25. A zero comparison has no percentage, so the result is empty and the caller decides whether
// to hide the figure or print 0.
std::optional<qint64> SavingPercentage(long double Savings, long double Comparison)
{
    if (Comparison == 0)
        return std::nullopt;
    return qint64(std::llrint(double(Savings * 100 / Comparison)));
}

// The same savings measured against what is left after them: 30 saved against 120 gives 30 * 100 /
// 90, so 33. It shows how much more the comparison cost is than the reduced cost.
std::optional<qint64> PremiumPercentage(long double Savings, long double Comparison)
{
    // This test has to come first. With both amounts zero the difference below is zero too, and
    // the result would be empty instead of 0.
    if (Savings == 0 || Comparison == 0)
        return 0;
    // Savings equal to the whole comparison cost leave nothing to divide by, so there is no
    // percentage.
    if (Comparison - Savings == 0)
        return std::nullopt;
    return qint64(std::llrint(double(Savings * 100 / (Comparison - Savings))));
}

// ---- call by call

TrptItemisedBillComparative::TrptItemisedBillComparative(QWidget* AOwner) : TrptItemisedBillDetailedRoot(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillComparative"));
    Bill().SetIsComparative(true);
    Bill().SetSummary(false);
    Bill().SetIsVelio(false);
    Bill().SetIsSMS(false);
    SetReportTitle(QStringLiteral("Comparative Itemised Calls"));
    report::Report& r = Report();

    // The root's six headings, placed over this layout's columns, then the comparison's three.
    const struct {
        const char* Caption;
        double Left, Width;
        bool Right;
    } headings[] = {{"Date", 1, 16, false},      {"Time", 18, 10, false},   {"Destination", 30, 36, false},
                    {"Number Dialled", 67, 28, false}, {"Usage", 96, 18, true}, {"Charge", 115, 17, true},
                    {"Equiv PTT", 133, 17, true},  {"Savings", 151, 15, true}, {"%", 167, 14, true}};
    // Collected before the loop below adds labels to the same region, so the list holds just the
    // headings that were already there. They are matched to the table by position, not by name or
    // caption.
    std::vector<report::Label*> rootHeadings;
    for (const auto& o : ppRegionColumnHeadings->Children())
        if (auto* l = dynamic_cast<report::Label*>(o.get()))
            rootHeadings.push_back(l);
    // Existing labels are reused in order and the remaining headings are created. A new label is
    // named after its caption without spaces, so "Equiv PTT" becomes lblHeadingEquivPTT, and it
    // starts with zero left and width because SetBounds places it just below.
    for (size_t i = 0; i < std::size(headings); ++i) {
        const auto& h = headings[i];
        report::Label* l = i < rootHeadings.size() ? rootHeadings[i]
                                                   : &PutIn<report::Label>(*ppRegionColumnHeadings,
                                                                           QStringLiteral("lblHeading%1").arg(QString::fromLatin1(h.Caption).remove(u' ')), 0, 0);
        l->caption = QString::fromLatin1(h.Caption);
        l->SetBounds(h.Left, iblayout::HeadingTop, h.Width, l->height);
        l->alignment = h.Right ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop;
    }
    // A group bill's account header and footer are left out.
    grpAcctName->Header().visible = false;
    grpAcctName->Footer().visible = false;

    grpLineNo = &r.AddGroup(QStringLiteral("grpLineNo"));
    grpCallFrom = &r.AddGroup(QStringLiteral("grpCallFrom"));
    // The grouping variant changes this field to AcctNo in its own constructor. Both bands of the
    // group are hidden, so it breaks without printing anything.
    grpCallFrom->breakField = QStringLiteral("CallFrom");
    grpCallFrom->Header().visible = false;
    grpCallFrom->Footer().visible = false;

    report::Band& header = grpLineNo->Header();
    header.height = 5;
    ppDBTextLineNo = &Put<report::DataText>(header, QStringLiteral("ppDBTextLineNo"), 1, 160);
    ppDBTextLineNo->fieldName = QStringLiteral("LineNo");
    ppDBTextLineNo->font.bold = true;
    ppDBTextLineNo->OnGetText = [this](QString& t) { ppDBTextLineNoGetText(t); };
    // The group breaks on this object, not on a named field. Changing the object's fieldName, as
    // ApplyGrouping does, therefore moves the break along with the heading.
    grpLineNo->breakObject = ppDBTextLineNo;
    // The heading is dropped for a data group unless data is to be listed unsummarised. It is
    // decided again each time the band is about to print, since the call type differs from group
    // to group.
    header.BeforePrint = [this](report::Band& b) {
        b.visible = GetCurrentGroupingCallType() != CallTypeGroup::Data || GetDontSummarizeData();
    };

    report::Band& detail = r.Detail();
    // Adds one column to the detail band and returns a pointer to it for the member fields. It
    // holds the band by reference, which is fine because it is used only inside this constructor.
    const auto field = [&detail](const char* Name, const char* Field, double Left, double Width, const char* Format, bool Right) {
        auto& t = Put<report::DataText>(detail, QString::fromLatin1(Name), Left, Width);
        t.fieldName = QString::fromLatin1(Field);
        t.displayFormat = QString::fromLatin1(Format);
        if (Right)
            AlignRight(t);
        return &t;
    };
    dbtDate = field("dbtDate", "CallDateTime", 1, 16, "yyyy/mm/dd", false);
    // Date and time are two views of the same CallDateTime field; the display format picks the
    // part.
    dbtTime = field("dbtTime", "CallDateTime", 18, 10, "h:mm", false);
    dbtCallDest = field("dbtCallDest", "CallDest", 30, 36, "", false);
    dbtCallTo = field("dbtCallTo", "CallTo", 67, 28, "", false);
    // A label with a handler, not a field, because the wording of the usage depends on the call
    // type of the current row.
    ppLabelDuration = &Put<report::Label>(detail, QStringLiteral("ppLabelDuration"), 96, 18);
    AlignRight(*ppLabelDuration);
    ppLabelDuration->OnGetText = [this](QString& t) {
        t = FormatUsage(GetCallTypeGroup(), false, true, Column(QStringLiteral("BilledCallDuration")).AsInteger());
    };
    dbtCallCostCust = field("dbtCallCostCust", "CallCost_Cust", 115, 17, "#,##0.00", true);
    dbtCallCostCmp = field("dbtCallCostCmp", "CallCost_Cmp", 133, 17, "#,##0.00", true);
    // Replaces a zero comparison cost with the "No data" text for calls other than data. It has an
    // effect only while the object is visible, which FReportDetailBandBeforePrint decides for each
    // row.
    dbtCallCostCmp->OnGetText = [this](QString& t) {
        if (GetCallTypeGroup() != CallTypeGroup::Data && Column(QStringLiteral("CallCost_Cmp")).AsCurrency() == rtl::Currency())
            t = NoComparison;
    };
    dbtSavings = field("dbtSavings", "Savings", 151, 15, "#,##0.00", true);
    dbtPercentage = field("dbtPercentage", "Percentage", 167, 10, "#,##0", true);
    lblPercentage = &Percent(detail, QStringLiteral("lblPercentage"), 178);

    report::Band& footer = grpLineNo->Footer();
    footer.height = 5;
    dbtLineTotal = &Put<report::DataText>(footer, QStringLiteral("dbtLineTotal"), 1, 94);
    dbtLineTotal->fieldName = QStringLiteral("LineNo");
    dbtLineTotal->font.bold = true;
    dbtLineTotal->OnGetText = [this](QString& t) { dbtLineTotalGetText(t); };
    // A hidden accumulator. It adds up the raw usage for the line, and ppvLineUsage prints that
    // sum after FormatUsage has turned it into text.
    dbcLineUsage = &LineSum(footer, QStringLiteral("dbcLineUsage"), QStringLiteral("BilledCallDuration"), 90, 5, grpLineNo);
    dbcLineUsage->visible = false;
    ppvLineUsage = &Put<report::Variable>(footer, QStringLiteral("ppvLineUsage"), 96, 18);
    ppvLineUsage->font.bold = true;
    AlignRight(*ppvLineUsage);
    dbcLineCharge = &LineSum(footer, QStringLiteral("dbcLineCharge"), QStringLiteral("CallCost_Cust"), 115, 17, grpLineNo);
    dbcLineCharge->displayFormat = QStringLiteral("#0.00");
    dbcLineCharge2 = &LineSum(footer, QStringLiteral("dbcLineCharge2"), QStringLiteral("CallCost_Cust"), 115, 17, grpLineNo);
    dbcLineCharge2->visible = false;
    dbcLineComparison = &LineSum(footer, QStringLiteral("dbcLineComparison"), QStringLiteral("CallCost_Cmp"), 133, 17, grpLineNo);
    dbcLineSavings = &LineSum(footer, QStringLiteral("dbcLineSavings"), QStringLiteral("Savings"), 151, 15, grpLineNo);
    lblLinePercentage = &Put<report::Label>(footer, QStringLiteral("lblLinePercentage"), 167, 10);
    lblLinePercentage->font.bold = true;
    AlignRight(*lblLinePercentage);
    lblLinePercent = &Percent(footer, QStringLiteral("lblLinePercent"), 178);
    footer.BeforePrint = [this](report::Band& b) { LineFooterBeforePrint(b); };

    // The regions by call type, under the totals bar and above the billing message; each
    // region's objects sit at their offset from its top until StackSummary places them.
    ppRegionVoice = &SummaryRegion(QStringLiteral("ppRegionVoice"), QStringLiteral("Voice Calls:"),
                                   [this] { return FormatUsage(CallTypeGroup::Voice, false, true, FTotals.Voice.Usage); },
                                   [this] { return FTotals.Voice.Charge; });
    // Twice the height of the other regions, because this one has a second row at 5.5 for the
    // premium.
    ppRegionVoice->height = 10;
    ppRegionData = &SummaryRegion(QStringLiteral("ppRegionData"), QStringLiteral("Data:"),
                                  [this] { return FormatUsage(CallTypeGroup::Data, false, true, FTotals.Data.Usage); },
                                  [this] { return FTotals.Data.Charge; });
    ppRegionSMS = &SummaryRegion(QStringLiteral("ppRegionSMS"), QStringLiteral("SMS:"),
                                 [this] { return FormatUsage(CallTypeGroup::SMS, false, true, FTotals.SMS.Usage); },
                                 [this] { return FTotals.SMS.Charge; });
    ppRegionOther = &SummaryRegion(QStringLiteral("ppRegionOther"), QStringLiteral("Other:"),
                                   [this] { return FormatUsage(CallTypeGroup::Other, false, true, FTotals.Other.Usage); },
                                   [this] { return FTotals.Other.Charge; });
    // The comparison, savings, percentage and premium sit inside the voice region, so they
    // disappear with it. The return type is spelled out because a lambda would otherwise return a
    // copy of the label instead of a reference to it.
    const auto voiceText = [this](const char* Name, double Left, double Top, double Width) -> report::Label& {
        auto& l = PutIn<report::Label>(*ppRegionVoice, QString::fromLatin1(Name), Left, Width);
        l.top = Top;
        return l;
    };
    auto& cmp = voiceText("lblComparisonTotal", 133, 1, 17);
    // Reads FTotals when the text is needed, not now: the totals are still empty while the
    // constructor runs and are filled by PrepareReport.
    cmp.OnGetText = [this](QString& t) { t = rtl::FormatCurr(QStringLiteral("#,##0.00"), FTotals.Comparison); };
    AlignRight(cmp);
    auto& sav = voiceText("lblSavingsTotal", 151, 1, 15);
    sav.OnGetText = [this](QString& t) { t = rtl::FormatCurr(QStringLiteral("#,#0.00"), FTotals.Savings); };
    AlignRight(sav);
    lblPercentageTotal = &voiceText("lblPercentageTotal", 167, 1, 10);
    AlignRight(*lblPercentageTotal);
    lblPercentTotal = &voiceText("lblPercentTotal", 178, 1, 4);
    lblPercentTotal->caption = QStringLiteral("%");
    voiceText("lblPremiumCaption", 60, 5.5, 106).caption = QStringLiteral("Premium that would have been paid without LCR:");
    lblPremium = &voiceText("lblPremium", 167, 5.5, 10);
    AlignRight(*lblPremium);
    lblPremiumPercent = &voiceText("lblPremiumPercent", 178, 5.5, 4);
    lblPremiumPercent->caption = QStringLiteral("%");
    // Gives the summary band a consistent layout from the start. It is run again before the band
    // prints, once it is known which regions are shown.
    StackSummary();
    report::Band& summary = r.Summary();
    // The handler already on the band is copied and called first. Assigning a new one without this
    // would drop the inherited work. The copy is captured by value because this local variable is
    // gone by the time the band prints.
    const auto inherited = summary.BeforePrint;
    summary.BeforePrint = [this, inherited](report::Band& b) {
        if (inherited)
            inherited(b);
        SummaryBeforePrint(b);
    };
    // The numbers repeat the left edge and width of the usage and charge columns used above, so
    // they have to change together with those columns.
    AddDataTotals(96, 18, 115, 17);
}

TrptItemisedBillComparative::~TrptItemisedBillComparative() = default;

const TOrvoItemisedBillProperties& TrptItemisedBillComparative::GetProperties()
{
    // Static, so the returned reference stays valid after the call; the object is built once, on
    // first use.
    static const TOrvoItemisedBillProperties p{true, true, true, TOrvoItemisedBillStyle::ibsNormal};
    return p;
}

// Builds one row of the summary with a caption, a usage and a charge. The two functions are
// captured by value in the handlers, because the arguments are temporaries that end with the call
// while the handlers run at print time.
report::Region& TrptItemisedBillComparative::SummaryRegion(const QString& Name, const QString& Caption,
                                                           const std::function<QString()>& Usage,
                                                           const std::function<rtl::Currency()>& Charge)
{
    auto& region = Report().Summary().Add<report::Region>(Name);
    // The top is only a starting point. Objects are placed at their offset from zero, and
    // StackSummary later moves the region and its objects by the same distance.
    region.SetBounds(0, 0, 184.6, 5);
    auto& caption = PutIn<report::Label>(region, Name + QStringLiteral("Caption"), 60, 34);
    caption.caption = Caption;
    auto& usage = PutIn<report::Label>(region, Name + QStringLiteral("Usage"), 96, 18);
    usage.OnGetText = [Usage](QString& t) { t = Usage(); };
    AlignRight(usage);
    auto& charge = PutIn<report::Label>(region, Name + QStringLiteral("Charge"), 115, 17);
    charge.OnGetText = [this, Charge](QString& t) { t = rtl::FormatCurr(GetCallCostFormat(), Charge()); };
    AlignRight(charge);
    return region;
}

// Walks the whole dataset once and sums usage and cost by call type. The groups overlap: an SMS
// call charged 5.00 adds 5.00 to both Voice and SMS, while a data call adds to Data alone. Voice,
// SMS and Other must therefore not be added together to get a bill total.
void TrptItemisedBillComparative::ComputeTotals()
{
    // Starting from zero lets the report be prepared more than once without doubling the totals.
    FTotals = {};
    db::DataSet* ds = DataInterface().ViewDataset();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const qint64 usage = Column(QStringLiteral("BilledCallDuration")).AsInteger();
        const rtl::Currency charge = Column(QStringLiteral("CallCost_Cust")).AsCurrency();
        const CallTypeGroup group = GetCallTypeGroup();
        const auto add = [&](TRegionTotals& Region) {
            Region.Usage += usage;
            Region.Charge += charge;
        };
        if (group == CallTypeGroup::Data)
            add(FTotals.Data);
        else
            add(FTotals.Voice);
        // A second, separate test, so these calls are counted here as well as under Voice above.
        if (group == CallTypeGroup::SMS)
            add(FTotals.SMS);
        else if (group == CallTypeGroup::Other)
            add(FTotals.Other);
        // Comparison cost and savings are summed over the rows of every call type, data included,
        // although they are printed in the voice region.
        FTotals.Comparison += Column(QStringLiteral("CallCost_Cmp")).AsCurrency();
        FTotals.Savings += Column(QStringLiteral("Savings")).AsCurrency();
    }
    // Puts the cursor back on the first row, as the loop leaves it past the last one and later
    // reads through Column depend on the current row.
    ds->First();
}

// The cost format is read here instead of in the constructor, so a setting made in between is
// respected. The totals have to be ready before the summary band prints, since its handlers read
// FTotals.
void TrptItemisedBillComparative::PrepareReport()
{
    TrptItemisedBillDetailedRoot::PrepareReport();
    dbtCallCostCust->displayFormat = GetCallCostFormat();
    dbcLineCharge2->displayFormat = GetCallCostFormat();
    ComputeTotals();
}

void TrptItemisedBillComparative::FReportDetailBandBeforePrint(report::Band& Band)
{
    TrptItemisedBillDetailedRoot::FReportDetailBandBeforePrint(Band);
    const bool voice = GetCallTypeGroup() == CallTypeGroup::Voice;
    // Savings, percentage and sign are shown together, and only for a voice call with a saving
    // above zero. A call that cost the same as or more than the comparison leaves those columns
    // blank.
    const bool saved = voice && Column(QStringLiteral("Savings")).AsCurrency() > rtl::Currency();
    dbtSavings->visible = saved;
    dbtPercentage->visible = saved;
    lblPercentage->visible = saved;
    // Together with the next test this gives four cases. A voice call with a comparison cost
    // prints it, and any call other than data without one prints "No data". An SMS or other call
    // that has one shows nothing, and neither does a data call.
    const bool nonData = GetCallTypeGroup() != CallTypeGroup::Data;
    const bool compared = Column(QStringLiteral("CallCost_Cmp")).AsCurrency() != rtl::Currency();
    // A call without a comparison cost says so.
    dbtCallCostCmp->visible = (voice && compared) || (nonData && !compared);
}

// The value that identifies a line in the heading and the total. The grouping variant has its own
// version, which returns the extension or entity.
QString TrptItemisedBillComparative::LineValue() { return Column(QStringLiteral("LineNo")).AsString(); }

void TrptItemisedBillComparative::ppDBTextLineNoGetText(QString& Text)
{
    Text = LineValue();
    const QString description = Column(QStringLiteral("LineDescr")).AsString();
    if (!description.isEmpty())
        Text += QStringLiteral(" - ") + description;
    Text = QStringLiteral("Detail for ") + Text + QLatin1Char(':');
}

void TrptItemisedBillComparative::dbtLineTotalGetText(QString& Text)
{
    // Both values go into a single arg call, which fills the places in one pass. A line value that
    // itself contains "%2" is therefore left as it is.
    Text = QStringLiteral("Total for %1 (%2):").arg(LineValue(), GetCurrency());
}

// Runs when the line's footer is about to print and works from the sums collected for that line.
// It sets the percentage and decides which totals appear.
void TrptItemisedBillComparative::LineFooterBeforePrint(report::Band&)
{
    const CallTypeGroup group = GetCurrentGroupingCallType();
    const auto savings = dbcLineSavings->Money();
    const auto comparison = dbcLineComparison->Money();
    // A data group keeps this 0 and skips the division, but the figure is not printed, since the
    // percentage is shown for voice alone.
    std::optional<qint64> percentage = 0;
    if (group != CallTypeGroup::Data)
        percentage = SavingPercentage(savings.ToDouble(), comparison.ToDouble());
    lblLinePercentage->caption = percentage ? WholePercent(*percentage) : QString();
    // The sum is read when the text is drawn. It arrives as a floating-point number, and llrint
    // rounds it to the whole units that FormatUsage takes.
    ppvLineUsage->OnGetText = [this](QString& t) {
        t = FormatUsage(GetCurrentGroupingCallType(), true, false, qint64(std::llrint(dbcLineUsage->Number())));
    };
    const bool voice = group == CallTypeGroup::Voice;
    // The comparison total shows for a voice line that has one.
    dbcLineComparison->visible = voice && comparison != rtl::Currency();
    dbcLineSavings->visible = voice;
    // Without a comparison cost there is no percentage, so the figure and its sign are hidden
    // while the savings total stays.
    lblLinePercentage->visible = voice && percentage.has_value();
    lblLinePercent->visible = lblLinePercentage->visible;
}

// Fills in the two overall percentages, hides the regions that have nothing to report, and then
// closes the gaps they leave.
void TrptItemisedBillComparative::SummaryBeforePrint(report::Band&)
{
    const std::optional<qint64> percentage = SavingPercentage(FTotals.Savings.ToDouble(), FTotals.Comparison.ToDouble());
    lblPercentageTotal->caption = percentage ? WholePercent(*percentage) : QString();
    // An empty result hides the number and its sign together, so a lone "%" is not left on the
    // page.
    lblPercentageTotal->visible = lblPercentTotal->visible = percentage.has_value();
    const std::optional<qint64> premium = PremiumPercentage(FTotals.Savings.ToDouble(), FTotals.Comparison.ToDouble());
    lblPremium->caption = premium ? WholePercent(*premium) : QString();
    lblPremium->visible = lblPremiumPercent->visible = premium.has_value();
    // Usage or charge alone is enough to show a region, so calls that cost nothing still appear as
    // long as they have usage.
    const auto show = [](report::Region* Region, const TRegionTotals& Totals) {
        Region->visible = Totals.Usage != 0 || Totals.Charge != rtl::Currency();
    };
    show(ppRegionVoice, FTotals.Voice);
    show(ppRegionData, FTotals.Data);
    show(ppRegionSMS, FTotals.SMS);
    show(ppRegionOther, FTotals.Other);
    // Has to follow the visibility settings above, because the stacking skips hidden regions.
    StackSummary();
}

// Stacks the visible regions under the totals bar, puts the billing message after them and fits
// the band height to the result. With Voice (10 high) and SMS (5 high) shown and Data hidden, SMS
// starts 10 below the top of Voice and the next region 15 below it.
void TrptItemisedBillComparative::StackSummary()
{
    // Band positions are absolute, so a region moves with its objects.
    const auto place = [](report::ReportObject& Object, double Top) {
        // The shift has to be taken before the top is overwritten. Because it is the difference
        // from the present position, stacking again without a change moves nothing. Children are
        // moved one level deep.
        const double shift = Top - Object.top;
        Object.top = Top;
        if (auto* region = dynamic_cast<report::Region*>(&Object))
            for (const auto& child : region->Children())
                child->top += shift;
    };
    double top = ppRegionSummaryTotalsBar->top + ppRegionSummaryTotalsBar->height + RegionsGap;
    report::Region* last = nullptr;
    for (report::Region* region : {ppRegionVoice, ppRegionData, ppRegionSMS, ppRegionOther}) {
        place(*region, top);
        // A hidden region is still placed but takes no room, so the next region lands at the same
        // top.
        if (region->visible) {
            top += region->height;
            last = region;
        }
    }
    // The last region shown keeps its distance from the message below.
    if (last)
        top += LastRegionBottomOffset;
    place(*ppMemoItemisedBillMessage, top);
    // The band ends exactly where the message ends, so it shrinks or grows with the number of
    // regions shown.
    Report().Summary().height = ppMemoItemisedBillMessage->top + ppMemoItemisedBillMessage->height;
}

// ---- text file and CSV

QString TrptItemisedBillComparative::TextLineValue() { return Column(QStringLiteral("CallFrom")).AsString(); }

// Charge as written in text and CSV rows. The grouping variant has its own version, which appends
// a marker.
QString TrptItemisedBillComparative::TextCharge(rtl::Currency Charge) { return rtl::FormatCurr(QStringLiteral("#,##0.00"), Charge); }

// One row for both text and CSV output, read from the current record. The nine cells must stay in
// the order of the headings in WriteCSVHeader and printToTXT.
QStringList TrptItemisedBillComparative::RowValues()
{
    const rtl::Currency c = Column(QStringLiteral("CallCost_Cust")).AsCurrency();
    const rtl::Currency p = Column(QStringLiteral("CallCost_Cmp")).AsCurrency();
    // Worked out from the two costs, not read from the Savings column. A charge of 0.75 against
    // 1.00 gives "0.25" and 25 per cent; a charge of 1.20 against 1.00 gives "0" for both.
    const QString saving = c < p ? rtl::FormatCurr(QStringLiteral("#,##0.00"), p - c) : QStringLiteral("0");
    // The plain "0" marks a row without a saving. A formatted saving has two decimals, so even
    // "0.00" is not mistaken for it. The division is reached only when the charge is below the
    // comparison cost, which for a charge of zero or more means the divisor is above zero.
    const QString percentage = saving != QLatin1String("0")
                                   ? rtl::FormatFloat(QStringLiteral("#,##0"), (p - c).ToDouble() * 100 / p.ToDouble())
                                   : QStringLiteral("0");
    return {rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), Column(QStringLiteral("CallDateTime")).AsDateTime()),
            TextLineValue(),
            dbtCallTo->Text(),
            Printed(*dbtCallDest),
            FormatUsage(GetCallTypeGroup(), false, false, Column(QStringLiteral("BilledCallDuration")).AsInteger()),
            TextCharge(c),
            rtl::FormatCurr(QStringLiteral("#,##0.00"), p),
            saving,
            percentage};
}

// The account headings come first, matching WriteCSVLine, which writes the account values before
// the row.
void TrptItemisedBillComparative::WriteCSVHeader(TLineFormatter& Line)
{
    AddCSVAccountHeadings(Line);
    for (const char* h : {"Date & Time", "Line", "Number Dialled", "Destination", "Usage", "Charge", "Equiv PTT", "Savings", "%"})
        Line.Add(QString::fromLatin1(h), 0, TAlignment::taLeftJustify);
}

void TrptItemisedBillComparative::WriteCSVLine(TLineFormatter& Line)
{
    AddCSVAccountValues(Line);
    for (const QString& v : RowValues())
        Line.Add(v, 0, TAlignment::taLeftJustify);
}

// The totals stand at the top of the file but are known only after the last row. The rows are
// therefore formatted and kept in detail during a single pass, and the header is put together
// afterwards.
void TrptItemisedBillComparative::printToTXT()
{
    db::DataSet* ds = DataInterface().ViewDataset();
    TLineFormatter line;
    qint64 rows = 0, usage = 0;
    rtl::Currency charges, comparisons;
    QStringList detail;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ++rows;
        usage += Column(QStringLiteral("BilledCallDuration")).AsInteger();
        charges += Column(QStringLiteral("CallCost_Cust")).AsCurrency();
        comparisons += Column(QStringLiteral("CallCost_Cmp")).AsCurrency();
        // The usage column is right-aligned, its heading left.
        AddColumns(line, TextTabStops(), RowValues(), 4);
        detail << line.GetLine();
    }
    const QString currency = GetCurrency();
    const auto totals = [](const QString& Label, const QString& Value) { return TotalsLine(Label, Value, 16); };
    QStringList header;
    AddTextLetterhead(header, 81);
    // The savings total is the difference of the two sums, so it can be smaller than the savings
    // column added up. Charges of 0.75 and 1.20, each against 1.00, show row savings of 0.25 and
    // 0, but the total is 2.00 - 1.95 = 0.05.
    header << QStringLiteral("Itemised Bill Totals") << totals(QStringLiteral("Count:"), QString::number(rows) + QStringLiteral(" call(s)"))
           << totals(QStringLiteral("Duration:"), FormatSecondsAsMinutes(usage) + QStringLiteral(" (minutes)"))
           << totals(QStringLiteral("Amount:"), currency + rtl::FormatCurr(QStringLiteral("#,##0.00"), charges))
           << totals(QStringLiteral("Equiv PTT:"), currency + rtl::FormatCurr(QStringLiteral("#,##0.00"), comparisons))
           // Rows where the customer paid more count against the saving.
           << totals(QStringLiteral("Savings:"), currency + rtl::FormatCurr(QStringLiteral("#,##0.00"), comparisons - charges));
    // The rule is as long as the first row. With no rows there is nothing to measure, and taking
    // the first element of an empty list is not allowed, so the last tab stop gives the length.
    const QString rule(detail.isEmpty() ? TextTabStops().back() : int(detail.first().size()), u'-');
    // The final argument is 5 here and 4 for the rows. Counted from zero, cell 4 is the usage,
    // which is why its heading is aligned differently from its values.
    AddColumns(line, TextTabStops(),
               {QStringLiteral("Date & Time"), TextLineHeading(), QStringLiteral("Number Dialled"), QStringLiteral("Destination"),
                QStringLiteral("Duration"), QStringLiteral("Charge"), QStringLiteral("Equiv PTT"), QStringLiteral("Savings"),
                QStringLiteral("%")},
               5);
    header << QString() << rule << line.GetLine() << rule << QString();
    WriteTextFile(header, detail, {QStringLiteral("* end OF FILE *")});
}

// ---- call by call, by grouping or extension

TrptItemisedBillComparativeEntity::TrptItemisedBillComparativeEntity(QWidget* AOwner) : TrptItemisedBillComparative(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillComparativeEntity"));
    Bill().SetIsEntity(true);
    Bill().SetIsSMS(false);
    Bill().SetIsVelio(false);
    // Replaces the CallFrom break set by the base constructor, which has already run at this
    // point.
    grpCallFrom->breakField = QStringLiteral("AcctNo");
    // Keeps whatever handler the report already has and runs it first. The grouping is applied
    // when printing starts, so the choice between extension and entity can still be made after
    // construction.
    const auto inherited = Report().BeforePrint;
    Report().BeforePrint = [this, inherited](report::Report& Rep) {
        if (inherited)
            inherited(Rep);
        ApplyGrouping();
    };
}

const TOrvoItemisedBillProperties& TrptItemisedBillComparativeEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{true, true, false, TOrvoItemisedBillStyle::ibsNormal};
    return p;
}

// The single place that turns the extension setting into a column name. The printed fields, the
// breaks and the exported line value go through it and so stay in step.
QString TrptItemisedBillComparativeEntity::GroupingColumn() const
{
    return GetIsExtension() ? QStringLiteral("Extension") : QStringLiteral("EntityDesc");
}

// Points the heading, the total and the outer group at the chosen column. The heading object is
// also what grpLineNo breaks on, so that group follows without a setting of its own.
void TrptItemisedBillComparativeEntity::ApplyGrouping()
{
    ppDBTextLineNo->fieldName = GroupingColumn();
    dbtLineTotal->fieldName = GroupingColumn();
    // Cleared so that breakField, set next, decides where the group breaks.
    grpDummy->OnGetBreakValue = nullptr;
    grpDummy->breakField = GroupingColumn();
}

QString TrptItemisedBillComparativeEntity::LineValue() { return Column(GroupingColumn()).AsString(); }

// Unlike the version by line, no description is appended: the value is already the extension or
// the entity's description.
void TrptItemisedBillComparativeEntity::ppDBTextLineNoGetText(QString& Text) { Text = QStringLiteral("Detail for ") + LineValue() + QLatin1Char(':'); }

void TrptItemisedBillComparativeEntity::dbtLineTotalGetText(QString& Text)
{
    // For extension 204 the text begins "Total for Extension 204", while an entity is named
    // without a prefix. The currency follows in brackets in both cases.
    Text = (GetIsExtension() ? QStringLiteral("Total for Extension %1 (%2):") : QStringLiteral("Total for %1 (%2):")).arg(LineValue(), GetCurrency());
}

// Heading for the second column of the text file, chosen by the same setting as the values beneath
// it.
QString TrptItemisedBillComparativeEntity::TextLineHeading() const
{
    return GetIsExtension() ? QStringLiteral("Extension") : QStringLiteral("Line");
}

QString TrptItemisedBillComparativeEntity::TextLineValue() { return LineValue(); }

// RowValues feeds both kinds of output, so the marker appears in the CSV charge cells as well as
// in the text rows. The totals above the text rows are formatted separately and do not carry it.
QString TrptItemisedBillComparativeEntity::TextCharge(rtl::Currency Charge)
{
    return rtl::FormatCurr(QStringLiteral("#,##0.00"), Charge) + QStringLiteral(" *");
}

// ---- by line and call type

TrptItemisedBillComparativeSummary::TrptItemisedBillComparativeSummary(QWidget* AOwner) : TrptItemisedBill(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillComparativeSummary"));
    Bill().SetIsComparative(true);
    Bill().SetSummary(true);
    Bill().SetIsSMS(false);
    Bill().SetIsVelio(false);
    SetReportTitle(QStringLiteral("Comparative Calls Summary"));
    report::Report& r = Report();
    const struct {
        const char* Caption;
        double Left, Width;
    } headings[] = {{"Line No", 1, 40},      {"Number of calls", 42, 26}, {"Usage", 70, 22}, {"Charge", 94, 20},
                    {"Equiv PTT", 116, 20}, {"Savings", 138, 20},        {"%", 160, 14}};
    for (const auto& h : headings) {
        auto& l = PutIn<report::Label>(*ppRegionColumnHeadings,
                                       QStringLiteral("lblHeading%1").arg(QString::fromLatin1(h.Caption).remove(u' ')), h.Left, h.Width);
        l.caption = QString::fromLatin1(h.Caption);
        l.top = iblayout::HeadingTop;
        // The first column, at left 1, holds names and stays left-aligned; the figure columns are
        // aligned right.
        if (h.Left > 1)
            AlignRight(l);
        // Keeps just the first heading created, which the grouping variant later renames. The
        // pointer has to be null before this loop for that to work.
        if (!ppLabelLineNo)
            ppLabelLineNo = &l;
    }
    // Grand totals are printed in the footer of grpDummy, set up further down.
    ppRegionSummaryTotalsBar->visible = false;

    ppGroup1 = &r.AddGroup(QStringLiteral("ppGroup1"));
    ppGroup1->keepTogether = true;
    report::Band& header = ppGroup1->Header();
    header.height = 5;
    auto& callType = Put<report::DataText>(header, QStringLiteral("ppDBTextCallType"), 1, 80);
    callType.fieldName = QStringLiteral("CallType");
    callType.font.bold = true;
    ppGroup1->breakObject = &callType;

    report::Band& detail = r.Detail();
    const auto field = [&detail](const char* Name, const char* Field, double Left, double Width, const char* Format) {
        auto& t = Put<report::DataText>(detail, QString::fromLatin1(Name), Left, Width);
        t.fieldName = QString::fromLatin1(Field);
        t.displayFormat = QString::fromLatin1(Format);
        AlignRight(t);
        return &t;
    };
    dbtLineNo = field("dbtLineNo", "LineNo", 1, 40, "");
    // The helper aligns each column right, so the line number has to be set back to the left.
    dbtLineNo->alignment = Qt::AlignLeft | Qt::AlignTop;
    dbtNumCalls = field("dbtNumCalls", "NumCalls", 42, 26, "#,##0");
    ppvUsage = &Put<report::Variable>(detail, QStringLiteral("ppvUsage"), 70, 22);
    AlignRight(*ppvUsage);
    ppvUsage->OnGetText = [this](QString& t) { t = FormatUsage(GetCallTypeGroup(), true, false, RoundedUsage()); };
    dbtCost = field("dbtCost", "Cost", 94, 20, "#,##0.00");
    dbtPTTCost = field("dbtPTTCost", "PTTCost", 116, 20, "#,##0.00");
    dbtSavings = field("dbtSavings", "Savings", 138, 20, "#,##0.00");
    // Whole percentages, as the call-by-call layout prints them.
    dbtPercentage = field("dbtPercentage", "Percentage", 160, 10, "#,##0");
    lblPercentage = &Percent(detail, QStringLiteral("lblPercentage"), 171);
    // For data rows these four columns print as blanks. DataEmpty wraps the handler an object has
    // at that moment, so any handler of its own must be assigned before this call; a later
    // assignment would discard the wrapper.
    DataEmpty(*dbtPTTCost, true);
    DataEmpty(*dbtSavings, true);
    DataEmpty(*dbtPercentage, false);
    DataEmpty(*lblPercentage, false);
    // Number of calls and cost are trimmed but, unlike the columns passed to DataEmpty, keep their
    // values for data rows.
    for (report::TextObject* t : {static_cast<report::TextObject*>(dbtNumCalls), static_cast<report::TextObject*>(dbtCost)})
        t->OnGetText = [](QString& s) { s = s.trimmed(); };

    report::Band& footer = ppGroup1->Footer();
    footer.height = 5;
    auto& callTypeTotal = Put<report::DataText>(footer, QStringLiteral("ppDBTextCallTypeTotal"), 1, 40);
    callTypeTotal.fieldName = QStringLiteral("CallType");
    callTypeTotal.font.bold = true;
    // A count of calls, so the money format that LineSum sets is replaced by a whole number.
    LineSum(footer, QStringLiteral("dbcCallTypeNumCalls"), QStringLiteral("NumCalls"), 42, 26, ppGroup1).displayFormat = QStringLiteral("#,##0");
    // Hidden sum of the raw usage; ppvUsageTotal prints it in the form that suits the call type.
    dbcUsageTotal = &LineSum(footer, QStringLiteral("dbcUsageTotal"), QStringLiteral("Usage"), 60, 5, ppGroup1);
    dbcUsageTotal->visible = false;
    ppvUsageTotal = &Put<report::Variable>(footer, QStringLiteral("ppvUsageTotal"), 70, 22);
    ppvUsageTotal->font.bold = true;
    AlignRight(*ppvUsageTotal);
    ppvUsageTotal->OnGetText = [this](QString& t) {
        t = FormatUsage(GetCurrentGroupingCallType(), true, false, qint64(std::llrint(dbcUsageTotal->Number())));
    };
    // Must come after the handler above is assigned, since it wraps that handler. The usage total
    // is thus blank for a data group, although the rows above it still show their usage.
    DataEmpty(*ppvUsageTotal, true);
    dbcCallTypeCost = &LineSum(footer, QStringLiteral("dbcCallTypeCost"), QStringLiteral("Cost"), 94, 20, ppGroup1);
    dbcCallTypePTTCost = &LineSum(footer, QStringLiteral("dbcCallTypePTTCost"), QStringLiteral("PTTCost"), 116, 20, ppGroup1);
    dbcCallTypeSavings = &LineSum(footer, QStringLiteral("dbcCallTypeSavings"), QStringLiteral("Savings"), 138, 20, ppGroup1);
    DataEmpty(*dbcCallTypePTTCost, true);
    DataEmpty(*dbcCallTypeSavings, true);

    report::Band& account = grpAcctName->Footer();
    LineSum(account, QStringLiteral("dbcAccountNumCalls"), QStringLiteral("NumCalls"), 42, 26, grpAcctName).displayFormat =
        QStringLiteral("#,##0");
    dbcAccountCost = &LineSum(account, QStringLiteral("dbcAccountCost"), QStringLiteral("Cost"), 94, 20, grpAcctName);
    Put<report::DataText>(account, QStringLiteral("ppDBTextAccountCallType"), 1, 40).fieldName = QStringLiteral("CallType");

    report::Band& totals = grpDummy->Footer();
    // Room for two rows: the totals, and the premium at 5.5.
    totals.height = 11;
    auto& total = Put<report::Label>(totals, QStringLiteral("ppLabelTotal"), 1, 40);
    total.caption = QStringLiteral("Total:");
    total.font.bold = true;
    // With no reset group, this and the three sums below run on through the report instead of
    // restarting at an account or call type.
    LineSum(totals, QStringLiteral("dbcTotalNumCalls"), QStringLiteral("NumCalls"), 42, 26, nullptr).displayFormat = QStringLiteral("#,##0");
    dbcTotalCost = &LineSum(totals, QStringLiteral("dbcTotalCost"), QStringLiteral("Cost"), 94, 20, nullptr);
    dbcTotalPTTCost = &LineSum(totals, QStringLiteral("dbcTotalPTTCost"), QStringLiteral("PTTCost"), 116, 20, nullptr);
    dbcTotalSavings = &LineSum(totals, QStringLiteral("dbcTotalSavings"), QStringLiteral("Savings"), 138, 20, nullptr);
    lblPercentageTotal = &Put<report::Label>(totals, QStringLiteral("lblPercentageTotal"), 160, 10);
    AlignRight(*lblPercentageTotal);
    lblPercentageTotal->font.bold = true;
    Percent(totals, QStringLiteral("lblPercentTotal"), 171);
    auto& premium = Put<report::Label>(totals, QStringLiteral("lblPremiumCaption"), 60, 98);
    premium.caption = QStringLiteral("Premium that would have been paid without LCR:");
    premium.top = 5.5;
    AlignRight(premium);
    lblPremiumPercentage = &Put<report::Label>(totals, QStringLiteral("lblPremiumPercentage"), 160, 10);
    lblPremiumPercentage->top = 5.5;
    lblPremiumPercentage->font.bold = true;
    AlignRight(*lblPremiumPercentage);
    Percent(totals, QStringLiteral("lblPremiumPercent"), 171).top = 5.5;
    // Computes both percentages from the finished sums. Savings of 30 against 120 print 25 and 33.
    // Where a percentage cannot be worked out, 0 is printed, whereas the call-by-call bill hides
    // the figure; savings equal to the comparison cost therefore print 100 and 0.
    totals.BeforePrint = [this](report::Band&) {
        const long double savings = dbcTotalSavings->Money().ToDouble();
        const long double comparison = dbcTotalPTTCost->Money().ToDouble();
        const std::optional<qint64> percentage = savings == 0 ? 0 : SavingPercentage(savings, comparison);
        lblPercentageTotal->caption = WholePercent(percentage.value_or(0));
        lblPremiumPercentage->caption = WholePercent(PremiumPercentage(savings, comparison).value_or(0));
    };
}

const TOrvoItemisedBillProperties& TrptItemisedBillComparativeSummary::GetProperties()
{
    static const TOrvoItemisedBillProperties p{true, false, true, TOrvoItemisedBillStyle::ibsNormal};
    return p;
}

// Adds a step to the object's text handler: the earlier handler runs first, then the text is
// blanked for data calls and trimmed for others. ByGrouping selects whether the call type comes
// from the current grouping or from the current row.
void TrptItemisedBillComparativeSummary::DataEmpty(report::TextObject& Object, bool ByGrouping)
{
    const auto inherited = Object.OnGetText;
    Object.OnGetText = [this, inherited, ByGrouping](QString& t) {
        if (inherited)
            inherited(t);
        const CallTypeGroup group = ByGrouping ? GetCurrentGroupingCallType() : GetCallTypeGroup();
        t = group == CallTypeGroup::Data ? QString() : t.trimmed();
    };
}

void TrptItemisedBillComparativeSummary::PrepareReport()
{
    TrptItemisedBill::PrepareReport();
    // Puts the bill's cost format on the charge column and the money totals in place of the two
    // decimals set in the constructor. The comparison and savings columns of the detail rows keep
    // their two decimals. The list type is spelled out because it mixes pointers to different text
    // classes.
    for (report::TextObject* t : std::initializer_list<report::TextObject*>{dbtCost, dbcCallTypeCost, dbcCallTypePTTCost, dbcCallTypeSavings,
                                                                           dbcAccountCost, dbcTotalCost, dbcTotalPTTCost, dbcTotalSavings})
        t->displayFormat = GetCallCostFormat();
}

// Headings for the text file. The seven entries have to stay in the order of the cells in
// RowValues.
QStringList TrptItemisedBillComparativeSummary::Headings() const
{
    return {FirstHeading(),           QStringLiteral("No of Calls"), QStringLiteral("Minutes"), QStringLiteral("Charge"),
            QStringLiteral("Equiv PTT"), QStringLiteral("Savings"),     QStringLiteral("%")};
}

// Cells for both text and CSV output. Usage is always written as minutes here, while the printed
// column goes through FormatUsage and varies with the call type.
QStringList TrptItemisedBillComparativeSummary::RowValues()
{
    return {LineText(), dbtNumCalls->Text(), FormatSecondsAsMinutes(RoundedUsage()), dbtCost->Text(), dbtPTTCost->Text(),
            dbtSavings->Text(), dbtPercentage->Text()};
}

void TrptItemisedBillComparativeSummary::WriteCSVHeader(TLineFormatter& Line)
{
    AddCSVAccountHeadings(Line);
    // The CSV has captions of its own, separate from Headings, but the same seven-column order; a
    // column added to RowValues needs an entry in both places.
    for (const char* h : {"Line", "No of Calls", "Usage", "Charge", "Equiv PTT", "Savings", "%"})
        Line.Add(QString::fromLatin1(h), 0, TAlignment::taLeftJustify);
}

void TrptItemisedBillComparativeSummary::WriteCSVLine(TLineFormatter& Line)
{
    AddCSVAccountValues(Line);
    for (const QString& v : RowValues())
        Line.Add(v, 0, TAlignment::taLeftJustify);
}

void TrptItemisedBillComparativeSummary::printToTXT()
{
    // The row, charge and usage are handed over as functions instead of values, so they can be
    // evaluated afresh as the dataset moves from row to row. The headings are taken once, at the
    // time of the call.
    WriteSummaryTextFile({81, RuleWidth(), TextTabStops(), 1, Headings(), [this] { return RowValues(); }, [this] { return dbtCost->Text(); },
                          [this] { return RoundedUsage(); },
                          [this](const TSummaryTotals& t) { return SummaryTotalsLines(t, AmountFormat()); }});
}

TrptItemisedBillComparativeSummaryEntity::TrptItemisedBillComparativeSummaryEntity(QWidget* AOwner)
    : TrptItemisedBillComparativeSummary(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillComparativeSummaryEntity"));
    Bill().SetIsEntity(true);
    Bill().SetIsSMS(false);
    Bill().SetIsVelio(false);
    const auto inherited = Report().BeforePrint;
    Report().BeforePrint = [this, inherited](report::Report& Rep) {
        if (inherited)
            inherited(Rep);
        ApplyGrouping();
    };
    // Applied once here so the caption and field are already right before printing, and again when
    // printing starts in case the extension setting has changed since.
    ApplyGrouping();
}

const TOrvoItemisedBillProperties& TrptItemisedBillComparativeSummaryEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{true, false, false, TOrvoItemisedBillStyle::ibsNormal};
    return p;
}

// Relies on the heading and the line column that the base constructor has already created.
void TrptItemisedBillComparativeSummaryEntity::ApplyGrouping()
{
    ppLabelLineNo->caption = FirstHeading();
    dbtLineNo->fieldName = GetIsExtension() ? QStringLiteral("Extension") : QStringLiteral("EntityDesc");
}

QString TrptItemisedBillComparativeSummaryEntity::LineText()
{
    // The same choice of column as in ApplyGrouping, so the first exported cell agrees with the
    // printed one. The two have to be changed together.
    return Column(GetIsExtension() ? QStringLiteral("Extension") : QStringLiteral("EntityDesc")).AsString();
}
