/*
 * Builds the call-by-call itemised bills as printed pages, text files and CSV from the rows of one
 * view dataset. Constructors place report objects and bind them to columns; a derived one runs
 * after its parent's and rebinds fields, captions and flags. Row values come from the fields
 * cached by Cols() or from the text of printed objects, so changing a printed column can change
 * the files too. Where data is summarised, its rows are hidden and the innermost group's footer
 * charges for them. Free-usage flags are cleared before printing, set as rows print and read in
 * the summary band.
 */
#include "rpt_ItemisedBillDetailed.h"
#include "reporting/text/un_ReportText.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/report/report_Paint.h"
#include "platform/rtl/Format.h"
#include "un_ItemisedBillLayout.h"

using iblayout::Background;
using iblayout::Put;
using iblayout::PutIn;
using iblayout::Rule;

namespace {

// A rated call the customer pays nothing for.
constexpr int FreeUsageStatus = 16;
// These two must agree with the CallTypeID cases in GetCallTypeGroup.
constexpr int VoiceCallType = 1;
constexpr int SMSCallType = 3;

// The asterisks in the two legends are the marks FreeUsageMark returns; a change to one needs the
// same change to the other.
const QString FreeMinutesLegend = QStringLiteral("*  - Denotes Free Minutes");
const QString FreeSMSLegend = QStringLiteral("** - Denotes Free SMS");

} // namespace

// ---- the root of the call-by-call layouts

