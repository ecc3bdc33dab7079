/*
 * Builds the summary bills: one row per line, grouping or extension under a call type heading, a
 * total per call type and a grand total at the end. The base constructor lays out the page and
 * hooks its handlers; derived constructors run after it and only rebind fields, hide parts, set
 * bill flags or swap the charge format. PrepareReport then sets the charge format, and while
 * printing the handlers read the dataset's current row. RowUsageText serves both the page and the
 * base CSV, and PrintedCharge serves both file outputs.
 */
#include "rpt_ItemisedBillSummary.h"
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

// Puts a bold, right-aligned sum of Field on Band. Reset names the group at which the sum starts
// again; with nullptr it runs on through the whole report. With call types of 3 and 5 calls, sums
// reset on ppGroup2 give 3 and 5, and the one without a reset gives 8.
report::Calc& SumOf(report::Band& Band, const QString& Name, const QString& Field, double Left, double Width, report::Group* Reset)
{
    auto& c = Put<report::Calc>(Band, Name, Left, Width);
    c.fieldName = Field;
    c.resetGroup = Reset;
    c.font.bold = true;
    AlignRight(c);
    return c;
}

} // namespace

TrptItemisedBillSummary::TrptItemisedBillSummary(QWidget* AOwner) : TrptItemisedBill(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillSummary"));
    // These flags suit the plain bill. A derived constructor runs after this one, so it can
    // overwrite them, as the Velio one does with SetIsVelio(true).
    Bill().SetIsComparative(false);
    Bill().SetSummary(true);
    Bill().SetIsVelio(false);
    Bill().SetIsSMS(false);
    SetReportTitle(QStringLiteral("Itemised Calls Summary"));
    report::Report& r = Report();

    // Adds one column heading. Left and Width repeat those of the detail object below it, for
    // example 152 and 23 for both Charge and dbtCost, so a column has to be moved in both places,
    // and in the footers for its totals.
    const auto heading = [this](const char* Name, const char* Caption, double Left, double Width, bool Right) {
        auto& l = PutIn<report::Label>(*ppRegionColumnHeadings, QString::fromLatin1(Name), Left, Width);
        l.caption = QString::fromLatin1(Caption);
        l.top = iblayout::HeadingTop;
        if (Right)
            AlignRight(l);
        return &l;
    };
    ppLabelLineNo = heading("ppLabelLineNo", "Line No", 1, 40, false);
    heading("ppLabelNumberOfCalls", "Number of calls", 85, 30, true);
    heading("ppLabelUsage", "Usage", 118, 30, true);
    heading("ppLabelCharge", "Charge", 152, 23, true);
    ppLabelSimSerialNo = heading("ppLabelSimSerialNo", "Sim S/N", 43, 40, false);
    // Starts hidden, like its column; the print handlers show both once a row calls for the SIM
    // serial number.
    ppLabelSimSerialNo->visible = false;
    ppRegionColumnHeadings->OnPrint = [this](report::ReportObject& o) { ppHeaderBand1BeforeGenerate(o); };

    // Call type outside, the grouping inside.
    ppGroup2 = &r.AddGroup(QStringLiteral("ppGroup2"));
    ppGroup2->keepTogether = true;
    ppGroup1 = &r.AddGroup(QStringLiteral("ppGroup1"));

    report::Band& typeHeader = ppGroup2->Header();
    typeHeader.height = 5;
    ppDBTextCallType = &Put<report::DataText>(typeHeader, QStringLiteral("ppDBTextCallType"), 1, 80);
    ppDBTextCallType->fieldName = QStringLiteral("CallType");
    ppDBTextCallType->font.bold = true;
    // The group breaks when this text changes, so the rows need to arrive ordered by CallType and
    // then by EntityDesc. Unordered rows would give one call type several headers and split
    // totals.
    ppGroup2->breakObject = ppDBTextCallType;

    report::Band& entityHeader = ppGroup1->Header();
    entityHeader.height = 5;
    ppDBTextEntityDesc = &Put<report::DataText>(entityHeader, QStringLiteral("ppDBTextEntityDesc"), 4, 120);
    ppDBTextEntityDesc->fieldName = QStringLiteral("EntityDesc");
    ppDBTextEntityDesc->font.bold = true;
    ppGroup1->breakObject = ppDBTextEntityDesc;

    report::Band& detail = r.Detail();
    detail.height = 4.5;
    dbtLineNo = &Put<report::DataText>(detail, QStringLiteral("dbtLineNo"), 1, 40);
    dbtLineNo->fieldName = QStringLiteral("LineNo");
    ppDBTextSimSerialNo = &Put<report::DataText>(detail, QStringLiteral("ppDBTextSimSerialNo"), 43, 40);
    ppDBTextSimSerialNo->fieldName = QStringLiteral("SimSerialNo");
    ppDBTextSimSerialNo->visible = false;
    ppDBTextSimSerialNo->OnPrint = [this](report::ReportObject& o) { ppDBTextSimSerialNoPrint(o); };
    dbtNumCalls = &Put<report::DataText>(detail, QStringLiteral("dbtNumCalls"), 85, 30);
    dbtNumCalls->fieldName = QStringLiteral("NumCalls");
    dbtNumCalls->displayFormat = QStringLiteral("#,##0");
    AlignRight(*dbtNumCalls);
    ppvUsage = &Put<report::Variable>(detail, QStringLiteral("ppvUsage"), 118, 30);
    AlignRight(*ppvUsage);
    // The variable has no field of its own: its text is made from the current row each time it
    // prints, because the usage format depends on the call type.
    ppvUsage->OnGetText = [this](QString& t) { ppvUsagePrint(t); };
    dbtCost = &Put<report::DataText>(detail, QStringLiteral("dbtCost"), 152, 23);
    dbtCost->fieldName = QStringLiteral("Cost");
    dbtCost->displayFormat = QStringLiteral("#,##0.00");
    AlignRight(*dbtCost);

    report::Band& typeFooter = ppGroup2->Footer();
    typeFooter.height = 5;
    ppDBTextCallTypeSummary = &Put<report::DataText>(typeFooter, QStringLiteral("ppDBTextCallTypeSummary"), 1, 80);
    ppDBTextCallTypeSummary->fieldName = QStringLiteral("CallType");
    ppDBTextCallTypeSummary->font.bold = true;
    ppDBTextCallTypeSummary->OnGetText = [this](QString& t) { ppDBTextCallTypeSummaryGetText(t); };
    ppDBCalc2 = &SumOf(typeFooter, QStringLiteral("ppDBCalc2"), QStringLiteral("NumCalls"), 85, 30, ppGroup2);
    ppDBCalc2->displayFormat = QStringLiteral("#,##0");
    // A hidden accumulator: it sums the raw Usage of the call type, and ppvUsageTotal beside it
    // prints that sum formatted. It overlaps the calls column, which does no harm only as long as
    // it stays invisible.
    dbcUsageTotal = &SumOf(typeFooter, QStringLiteral("dbcUsageTotal"), QStringLiteral("Usage"), 100, 10, ppGroup2);
    dbcUsageTotal->visible = false;
    ppvUsageTotal = &Put<report::Variable>(typeFooter, QStringLiteral("ppvUsageTotal"), 118, 30);
    ppvUsageTotal->font.bold = true;
    AlignRight(*ppvUsageTotal);
    ppvUsageTotal->OnGetText = [this](QString& t) { ppvUsageTotalGetText(t); };
    ppDBCalc4 = &SumOf(typeFooter, QStringLiteral("ppDBCalc4"), QStringLiteral("Cost"), 152, 23, ppGroup2);
    ppDBCalc4->displayFormat = QStringLiteral("#,##0.00");

    // The grand totals sit in the footer of grpDummy, outside both groups, and have no reset
    // group. No usage is totalled here, only calls and cost.
    report::Band& totals = grpDummy->Footer();
    totals.height = 6;
    ppLabelTotal = &Put<report::Label>(totals, QStringLiteral("ppLabelTotal"), 1, 40);
    ppLabelTotal->caption = QStringLiteral("Total:");
    ppLabelTotal->font.bold = true;
    ppDBCalc1 = &SumOf(totals, QStringLiteral("ppDBCalc1"), QStringLiteral("NumCalls"), 85, 30, nullptr);
    ppDBCalc1->displayFormat = QStringLiteral("#,##0");
    ppDBCalc3 = &SumOf(totals, QStringLiteral("ppDBCalc3"), QStringLiteral("Cost"), 152, 23, nullptr);
    ppDBCalc3->displayFormat = QStringLiteral("#,##0.00");
}