TrptItemisedBillDetailedRoot::TrptItemisedBillDetailedRoot(QWidget* AOwner) : TrptItemisedBill(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillDetailedRoot"));
    // Positions and widths are in millimetres. Charge starts at 152 and is 23 wide, so it ends at
    // 175, the same right edge as the account total below and the charge column of the detailed
    // layout.
    const struct {
        const char* Name;
        const char* Caption;
        double Left, Width;
        bool Right;
    } headings[] = {{"lblHeadingDate", "Date", 1, 12, false},           {"lblHeadingTime", "Time", 14, 12, false},
                    {"lblHeadingNumber", "Number Dialled", 30, 38, false}, {"lblHeadingDestination", "Destination", 70, 50, false},
                    {"lblHeadingUsage", "Usage", 125, 25, true},        {"lblHeadingCharge", "Charge", 152, 23, true}};
    for (const auto& h : headings) {
        auto& l = PutIn<report::Label>(*ppRegionColumnHeadings, QString::fromLatin1(h.Name), h.Left, h.Width);
        l.caption = QString::fromLatin1(h.Caption);
        l.top = iblayout::HeadingTop;
        if (h.Right)
            l.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    ppRegionColumnHeadings->OnPrint = [this](report::ReportObject& o) { ppRegionColumnHeadingsPrint(o); };
    rblTotalDue = &PutIn<report::Label>(*ppRegionSummaryTotalsBar, QStringLiteral("rblTotalDue"), 80, 70);
    rblTotalDue->caption = QStringLiteral("Total Due ($):");
    rblTotalDue->alignment = Qt::AlignRight | Qt::AlignTop;
    // No resetGroup is set here, unlike for the line and data totals, so none of the groups added
    // below restarts this sum.
    ppDBCalcItemisedBillDetailedTotalDue = &PutIn<report::Calc>(*ppRegionSummaryTotalsBar, QStringLiteral("ppDBCalcItemisedBillDetailedTotalDue"), 152, 23);
    ppDBCalcItemisedBillDetailedTotalDue->fieldName = QStringLiteral("CallCost_Cust");
    ppDBCalcItemisedBillDetailedTotalDue->displayFormat = QStringLiteral("#,##0.00");
    ppDBCalcItemisedBillDetailedTotalDue->alignment = Qt::AlignRight | Qt::AlignTop;
    // The handler is virtual and runs long after construction, so a derived layout's override is
    // the one called although it is bound here.
    Report().Detail().BeforePrint = [this](report::Band& b) { FReportDetailBandBeforePrint(b); };
}

// Replaces the caption given in the constructor. A layout that does not charge in the company's
// currency has to set its own caption after calling this.
void TrptItemisedBillDetailedRoot::UpdateCountryCaptions()
{
    TrptItemisedBill::UpdateCountryCaptions();
    rblTotalDue->caption = QStringLiteral("Account Total (%1):").arg(GetCurrency());
}

void TrptItemisedBillDetailedRoot::ppRegionColumnHeadingsPrint(report::ReportObject& Region)
{
    Region.visible = RowsLeftToPrint();
}

// Hides a data row when data is summarised. The condition is the opposite of the one on the
// grpCallType footer, so a data charge shows either row by row or as one total; change both
// together. This one asks the type of the row, the footer that of the group.
void TrptItemisedBillDetailedRoot::FReportDetailBandBeforePrint(report::Band& Band)
{
    Band.visible = GetCallTypeGroup() != CallTypeGroup::Data || GetDontSummarizeData();
}

// Call it after the layout has added its own groups, since the call type group has to be the
// innermost. The arguments are the layout's usage and charge columns, so that the data total lines
// up under them. A layout that does not call it has no data total objects, which is why
// SetLightBackground and PrepareReport test for them.
void TrptItemisedBillDetailedRoot::AddDataTotals(double UsageLeft, double UsageWidth, double ChargeLeft, double ChargeWidth)
{
    grpCallType = &Report().AddGroup(QStringLiteral("grpCallType"));
    // The innermost group: a new line starts it again, so the call type alone
    // tells its rows apart (asked at every row of both passes: no text made).
    grpCallType->OnGetBreakValue = [this](report::Group&, QString& Value) {
        // The table only saves building a string. A type outside 0 to 4 still gets its number, so
        // 7 gives "7" and makes a group of its own.
        static const QString types[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        const int type = int(GetCallTypeGroup());
        Value = type >= 0 && type < 5 ? types[type] : QString::number(type);
    };
    report::Band& footer = grpCallType->Footer();
    footer.name = QStringLiteral("ppGroupFooterBandCallType");
    footer.height = 5;
    // It charges for the data rows it keeps off the page: the data file keeps it as they would be.
    footer.dataRow = true;
    // With data summarised, a data group prints this footer and a voice group does not; with data
    // listed row by row, no group prints it.
    footer.BeforePrint = [this](report::Band& b) {
        b.visible = GetCurrentGroupingCallType() == CallTypeGroup::Data && !GetDontSummarizeData();
    };
    // Coloured as the rows whose place it takes.
    ppShapeDataTotal = &Background(footer, QStringLiteral("ppShapeDataTotal"));
    lblDataTotal = &Put<report::Label>(footer, QStringLiteral("lblDataTotal"), 1, 60);
    lblDataTotal->caption = QStringLiteral("Data Total");
    // A hidden sum: ppvDataUsage lies over the same spot and prints its value as formatted usage.
    // Both this and the charge restart with grpCallType, so the total covers the rows of one data
    // group.
    dbcDataUsage = &Put<report::Calc>(footer, QStringLiteral("dbcDataUsage"), UsageLeft, UsageWidth);
    dbcDataUsage->fieldName = QStringLiteral("BilledCallDuration");
    dbcDataUsage->resetGroup = grpCallType;
    dbcDataUsage->visible = false;
    ppvDataUsage = &Put<report::Variable>(footer, QStringLiteral("ppvDataUsage"), UsageLeft, UsageWidth);
    ppvDataUsage->alignment = Qt::AlignRight | Qt::AlignTop;
    // The type can be fixed as Data because the footer is shown for data groups only.
    ppvDataUsage->OnGetText = [this](QString& t) { t = FormatUsage(CallTypeGroup::Data, false, true, dbcDataUsage->Value().toLongLong()); };
    dbcDataCharge = &Put<report::Calc>(footer, QStringLiteral("dbcDataCharge"), ChargeLeft, ChargeWidth);
    dbcDataCharge->fieldName = QStringLiteral("CallCost_Cust");
    dbcDataCharge->resetGroup = grpCallType;
    dbcDataCharge->displayFormat = QStringLiteral("#,##0.00");
    dbcDataCharge->alignment = Qt::AlignRight | Qt::AlignTop;
}

void TrptItemisedBillDetailedRoot::SetLightBackground(const QColor& Value)
{
    TrptItemisedBill::SetLightBackground(Value);
    if (ppShapeDataTotal)
        SetColour(Value, {ppShapeDataTotal});
}

// The constructor's two-decimal format is a starting value; the bill's own call cost format
// replaces it here, each time the report is prepared.
void TrptItemisedBillDetailedRoot::PrepareReport()
{
    TrptItemisedBill::PrepareReport();
    if (dbcDataCharge)
        dbcDataCharge->displayFormat = GetCallCostFormat();
}

// ---- the detailed layout

struct TrptItemisedBillDetailed::TColumns {
    // The dataset the fields below were looked up in; Cols() compares it with the current one to
    // tell when they are out of date.
    db::DataSet* Ds = nullptr;
    // Borrowed pointers to the dataset's fields. Cols() fills them by position and all have the
    // same type, so the compiler would not notice a swap: keep this order and the list in Cols()
    // identical.
    db::Field *CallDateTime = nullptr, *Usage = nullptr, *CallTypeID = nullptr, *LineNo = nullptr, *Extension = nullptr,
              *EntityDesc = nullptr, *AcctName = nullptr, *AcctNo = nullptr, *Cost = nullptr, *RateStatus = nullptr,
              *LineDescr = nullptr;
};

TrptItemisedBillDetailed::TrptItemisedBillDetailed(QWidget* AOwner) : TrptItemisedBillDetailedRoot(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillDetailed"));
    // Starting values for the plain layout by line. Derived constructors run later and set the
    // flags that differ, such as SetIsSMS(true).
    Bill().SetIsComparative(false);
    Bill().SetSummary(false);
    Bill().SetIsSMS(false);
    Bill().SetIsVelio(false);
    SetReportTitle(QStringLiteral("Itemised Calls"));
    report::Report& r = Report();
    ppShapeAccountHeader = &Background(grpAcctName->Header(), QStringLiteral("ppShapeAccountHeader"));
    // Groups nest in the order they are added: ppgLineNo, then ppGroup1, then the call type group
    // that AddDataTotals adds at the end.
    ppgLineNo = &r.AddGroup(QStringLiteral("ppgLineNo"));
    ppGroup1 = &r.AddGroup(QStringLiteral("ppGroup1"));
    ppGroup1->keepTogether = false;

    report::Band& header = ppGroup1->Header();
    header.height = 5;
    header.name = QStringLiteral("ppGroupHeaderBand2");
    ppShapeLineHeader = &Background(header, QStringLiteral("ppShapeLineHeader"));
    ppLabelCallsFor = &Put<report::Label>(header, QStringLiteral("ppLabelCallsFor"), 1, 24);
    ppLabelCallsFor->caption = QStringLiteral("Line:");
    ppLabelCallsFor->font.bold = true;
    ppDBTextCallsFor = &Put<report::DataText>(header, QStringLiteral("ppDBTextCallsFor"), 26, 140);
    ppDBTextCallsFor->fieldName = QStringLiteral("LineNo");
    ppDBTextCallsFor->font.bold = true;
    ppDBTextCallsFor->OnGetText = [this](QString& t) { ppDBTextCallsForGetText(t); };
    // The line's text follows its label, whichever label the layout gives it ("Extensions Active:" is wider than "Line:").
    ppDBTextCallsFor->OnPrint = [this](report::ReportObject& o) {
        // The label is measured in its own font and the text moved clear of it. A caption 30 mm
        // wide at left 1 ends at 31: the label becomes 30.5 wide, and the text moves from 26 to 33
        // while its right edge stays at 166, leaving 133. A 10 mm caption changes nothing. As the
        // right edge is kept, printing again does not make the text drift.
        const double labelEnd = ppLabelCallsFor->left + report::MeasureMetrics(ppLabelCallsFor->font).horizontalAdvance(ppLabelCallsFor->caption) *
                                                            report::MmPerMeasurePx;
        ppLabelCallsFor->width = std::max(24.0, labelEnd - ppLabelCallsFor->left + 0.5);
        const double right = o.left + o.width;
        o.left = std::max(26.0, labelEnd + 2);
        o.width = right - o.left;
    };
    // The group breaks when the text of this object changes, description included. Giving the
    // object another field or another text handler therefore also changes where the bill is split,
    // which is how the entity layouts regroup it.
    ppGroup1->breakObject = ppDBTextCallsFor;
    header.BeforePrint = [this](report::Band& b) { ppGroupHeaderBand2BeforePrint(b); };

    report::Band& detail = r.Detail();
    dbtDate = &Put<report::DataText>(detail, QStringLiteral("dbtDate"), 1, 12);
    dbtDate->fieldName = QStringLiteral("CallDateTime");
    dbtDate->displayFormat = QStringLiteral("dd/mm");
    dbtTime = &Put<report::DataText>(detail, QStringLiteral("dbtTime"), 14, 12);
    dbtTime->fieldName = QStringLiteral("CallDateTime");
    dbtTime->displayFormat = QStringLiteral("h:mm");
    dbtTime->alignment = Qt::AlignRight | Qt::AlignTop;
    dbtCallTo = &Put<report::DataText>(detail, QStringLiteral("dbtCallTo"), 30, 38);
    dbtCallTo->fieldName = QStringLiteral("CallTo");
    dbtCallDest = &Put<report::DataText>(detail, QStringLiteral("dbtCallDest"), 70, 53);
    dbtCallDest->fieldName = QStringLiteral("CallDest");
    // A label rather than bound text, because the same number is written differently for each call
    // type.
    ppLabelDuration = &Put<report::Label>(detail, QStringLiteral("ppLabelDuration"), 125, 25);
    ppLabelDuration->alignment = Qt::AlignRight | Qt::AlignTop;
    ppLabelDuration->OnGetText = [this](QString& t) { ppLabelDurationGetText(t); };
    dbtCallCostCust = &Put<report::DataText>(detail, QStringLiteral("dbtCallCostCust"), 152, 23);
    dbtCallCostCust->fieldName = QStringLiteral("CallCost_Cust");
    dbtCallCostCust->displayFormat = QStringLiteral("#,##0.00");
    dbtCallCostCust->alignment = Qt::AlignRight | Qt::AlignTop;
    ppDBTextFreeCallAsterisk = &Put<report::DataText>(detail, QStringLiteral("ppDBTextFreeCallAsterisk"), 176, 8);
    ppDBTextFreeCallAsterisk->fieldName = QStringLiteral("RateStatusID_Cust");
    // The bound value is a status number; the handler replaces it with the mark, or with nothing,
    // so the number itself is not printed.
    ppDBTextFreeCallAsterisk->OnGetText = [this](QString& t) { ppDBTextFreeCallAsteriskGetText(t); };
    // Most calls are paid for: the mark prints only where there is one.
    ppDBTextFreeCallAsterisk->OnPrint = [this](report::ReportObject& o) { o.visible = !FreeUsageMark().isEmpty(); };

    report::Band& footer = ppGroup1->Footer();
    footer.height = 5;
    ppShapeLineFooter = &Background(footer, QStringLiteral("ppShapeLineFooter"));
    ppLabelCallsForTotal = &Put<report::Label>(footer, QStringLiteral("ppLabelCallsForTotal"), 1, 34);
    ppLabelCallsForTotal->caption = QStringLiteral("Total Due for Line:");
    ppLabelCallsForTotal->font.bold = true;
    dbtLineNo = &Put<report::DataText>(footer, QStringLiteral("dbtLineNo"), 36, 80);
    dbtLineNo->fieldName = QStringLiteral("LineNo");
    dbtLineNo->font.bold = true;
    // Hidden, like the data usage sum: it adds up the raw usage of the line, and ppvDurationTotal
    // prints it formatted.
    dbcDurationTotal = &Put<report::Calc>(footer, QStringLiteral("dbcDurationTotal"), 100, 20);
    dbcDurationTotal->fieldName = QStringLiteral("BilledCallDuration");
    dbcDurationTotal->resetGroup = ppGroup1;
    dbcDurationTotal->visible = false;
    ppvDurationTotal = &Put<report::Variable>(footer, QStringLiteral("ppvDurationTotal"), 125, 25);
    ppvDurationTotal->alignment = Qt::AlignRight | Qt::AlignTop;
    ppvDurationTotal->OnGetText = [this](QString& t) { ppvDurationTotalCalc(t); };
    dbcCallCostCustPerAccessNo = &Put<report::Calc>(footer, QStringLiteral("dbcCallCostCustPerAccessNo"), 152, 23);
    dbcCallCostCustPerAccessNo->fieldName = QStringLiteral("CallCost_Cust");
    dbcCallCostCustPerAccessNo->resetGroup = ppGroup1;
    dbcCallCostCustPerAccessNo->displayFormat = QStringLiteral("#,##0.00");
    dbcCallCostCustPerAccessNo->alignment = Qt::AlignRight | Qt::AlignTop;
    dbcCallCostCustPerAccessNo->font.bold = true;
    // The hook does nothing in this layout; the SMS layouts use it to write the amount in their
    // own format.
    dbcCallCostCustPerAccessNo->OnGetText = [this](QString& t) { dbcCallCostCustPerAccessNoCalc(t); };

    report::Band& summary = r.Summary();
    ppMemoFreeCalls = &summary.Add<report::Memo>(QStringLiteral("ppMemoFreeCalls"));
    ppMemoFreeCalls->SetBounds(1, 6.5, 120, 6);
    ppMemoFreeCalls->font = {QStringLiteral("Arial"), 8, false};
    // The memo may hold one legend or both, so its height follows its lines.
    ppMemoFreeCalls->stretch = true;
    ppMemoFreeCalls->OnPrint = [this](report::ReportObject& o) { ppMemoFreeCallsPrint(o); };

    // A report has one BeforePrint handler. The one already set is kept and run first, since plain
    // assignment would drop it. FReportBeforePrint is virtual, so the entity layout's grouping is
    // applied here too.
    const auto inherited = r.BeforePrint;
    r.BeforePrint = [this, inherited](report::Report& Rep) {
        if (inherited)
            inherited(Rep);
        FReportBeforePrint();
    };
    // The same positions as ppLabelDuration and dbtCallCostCust; move these numbers with those
    // columns. It comes last so that the call type group lies inside ppGroup1.
    AddDataTotals(125, 25, 152, 23);
}

// Defined here, where TColumns is a complete type, because destroying FCols has to delete one.
TrptItemisedBillDetailed::~TrptItemisedBillDetailed() = default;

// Built once on the first call and valid for the rest of the program, so callers may keep the
// reference. Among the layouts here the third flag is true for those by line and false for the
// Entity ones, the first two flags are the same throughout, and the style names the family.
const TOrvoItemisedBillProperties& TrptItemisedBillDetailed::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, true, true, TOrvoItemisedBillStyle::ibsNormal};
    return p;
}

// Looks the fields up by name once and keeps them, since several are read for every row. The
// lookup is repeated when the view dataset is a different object from the one remembered. Call it
// for each use rather than holding the result across a change of dataset.
TrptItemisedBillDetailed::TColumns& TrptItemisedBillDetailed::Cols()
{
    db::DataSet* ds = DataInterface().ViewDataset();
    if (!FCols)
        FCols = std::make_unique<TColumns>();
    if (FCols->Ds != ds || !FCols->CallDateTime) {
        const auto f = [&](const char* Name) { return &ds->FieldByName(QString::fromLatin1(Name)); };
        *FCols = {ds,        f("CallDateTime"), f("BilledCallDuration"), f("CallTypeID"), f("LineNo"), f("Extension"),
                  f("EntityDesc"), f("AcctName"), f("AcctNo"), f("CallCost_Cust"), f("RateStatusID_Cust"), f("LineDescr")};
    }
    return *FCols;
}

// Any CallTypeID other than 1, 2 or 3 counts as Other. Such a row is listed singly even when data
// is summarised, because only the Data group is hidden.
CallTypeGroup TrptItemisedBillDetailed::GetCallTypeGroup()
{
    switch (Cols().CallTypeID->AsInteger()) {
    case 1: return CallTypeGroup::Voice;
    case 2: return CallTypeGroup::Data;
    case 3: return CallTypeGroup::SMS;
    default: return CallTypeGroup::Other;
    }
}