const TOrvoItemisedBillProperties& TrptItemisedBillSummary::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, false, true, TOrvoItemisedBillStyle::ibsNormal};
    return p;
}

// Replaces the fixed two-decimal format given in the constructor with the bill's own charge
// format. Row, call type total and grand total are changed together so that they show the same
// decimals.
void TrptItemisedBillSummary::PrepareReport()
{
    TrptItemisedBill::PrepareReport();
    for (report::TextObject* charge : {static_cast<report::TextObject*>(dbtCost), static_cast<report::TextObject*>(ppDBCalc4),
                                       static_cast<report::TextObject*>(ppDBCalc3)})
        charge->displayFormat = GetCallCostFormat();
}

// Gives the three charge texts a handler that replaces their text outright, so the displayFormat
// set by PrepareReport no longer shows in them. It needs the objects to exist, hence the derived
// constructors call it after the base one has built the layout.
void TrptItemisedBillSummary::ShowChargesInCellularFormat()
{
    const auto cellular = [](report::TextObject& Charge, std::function<rtl::Currency()> Value) {
        // Value is captured by copy because the handler outlives this call; it is evaluated at
        // print time, so it gives the current row or the sum so far.
        Charge.OnGetText = [Value](QString& t) { t = fn::FormatCurrencyForCellularBilling(Value()); };
    };
    cellular(*dbtCost, [this] { return Column(QStringLiteral("Cost")).AsCurrency(); });
    cellular(*ppDBCalc4, [this] { return ppDBCalc4->Money(); });
    cellular(*ppDBCalc3, [this] { return ppDBCalc3->Money(); });
}