void TrptItemisedBillDetailed::PrepareReport()
{
    TrptItemisedBillDetailedRoot::PrepareReport();
    // Starts hidden; ppRegionColumnHeadingsPrint writes the same flag, so this value holds only
    // until that handler runs.
    ppRegionColumnHeadings->visible = false;
    // A call at five past nine and seven seconds prints as 09:05:07 with seconds and as 9:05
    // without.
    dbtTime->displayFormat = ShowCallTimeSeconds ? QStringLiteral("hh:mm:ss") : QStringLiteral("h:mm");
    // PrintedCharge reads the text of this object, so the format set here also reaches the text
    // file and the CSV.
    dbtCallCostCust->displayFormat = GetCallCostFormat();
    dbcCallCostCustPerAccessNo->displayFormat = GetCallCostFormat();
}

// Without the reset, a legend earned in one printing would still appear in the next, even if that
// bill had no free usage.
void TrptItemisedBillDetailed::FReportBeforePrint()
{
    FFreeCallsExists = false;
    FFreeSMSsExists = false;
}

void TrptItemisedBillDetailed::SetLightBackground(const QColor& Value)
{
    TrptItemisedBillDetailedRoot::SetLightBackground(Value);
    SetColour(Value, {ppShapeLineHeader, ppShapeAccountHeader, ppShapeLineFooter});
}

// Adds the line's description where it has one: "L12" with "Front desk" becomes "L12 - Front
// desk". The 3 in the reserve is the length of the separator. As the group breaks on this text,
// two descriptions under one line number make two groups.
void TrptItemisedBillDetailed::ppDBTextCallsForGetText(QString& Text)
{
    const QString description = Cols().LineDescr->AsString();
    if (description.isEmpty())
        return;
    // Asked at every row: grown once.
    Text.reserve(Text.size() + 3 + description.size());
    Text.append(QLatin1String(" - ")).append(description);
}

// A row is marked only if its rate status is the free one and it is voice or SMS: "*" for type 1,
// "**" for type 3. Free usage of any other type gets no mark, and so no legend.
QString TrptItemisedBillDetailed::FreeUsageMark()
{
    TColumns& c = Cols();
    if (c.RateStatus->AsInteger() != FreeUsageStatus)
        return {};
    const int type = c.CallTypeID->AsInteger();
    return type == VoiceCallType ? QStringLiteral("*") : type == SMSCallType ? QStringLiteral("**") : QString();
}

// Besides giving the mark, it remembers which kinds appeared. The legend in the summary depends on
// this, so the rows must have been printed before the summary is.
void TrptItemisedBillDetailed::ppDBTextFreeCallAsteriskGetText(QString& Text)
{
    Text = FreeUsageMark();
    if (Text == QLatin1String("*"))
        FFreeCallsExists = true;
    else if (Text == QLatin1String("**"))
        FFreeSMSsExists = true;
}

// The raw billed number, whose meaning depends on the call type: RowUsageText formats it by type
// and RowMessages turns it into message parts.
qint64 TrptItemisedBillDetailed::RowUsage() { return Cols().Usage->AsLargeInt(); }

// The page and the text file ask for trimmed text; CSVValues asks for it untrimmed.
QString TrptItemisedBillDetailed::RowUsageText(bool Trim) { return FormatUsage(GetCallTypeGroup(), false, Trim, RowUsage()); }

// Year first and with seconds, whatever the page shows, for the text file and the CSV. In the
// format mm means months after yyyy and minutes after hh.
QString TrptItemisedBillDetailed::RowDateTime()
{
    return rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), Cols().CallDateTime->AsDateTime());
}

// The usage is narrowed to int, so it has to be that of a single row and fit in one.
QString TrptItemisedBillDetailed::RowMessages() { return fn::SecondsToSMSMessageParts(int(RowUsage())); }

// A charge that prints as nothing is written as 0.00, so the charge column of the files is never
// blank.
QString TrptItemisedBillDetailed::PrintedCharge()
{
    const QString charge = dbtCallCostCust->Text();
    return charge.isEmpty() ? QStringLiteral("0.00") : charge;
}

void TrptItemisedBillDetailed::ppLabelDurationGetText(QString& Text) { Text = RowUsageText(true); }

// Formats the hidden sum by the type of the current group, where RowUsageText goes by the type of
// the row.
void TrptItemisedBillDetailed::ppvDurationTotalCalc(QString& Text)
{
    Text = FormatUsage(GetCurrentGroupingCallType(), false, true, dbcDurationTotal->Value().toLongLong());
}

// Leaving the text alone keeps the amount as the calc formatted it, in the format set by
// PrepareReport.
void TrptItemisedBillDetailed::dbcCallCostCustPerAccessNoCalc(QString&) {}

// The detail band's rule applied to the group: a heading is left out when the data rows beneath it
// are not printed.
void TrptItemisedBillDetailed::ppGroupHeaderBand2BeforePrint(report::Band& Band)
{
    Band.visible = GetCurrentGroupingCallType() != CallTypeGroup::Data || GetDontSummarizeData();
}

// Serves ppMemoFreeCalls only, so the cast holds. The lines are rebuilt each time, as a second
// print would otherwise repeat them. With neither flag set the memo is hidden; with both, free
// minutes come before free SMS.
void TrptItemisedBillDetailed::ppMemoFreeCallsPrint(report::ReportObject& Memo)
{
    auto& m = static_cast<report::Memo&>(Memo);
    m.lines.clear();
    if (FFreeCallsExists)
        m.lines << FreeMinutesLegend;
    if (FFreeSMSsExists)
        m.lines << FreeSMSLegend;
    m.visible = !m.lines.isEmpty();
}



// Must match CSVValues in number and order. A layout that overrides one has to override the other.
QStringList TrptItemisedBillDetailed::CSVHeadings() const
{
    return {QStringLiteral("Date & Time"), QStringLiteral("Line"), QStringLiteral("Number Dialled"), QStringLiteral("Destination"),
            QStringLiteral("Duration"), QStringLiteral("Charge")};
}

// Destination, number and charge are taken as printed, so a handler or format on those objects
// shows in the CSV as well.
QStringList TrptItemisedBillDetailed::CSVValues()
{
    return {RowDateTime(), PrintedLineText(), dbtCallTo->Text(), Printed(*dbtCallDest), RowUsageText(false), PrintedCharge()};
}

// ---- text file

void TrptItemisedBillDetailed::AddTextHeading(TLineFormatter& Line)
{
    // Uses the same stops as TextDetail, so headings stand over their values; the two lists must
    // stay in the same order.
    AddColumns(Line, TextTabStops(), {QStringLiteral("Date & Time"), QStringLiteral("Line"), QStringLiteral("Number Dialled"),
                                      QStringLiteral("Destination"), QStringLiteral("Duration"), QStringLiteral("Charge")});
}

void TrptItemisedBillDetailed::AddTextTotals(QStringList& Lines, const TTextTotals& Totals)
{
    Lines << TotalsLine(QStringLiteral("Count:"), QString::number(Totals.Rows) + QStringLiteral(" call(s)"))
          << TotalsLine(QStringLiteral("Duration:"), FormatSecondsAsMinutes(Totals.Usage) + QStringLiteral(" (minutes)"))
          << TotalsLine(QStringLiteral("Amount:"),
                        QStringLiteral("R") + rtl::FormatCurr(GetCallCostFormat(), Totals.Amount) + QStringLiteral(" (excl VAT)"));
}

// Gives one line of the text file for the dataset's current row. Only the first word of the line's
// text is used, as the columns have fixed stops, while CSVValues passes PrintedLineText uncut. The
// formatter goes unused here; it is there for the override that builds its line with it.
QString TrptItemisedBillDetailed::TextDetail(TLineFormatter&)
{
    return ColumnsLine(TextStops(),
               {RowDateTime(), FirstWord(PrintedLineNo()), dbtCallTo->Text(), Printed(*dbtCallDest), RowUsageText(true).trimmed(),
                PrintedCharge()});
}

// Keeps the stops, so that the virtual TextTabStops does not build a new vector for every row.
const std::vector<int>& TrptItemisedBillDetailed::TextStops()
{
    if (FTextStops.empty())
        FTextStops = TextTabStops();
    return FTextStops;
}

void TrptItemisedBillDetailed::printToTXT()
{
    // Refreshed at the start of each file, so stops that depend on the layout's current settings
    // are not left over from an earlier run.
    FTextStops = TextTabStops();
    db::DataSet* ds = DataInterface().ViewDataset();
    TLineFormatter line;
    TTextTotals totals;
    TColumns& c = Cols();
    // The totals head the file: counted first, so that the detail lines go
    // straight to the file.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Every row counts, data rows too, whether or not the page summarises them: the file lists
        // them all.
        ++totals.Rows;
        totals.Usage += c.Usage->AsLargeInt();
        totals.Amount += c.Cost->AsCurrency();
    }
    QStringList header;
    AddTextLetterhead(header, 81);
    // Both labels are padded to 16 characters so that their values line up.
    header << QStringLiteral("Account No:     ") + AcctNo << QStringLiteral("Invoice Period: ") + GetPeriodCaption()
           << QStringLiteral("Itemised Bill Totals");
    AddTextTotals(header, totals);
    // The last stop is the width of a line, and the rule runs that far. TextTabStops must give at
    // least one stop, as back() needs a vector that is not empty.
    const QString rule = Rule(TextStops().back());
    AddTextHeading(line);
    header << QString() << rule << line.GetLine() << rule << QString();
    // Writes the heading, then the lines the callback produces, then the closing lines. The
    // callback rewinds the dataset, which the counting loop left at its end; TextDetail then reads
    // whichever row is current.
    WriteTextFile(
        header,
        [&](TReportTextWriter& Out) {
            for (ds->First(); !ds->Eof(); ds->Next())
                Out.WriteLine(TextDetail(line));
        },
        {QString(), QStringLiteral("* end OF FILE *")});
}

// ---- CSV

void TrptItemisedBillDetailed::WriteCSVHeader(TLineFormatter& Line)
{
    // The account columns come first here and in WriteCSVLine; the two methods must add their
    // columns in the same order.
    AddCSVAccountHeadings(Line);
    for (const QString& h : CSVHeadings())
        Line.Add(h, 0, TAlignment::taLeftJustify);
}

void TrptItemisedBillDetailed::WriteCSVLine(TLineFormatter& Line)
{
    AddCSVAccountValues(Line);
    for (const QString& v : CSVValues())
        Line.Add(v, 0, TAlignment::taLeftJustify);
}

// ---- by grouping or extension

TrptItemisedBillDetailedEntity::TrptItemisedBillDetailedEntity(QWidget* AOwner) : TrptItemisedBillDetailed(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillDetailedEntity"));
    Bill().SetIsEntity(true);
    Bill().SetIsVelio(false);
    Bill().SetIsSMS(false);
    ppLabelCallsFor->caption = QStringLiteral("Detail For:");
    // Changing the field also regroups the bill, since ppGroup1 breaks on this object.
    ppDBTextCallsFor->fieldName = QStringLiteral("EntityDesc");
    ppLabelCallsForTotal->caption = QStringLiteral("Total Due for:");
    dbtLineNo->fieldName = QStringLiteral("EntityDesc");
}