// True only when the object is exactly this class. A derived bill with its own Q_OBJECT has
// another meta-object and gets false, so inheriting from this class does not bring the SIM column
// along.
bool TrptItemisedBillSummary::ShowsSimSerialNo() const { return metaObject() == &TrptItemisedBillSummary::staticMetaObject; }

QString TrptItemisedBillSummary::RowUsageText() { return FormatUsage(GetCallTypeGroup(), true, false, RoundedUsage()); }

// Runs when the column headings print. The line heading is dropped on a page with no rows left,
// such as one that carries only totals.
void TrptItemisedBillSummary::ppHeaderBand1BeforeGenerate(report::ReportObject& Region)
{
    Q_UNUSED(Region);
    const bool rows = RowsLeftToPrint();
    ppLabelLineNo->visible = rows;
    // The heading of the SIM serial numbers follows its column.
    ppLabelSimSerialNo->visible = rows && FSimSerialNoShown;
}

void TrptItemisedBillSummary::ppDBTextSimSerialNoPrint(report::ReportObject& Text)
{
    // The flag is only ever set here, not cleared, so the column stays once shown. Starting from
    // false, rows with line numbers empty, "0123", empty print it hidden, shown, shown.
    if (ShowsSimSerialNo() && !Column(QStringLiteral("LineNo")).AsString().isEmpty())
        FSimSerialNoShown = true;
    Text.visible = FSimSerialNoShown;
    ppLabelSimSerialNo->visible = ppLabelSimSerialNo->visible || FSimSerialNoShown;
}

void TrptItemisedBillSummary::ppvUsagePrint(QString& Text) { Text = RowUsageText(); }

void TrptItemisedBillSummary::ppvUsageTotalGetText(QString& Text)
{
    // The sum comes back as a floating-point number while FormatUsage takes a whole one. Rounding
    // rather than truncating keeps 179.9999 at 180 instead of 179. The call type is that of the
    // group being closed.
    Text = FormatUsage(GetCurrentGroupingCallType(), true, false, qint64(std::llrint(dbcUsageTotal->Number())));
}