const TOrvoItemisedBillProperties& TrptItemisedBillDetailedEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, true, false, TOrvoItemisedBillStyle::ibsNormal};
    return p;
}

// The grouping is applied after the base has loaded, and again before printing. Applying it twice
// does no harm, as it only assigns fixed values.
void TrptItemisedBillDetailedEntity::LoadData()
{
    TrptItemisedBillDetailed::LoadData();
    ApplyExtensionGrouping();
}

void TrptItemisedBillDetailedEntity::FReportBeforePrint()
{
    TrptItemisedBillDetailed::FReportBeforePrint();
    ApplyExtensionGrouping();
}

// Switches the layout from grouping to extension. Without an extension it leaves everything alone,
// so the EntityDesc fields and captions from the constructor stand.
void TrptItemisedBillDetailedEntity::ApplyExtensionGrouping()
{
    if (!GetIsExtension())
        return;
    ppDBTextCallsFor->fieldName = QStringLiteral("Extension");
    dbtLineNo->fieldName = QStringLiteral("Extension");
    ppLabelCallsFor->caption = QStringLiteral("Calls For Extension:");
    ppLabelCallsForTotal->caption = QStringLiteral("Total For Extension:");
    // The handler is removed so that the break comes from the field named on the next line.
    grpDummy->OnGetBreakValue = nullptr;
    grpDummy->breakField = QStringLiteral("Extension");
}

// Differs from the layout by line in the second heading only, which follows the same test as the
// value in TextDetail.
void TrptItemisedBillDetailedEntity::AddTextHeading(TLineFormatter& Line)
{
    AddColumns(Line, TextTabStops(),
               {QStringLiteral("Date & Time"), GetIsExtension() ? QStringLiteral("Extension") : QStringLiteral("Line"),
                QStringLiteral("Number Dialled"), QStringLiteral("Destination"), QStringLiteral("Duration"), QStringLiteral("Charge")});
}

void TrptItemisedBillDetailedEntity::AddTextTotals(QStringList& Lines, const TTextTotals& Totals)
{
    Lines << TotalsLine(QStringLiteral("Count:"), QString::number(Totals.Rows) + QStringLiteral(" call(s)"))
          << TotalsLine(QStringLiteral("Duration:"), FormatSecondsAsMinutes(Totals.Usage) + QStringLiteral(" (minutes)"))
          << TotalsLine(QStringLiteral("Amount:"),
                        GetCurrency() + rtl::FormatCurr(QStringLiteral("#,##0.00"), Totals.Amount) + QStringLiteral(" (excl VAT)"));
}

// Reads the column itself rather than the text of the group heading, which has the line's
// description added to it.
QString TrptItemisedBillDetailedEntity::TextDetail(TLineFormatter&)
{
    return ColumnsLine(TextStops(),
               {RowDateTime(), GetIsExtension() ? Cols().Extension->AsString() : Cols().EntityDesc->AsString(), dbtCallTo->Text(),
                Printed(*dbtCallDest), RowUsageText(true).trimmed(), PrintedCharge()});
}

// ---- SMS

TrptItemisedBillSMSDetailed::TrptItemisedBillSMSDetailed(QWidget* AOwner) : TrptItemisedBillDetailed(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillSMSDetailed"));
    // The parent's constructor has just set this to false, so it has to be set again here.
    Bill().SetIsSMS(true);
    Bill().SetIsVelio(false);
    ppLabelCallsFor->caption = QStringLiteral("Messages For:");
    // Hidden because ppDBTextCallsForGetText writes the words into the text itself. The caption
    // still matters: the text's OnPrint measures it to decide where the text starts.
    ppLabelCallsFor->visible = false;
    ppLabelCallsForTotal->caption = QStringLiteral("Total Due for:");
    report::Band& footer = ppGroup1->Footer();
    // An extra usage field with nothing bound to it: the line's messages are the usage total's.
    ppvMessagesTotal = &Put<report::Variable>(footer, QStringLiteral("ppvMessagesTotal"), 100, 20);
    ppvMessagesTotal->alignment = Qt::AlignRight | Qt::AlignTop;
}

const TOrvoItemisedBillProperties& TrptItemisedBillSMSDetailed::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, true, true, TOrvoItemisedBillStyle::ibsSMS};
    return p;
}

// The parent adds the description first, then the words go in front: "L12 - Front desk" becomes
// "Messages For : L12 - Front desk". The prefix is the same for every row, so it does not affect
// where the group breaks.
void TrptItemisedBillSMSDetailed::ppDBTextCallsForGetText(QString& Text)
{
    TrptItemisedBillDetailed::ppDBTextCallsForGetText(Text);
    Text = QStringLiteral("Messages For : ") + Text.trimmed();
}

// Formats the sum afresh from its money value, so the display format set in PrepareReport has no
// effect on this total.
void TrptItemisedBillSMSDetailed::dbcCallCostCustPerAccessNoCalc(QString& Text)
{
    Text = fn::FormatCurrencyForCellularBilling(dbcCallCostCustPerAccessNo->Money());
}

// Shared by the text headings of the prepaid and entity layouts and by the entity layout's CSV, so
// a change here shows in all of them.
QStringList TrptItemisedBillSMSDetailed::MessageHeadings()
{
    return {QStringLiteral("Date & Time"), QStringLiteral("Extension"), QStringLiteral("Number"), QStringLiteral("Destination"),
            QStringLiteral("Messages"), QStringLiteral("Charge")};
}

// The count comes from the usage sum, not from Totals.Rows, because one row can stand for several
// messages. The caller supplies the finished amount, which is where paid and prepaid accounts
// differ.
void TrptItemisedBillSMSDetailed::AddMessageTotals(QStringList& Lines, const TTextTotals& Totals, const QString& Amount) const
{
    Lines << TotalsLine(QStringLiteral("Count:"), FormatSecondsAsMinutes(Totals.Usage) + QStringLiteral(" message(s)"))
          << TotalsLine(QStringLiteral("Amount:"), Amount) << TotalsLine(QStringLiteral("Service:"), ServiceName);
}

// An amount of 1234.5 gives "1,234.50 (credits)". No currency sign is added.
QString TrptItemisedBillSMSDetailed::CreditsAmount(const TTextTotals& Totals)
{
    return rtl::FormatCurr(QStringLiteral("#,##0.00"), Totals.Amount) + QStringLiteral(" (credits)");
}

void TrptItemisedBillSMSDetailed::AddTextHeading(TLineFormatter& Line)
{
    // Five headings: "Number" over the line, "Destination" over the dialled number and the destination.
    AddColumns(Line, {20, 34, 63, 73, 81}, {QStringLiteral("Date & Time"), QStringLiteral("Number"), QStringLiteral("Destination"),
                                           QStringLiteral("Messages"), QStringLiteral("Charge")});
}

// Three decimals, where the entity layout gives two: a total of 1.234 would show there as 1.23.
void TrptItemisedBillSMSDetailed::AddTextTotals(QStringList& Lines, const TTextTotals& Totals)
{
    AddMessageTotals(Lines, Totals, GetCurrency() + rtl::FormatCurr(QStringLiteral("#,##0.000"), Totals.Amount) + QStringLiteral(" (excl VAT)"));
}

// Takes the line number straight from its column, without the "Messages For : " that the printed
// heading carries.
QString TrptItemisedBillSMSDetailed::TextDetail(TLineFormatter&)
{
    return ColumnsLine(TextStops(),
               {RowDateTime(), Cols().LineNo->AsString(), dbtCallTo->Text(), Printed(*dbtCallDest), RowMessages(), PrintedCharge()});
}

// ---- prepaid SMS

namespace {
// Reads "Account Total (Credits):", in the same pattern as the root's caption with its currency.
const QString CreditsTotalCaption = QStringLiteral("Account Total (%1):").arg(QStringLiteral("Credits"));
}

TrptItemisedBillPrepaidSMSDetailed::TrptItemisedBillPrepaidSMSDetailed(QWidget* AOwner) : TrptItemisedBillSMSDetailed(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillPrepaidSMSDetailed"));
    // Set here and again in UpdateCountryCaptions, because the inherited version of that method
    // writes the currency over it.
    rblTotalDue->caption = CreditsTotalCaption;
    ppLabelCallsForTotal->caption = QStringLiteral("Total for:");
}

const TOrvoItemisedBillProperties& TrptItemisedBillPrepaidSMSDetailed::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, true, true, TOrvoItemisedBillStyle::ibsPrepaidSMS};
    return p;
}

void TrptItemisedBillPrepaidSMSDetailed::UpdateCountryCaptions()
{
    TrptItemisedBillSMSDetailed::UpdateCountryCaptions();
    // Prepaid accounts pay in credits, whatever the company's currency.
    rblTotalDue->caption = CreditsTotalCaption;
}

void TrptItemisedBillPrepaidSMSDetailed::AddTextHeading(TLineFormatter& Line)
{
    AddColumns(Line, TextTabStops(), MessageHeadings());
}

void TrptItemisedBillPrepaidSMSDetailed::AddTextTotals(QStringList& Lines, const TTextTotals& Totals)
{
    AddMessageTotals(Lines, Totals, CreditsAmount(Totals));
}

QString TrptItemisedBillPrepaidSMSDetailed::TextDetail(TLineFormatter&)
{
    return ColumnsLine(TextStops(),
               {RowDateTime(), FirstWord(PrintedLineNo()), dbtCallTo->Text(), Printed(*dbtCallDest), RowMessages(), PrintedCharge()});
}

// ---- SMS by grouping or extension

TrptItemisedBillSMSDetailedEntity::TrptItemisedBillSMSDetailedEntity(QWidget* AOwner) : TrptItemisedBillSMSDetailed(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillSMSDetailedEntity"));
    Bill().SetIsEntity(true);
    Bill().SetIsSMS(true);
    Bill().SetIsVelio(false);
}

const TOrvoItemisedBillProperties& TrptItemisedBillSMSDetailedEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, true, false, TOrvoItemisedBillStyle::ibsSMS};
    return p;
}

// Must run the base first and then set both cases in full, so that loading by extension and later
// by grouping switches every caption and field back.
void TrptItemisedBillSMSDetailedEntity::LoadData()
{
    TrptItemisedBillSMSDetailed::LoadData();
    const bool extension = GetIsExtension();
    const QString field = extension ? QStringLiteral("Extension") : QStringLiteral("EntityDesc");
    ppLabelCallsFor->caption = extension ? QStringLiteral("Messages For Extension : ") : QStringLiteral("Messages For :");
    // Moves the break of ppGroup1 to the same column, so heading, footer and grouping agree.
    ppDBTextCallsFor->fieldName = field;
    dbtLineNo->fieldName = field;
    grpDummy->OnGetBreakValue = nullptr;
    grpDummy->breakField = field;
    ppLabelCallsForTotal->caption = extension ? QStringLiteral("Total Due For Ext : ") : QStringLiteral("Total Due : ");
}

// Does not call the parent, so no line description is added. The text decides where the group
// breaks, and a grouping can hold lines with different descriptions, each of which would otherwise
// start a new group.
void TrptItemisedBillSMSDetailedEntity::ppDBTextCallsForGetText(QString& Text)
{
    Text = (GetIsExtension() ? QStringLiteral("Messages for Extension : ") : QStringLiteral("Messages for : ")) + Text.trimmed();
}

QString TrptItemisedBillSMSDetailedEntity::GroupingText()
{
    return GetIsExtension() ? Cols().Extension->AsString() : Cols().EntityDesc->AsString();
}

QStringList TrptItemisedBillSMSDetailedEntity::CSVHeadings() const { return MessageHeadings(); }

// Gives message parts where the layout by line gives the formatted usage, to match
// MessageHeadings.
QStringList TrptItemisedBillSMSDetailedEntity::CSVValues()
{
    return {RowDateTime(), GroupingText(), dbtCallTo->Text(), Printed(*dbtCallDest), RowMessages(), PrintedCharge()};
}

void TrptItemisedBillSMSDetailedEntity::AddTextHeading(TLineFormatter& Line)
{
    AddColumns(Line, TextTabStops(), MessageHeadings());
}

void TrptItemisedBillSMSDetailedEntity::AddTextTotals(QStringList& Lines, const TTextTotals& Totals)
{
    AddMessageTotals(Lines, Totals, GetCurrency() + rtl::FormatCurr(QStringLiteral("#,##0.00"), Totals.Amount) + QStringLiteral(" (excl VAT)"));
}