// Text arrives holding the CallType field, so "National" becomes "National Total".
void TrptItemisedBillSummary::ppDBTextCallTypeSummaryGetText(QString& Text) { Text += QStringLiteral(" Total"); }

// ---- text file and CSV

QStringList TrptItemisedBillSummary::CSVHeadings() const
{
    return {QStringLiteral("Line Number"), QStringLiteral("No of Calls"), QStringLiteral("Usage"), QStringLiteral("Charge")};
}

// The order must match CSVHeadings, since header and rows are written separately. The call count
// is the printed text and so keeps its thousands separator, as in 1,234.
QStringList TrptItemisedBillSummary::CSVValues()
{
    return {Column(QStringLiteral("LineNo")).AsString().trimmed(), dbtNumCalls->Text(), RowUsageText(), PrintedCharge()};
}

void TrptItemisedBillSummary::WriteCSVHeader(TLineFormatter& Line)
{
    AddCSVAccountHeadings(Line);
    for (const QString& h : CSVHeadings())
        Line.Add(h, 0, TAlignment::taLeftJustify);
}

void TrptItemisedBillSummary::WriteCSVLine(TLineFormatter& Line)
{
    AddCSVAccountValues(Line);
    for (const QString& v : CSVValues())
        Line.Add(v, 0, TAlignment::taLeftJustify);
}

void TrptItemisedBillSummary::printToTXT()
{
    // Widths, tab stops and headings are taken once, here; the row values, charge, usage and
    // totals go as lambdas, so that they are worked out when called and reach the overrides in
    // derived classes.
    WriteSummaryTextFile({TitleWidth(), RuleWidth(), TextTabStops(), TextRightFrom(), TextHeadings(), [this] { return TextValues(); },
                          [this] { return PrintedCharge(); }, [this] { return RoundedUsage(); },
                          [this](const TSummaryTotals& t) { return TextTotals(t); }});
}

// ---- by grouping or extension

TrptItemisedBillSummaryEntity::TrptItemisedBillSummaryEntity(QWidget* AOwner) : TrptItemisedBillSummary(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillSummaryEntity"));
    Bill().SetIsEntity(true);
    Bill().SetIsVelio(false);
    Bill().SetIsSMS(false);
    // The first column now shows the grouping itself, so the EntityDesc header of ppGroup1 is
    // hidden below; it would repeat the same text above each row.
    dbtLineNo->fieldName = QStringLiteral("EntityDesc");
    ppLabelLineNo->caption.clear();
    ppDBTextSimSerialNo->width = 0;
    ppLabelSimSerialNo->width = 0;
    ppGroup1->Header().visible = false;
    ppGroup1->Footer().visible = false;
    ppRegionSummaryTotalsBar->visible = false;
    // The handler already set is copied before being replaced, and runs first. Without the copy
    // the base layout's own preparation would be lost.
    const auto inherited = Report().BeforePrint;
    Report().BeforePrint = [this, inherited](report::Report& Rep) {
        if (inherited)
            inherited(Rep);
        ApplyExtensionGrouping();
    };
}

const TOrvoItemisedBillProperties& TrptItemisedBillSummaryEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, false, false, TOrvoItemisedBillStyle::ibsNormal};
    return p;
}

// Called from BeforePrint rather than the constructor, so GetIsExtension is asked when the report
// is about to print. A bill by grouping returns at once and keeps EntityDesc and the blank
// heading.
void TrptItemisedBillSummaryEntity::ApplyExtensionGrouping()
{
    if (!GetIsExtension())
        return;
    dbtLineNo->fieldName = QStringLiteral("Extension");
    ppLabelLineNo->caption = QStringLiteral("Extension");
}

QStringList TrptItemisedBillSummaryEntity::CSVHeadings() const
{
    QStringList h = TrptItemisedBillSummary::CSVHeadings();
    // Relies on the base list keeping the line number as its first entry.
    if (GetIsExtension())
        h[0] = QStringLiteral("Extension");
    return h;
}