// The one TextDetail here that uses the formatter passed in: it fills it as for the CSV and
// returns the joined line, account values first.
QString TrptItemisedBillSMSDetailedEntity::TextDetail(TLineFormatter& Line)
{
    // The text file lists the CSV lines.
    WriteCSVLine(Line);
    return Line.GetCSVLine();
}

TrptItemisedBillPrepaidSMSDetailedEntity::TrptItemisedBillPrepaidSMSDetailedEntity(QWidget* AOwner)
    : TrptItemisedBillSMSDetailedEntity(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillPrepaidSMSDetailedEntity"));
    rblTotalDue->caption = CreditsTotalCaption;
    ppLabelCallsForTotal->caption = QStringLiteral("Total for:");
}

const TOrvoItemisedBillProperties& TrptItemisedBillPrepaidSMSDetailedEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, true, false, TOrvoItemisedBillStyle::ibsPrepaidSMS};
    return p;
}

// The inherited LoadData sets the footer caption to one of its "Total Due" forms, so the prepaid
// wording from the constructor has to be put back after it.
void TrptItemisedBillPrepaidSMSDetailedEntity::LoadData()
{
    TrptItemisedBillSMSDetailedEntity::LoadData();
    ppLabelCallsForTotal->caption = QStringLiteral("Total for:");
}

// The caption goes after the inherited call, which would otherwise overwrite it with the currency.
void TrptItemisedBillPrepaidSMSDetailedEntity::UpdateCountryCaptions()
{
    TrptItemisedBillSMSDetailedEntity::UpdateCountryCaptions();
    rblTotalDue->caption = CreditsTotalCaption;
}

void TrptItemisedBillPrepaidSMSDetailedEntity::AddTextTotals(QStringList& Lines, const TTextTotals& Totals)
{
    AddMessageTotals(Lines, Totals, CreditsAmount(Totals));
}

// Returns to fixed columns, where its parent writes CSV lines, and gives the grouping text whole
// rather than its first word.
QString TrptItemisedBillPrepaidSMSDetailedEntity::TextDetail(TLineFormatter&)
{
    return ColumnsLine(TextStops(),
               {RowDateTime(), PrintedLineText(), dbtCallTo->Text(), Printed(*dbtCallDest), RowMessages(), PrintedCharge()});
}

// ---- the KVT style

TrptItemisedBillVelioDetailed::TrptItemisedBillVelioDetailed(QWidget* AOwner) : TrptItemisedBillDetailed(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillVelioDetailed"));
    Bill().SetIsVelio(true);
    Bill().SetIsSMS(false);
    Bill().SetIsEntity(false);
    SetReportTitle(QStringLiteral("Itemised Calls"));
    report::Band& detail = Report().Detail();
    // These columns have no place in this layout. They are unbound as well as hidden, so they no
    // longer carry values of the row.
    for (report::DataText* unbound : {dbtDate, dbtTime, dbtCallDest}) {
        unbound->fieldName.clear();
        unbound->visible = false;
    }
    ppLabelDuration->visible = false;
    dbtCallFrom = &Put<report::DataText>(detail, QStringLiteral("dbtCallFrom"), 1, 28);
    dbtCallFrom->fieldName = QStringLiteral("CallFrom");
    dbtCallDate = &Put<report::DataText>(detail, QStringLiteral("dbtCallDate"), 30, 20);
    // Bound to the same column as the date and time it replaces, but shown as a full date with the
    // year.
    dbtCallDate->fieldName = QStringLiteral("CallDateTime");
    dbtCallDate->displayFormat = QStringLiteral("yyyy/mm/dd");
    // Moved from 30 to 52 to clear the new date column, which runs from 30 to 50.
    dbtCallTo->left = 52;
    ppLabelCallsFor->caption = QStringLiteral("Extensions Active:");
    ppLabelCallsForTotal->caption = QStringLiteral("Total For:");
    // With no usage column, the usage totals are hidden as well. The data total objects already
    // exist, because the parent's constructor calls AddDataTotals.
    ppvDurationTotal->visible = false;
    ppvDataUsage->visible = false;
}

const TOrvoItemisedBillProperties& TrptItemisedBillVelioDetailed::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, true, true, TOrvoItemisedBillStyle::ibsKVT};
    return p;
}

// The closing 3 is also the position of Charge counted from zero. TextDetail passes the same
// number; keep the two alike so that heading and values line up.
void TrptItemisedBillVelioDetailed::AddTextHeading(TLineFormatter& Line)
{
    AddColumns(Line, TextTabStops(), {QStringLiteral("Extension"), QStringLiteral("Date"), QStringLiteral("Username"), QStringLiteral("Charge")}, 3);
}

// Each row stands for an active extension, so the rows are counted as such and no duration is
// given.
void TrptItemisedBillVelioDetailed::AddTextTotals(QStringList& Lines, const TTextTotals& Totals)
{
    Lines << TotalsLine(QStringLiteral("Count:"), QString::number(Totals.Rows) + QStringLiteral(" (active extensions)"))
          << TotalsLine(QStringLiteral("Amount:"),
                        GetCurrency() + rtl::FormatCurr(QStringLiteral("#,##0.00"), Totals.Amount) + QStringLiteral(" (excl VAT)"));
}

// The values are the printed ones, so the date appears as yyyy/mm/dd without a time.
QString TrptItemisedBillVelioDetailed::TextDetail(TLineFormatter&)
{
    return ColumnsLine(TextStops(), {dbtCallFrom->Text(), dbtCallDate->Text(), dbtCallTo->Text(), PrintedCharge()}, 3);
}

TrptItemisedBillVelioDetailedEntity::TrptItemisedBillVelioDetailedEntity(QWidget* AOwner) : TrptItemisedBillVelioDetailed(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillVelioDetailedEntity"));
    Bill().SetIsVelio(true);
    Bill().SetIsSMS(false);
    // The parent's constructor sets this to false, so it is turned on only after that has run.
    Bill().SetIsEntity(true);
    // Groups by EntityDesc alone; this layout has no separate case for extensions.
    ppDBTextCallsFor->fieldName = QStringLiteral("EntityDesc");
    dbtLineNo->fieldName = QStringLiteral("EntityDesc");
}

const TOrvoItemisedBillProperties& TrptItemisedBillVelioDetailedEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, true, false, TOrvoItemisedBillStyle::ibsKVT};
    return p;
}