QStringList TrptItemisedBillSummaryEntity::CSVValues()
{
    return {Column(GetIsExtension() ? QStringLiteral("Extension") : QStringLiteral("EntityDesc")).AsString(), dbtNumCalls->Text(),
            FormatSecondsAsMinutes(RoundedUsage()), PrintedCharge()};
}

// ---- SMS and prepaid SMS

TrptItemisedBillSMSSummary::TrptItemisedBillSMSSummary(QWidget* AOwner) : TrptItemisedBillSummary(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillSMSSummary"));
    ShowChargesInCellularFormat();
}

const TOrvoItemisedBillProperties& TrptItemisedBillSMSSummary::GetProperties()
{
    // Across the GetProperties methods here, the third value is true for bills by line and false
    // for the Entity ones, and the last is the style. The static is built on the first call, so
    // the returned reference stays valid.
    static const TOrvoItemisedBillProperties p{false, false, true, TOrvoItemisedBillStyle::ibsSMS};
    return p;
}

TrptItemisedBillSMSSummaryEntity::TrptItemisedBillSMSSummaryEntity(QWidget* AOwner) : TrptItemisedBillSummaryEntity(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillSMSSummaryEntity"));
    ShowChargesInCellularFormat();
}

const TOrvoItemisedBillProperties& TrptItemisedBillSMSSummaryEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, false, false, TOrvoItemisedBillStyle::ibsSMS};
    return p;
}

const TOrvoItemisedBillProperties& TrptItemisedBillPrepaidSMSSummary::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, false, true, TOrvoItemisedBillStyle::ibsPrepaidSMS};
    return p;
}

const TOrvoItemisedBillProperties& TrptItemisedBillPrepaidSMSSummaryEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, false, false, TOrvoItemisedBillStyle::ibsPrepaidSMS};
    return p;
}

// ---- the KVT style

TrptItemisedBillVelioSummary::TrptItemisedBillVelioSummary(QWidget* AOwner) : TrptItemisedBillSummary(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillVelioSummary"));
    Bill().SetIsVelio(true);
    Bill().SetIsSMS(false);
    SetReportTitle(QStringLiteral("Itemised Calls Summary"));
    // The shared first column is rebound to the description; the text file follows, because
    // TextValues reads this object's text.
    dbtLineNo->fieldName = QStringLiteral("EntityDesc");
}

const TOrvoItemisedBillProperties& TrptItemisedBillVelioSummary::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, false, true, TOrvoItemisedBillStyle::ibsKVT};
    return p;
}

// Three columns only, with usage left out; TextValues must return its values in the same order.
QStringList TrptItemisedBillVelioSummary::TextHeadings() const
{
    return {QStringLiteral("Line Number"), QStringLiteral("Active Extensions"), QStringLiteral("Months")};
}

QStringList TrptItemisedBillVelioSummary::TextValues() { return {dbtLineNo->Text(), dbtNumCalls->Text(), PrintedCharge()}; }

// Makes two lines and gives no usage total. With 12 calls and an amount of 1234.5 they read 12
// active extensions, and 1,234.50 (excl VAT) after the currency.
QStringList TrptItemisedBillVelioSummary::TextTotals(const TSummaryTotals& Totals)
{
    return {TotalsLine(QStringLiteral("Count:"), QString::number(Totals.Calls) + QStringLiteral(" active extensions")),
            TotalsLine(QStringLiteral("Amount:"), GetCurrency() + rtl::FormatFloat(QStringLiteral("#,##0.00"), Totals.Amount) +
                                                      QStringLiteral(" (excl VAT)"))};
}

TrptItemisedBillVelioSummaryEntity::TrptItemisedBillVelioSummaryEntity(QWidget* AOwner) : TrptItemisedBillVelioSummary(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBillVelioSummaryEntity"));
    Bill().SetIsVelio(true);
    Bill().SetIsSMS(false);
}

const TOrvoItemisedBillProperties& TrptItemisedBillVelioSummaryEntity::GetProperties()
{
    static const TOrvoItemisedBillProperties p{false, false, false, TOrvoItemisedBillStyle::ibsKVT};
    return p;
}
