/*
 * Lays out, fills and exports the ranked list of numbers that cost a customer most on one service.
 * The constructor builds the page once and hangs callbacks on it, which read the current dataset
 * row while the page prints. The bill's totals come with the rows and are held in FBill for the
 * summary. CSV and text share FileShares and FileValues, which also work on the row the dataset
 * stands on. LoadData passes the customer on before loading, and PrepareReport sets the note,
 * period and title that depend on the parameters.
 */
#include "rpt_TopCalls.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

// Places (mm) of the printed columns.
constexpr double TcLeft[] = {0, 10, 40, 82, 100, 114, 138, 152, 172};
// The last column ends at 172 + 12.6 = 184.6 mm, the width also given to the summary line and the
// note, so a change here has to be carried over to those.
constexpr double TcWidth[] = {10, 30, 42, 18, 14, 24, 14, 20, 12.6};
// The values index TcLeft and TcWidth, with each percentage directly after the figure it belongs
// to. The totals row counts on that when it takes Column - 1.
enum TcCol { tcRank, tcNumber, tcDest, tcCalls, tcCallsPct, tcUsage, tcUsagePct, tcCharge, tcChargePct };

// The text file's column ends and alignments.
constexpr int TextStops[] = {13, 34, 47, 53, 66, 73, 85, 92};
// Equal to the last stop in TextStops, so the dashed rules end where the last column does.
constexpr int TextWidth = 92;

const QString RowPercentFormat = QStringLiteral("#0.0 '%'");
const QString TotalPercentFormat = QStringLiteral("##.0 '%'");

// For the files, with the sign joined to the number: 12.5 gives "12.5%", where the printed row
// mask leaves a space before the sign.
QString Percent(double Value) { return rtl::FormatFloat(QStringLiteral("#,##0.0"), Value) + QLatin1Char('%'); }

// PrepareReport replaces %s with the company's display name and appends the website address, so
// the text has to end with a space.
const QString SummaryNote = QStringLiteral(
    "This report shows the individual numbers that are costing you the most on this service (Including prepaid calls). Proper "
    "management of calls to these numbers can significantly reduce your total telephone bill.  For example, it is often possible to "
    "send a fast, cheap SMS message to the person's cellular phone rather than calling them.  %s supplies market leading desktop "
    "computer applications which SMS-enable your staff - contact us or visit ");

} // namespace

TrptTopCallsReport::TrptTopCallsReport(QWidget* AOwner) : TrptPeriodUsageDocument(AOwner)
{
    setObjectName(QStringLiteral("rptTopCallsReport"));
    // The ids stay at -1 until the caller sets them. The default of 30 rows gives the title "Top
    // 30 Numbers Summary".
    CustomerInterface().SetCustomerID(-1);
    SetCustGroupID(-1);
    SetAccountID(-1);
    SetTopN(30);
    DropAccountGroup();
    const QString headings[] = {QStringLiteral("Rank"),  QStringLiteral("Number"),       QStringLiteral("Destination"),
                                QStringLiteral("Calls"), QStringLiteral("%"),            QStringLiteral("Usage (mins)"),
                                QStringLiteral("%"),     QStringLiteral("Charge"),       QStringLiteral("%")};
    // Rank, number and destination are left-aligned; from tcCalls on the headings sit
    // right-aligned over their figures. The charge heading is kept because UpdateCountryCaptions
    // rewrites it.
    for (int i = 0; i < 9; ++i) {
        report::Label& l = AddHeading(headings[i], TcLeft[i], TcWidth[i], i >= tcCalls);
        if (i == tcCharge)
            lblChargeHeading = &l;
    }

    report::Band& detail = Report().Detail();
    AddField(detail, QStringLiteral("Rank"), QString(), TcLeft[tcRank], TcWidth[tcRank], false);
    AddField(detail, QStringLiteral("CallTo"), QString(), TcLeft[tcNumber], TcWidth[tcNumber], false);
    AddField(detail, QStringLiteral("Location"), QString(), TcLeft[tcDest], TcWidth[tcDest], false);
    AddField(detail, QStringLiteral("TotalCalls"), QStringLiteral("###,###,###,###"), TcLeft[tcCalls], TcWidth[tcCalls]);
    AddField(detail, QStringLiteral("TotalCallDuration"), QStringLiteral("###,###,###,###.00"), TcLeft[tcUsage], TcWidth[tcUsage]);
    AddField(detail, QStringLiteral("TotalCallCost"), QStringLiteral("###,###,###,###.00"), TcLeft[tcCharge], TcWidth[tcCharge]);
    // One entry per share: the row's field, the field with the whole bill's figure, and the column
    // of the percentage. The same table drives the row percentages, the sums and the total
    // percentages, which keeps the three in step.
    const struct {
        const char* Field;
        const char* Total;
        TcCol Column;
    } shares[] = {{"TotalCalls", "SumTotalCalls", tcCallsPct},
                  {"TotalCallDuration", "TotalBillDuration", tcUsagePct},
                  {"TotalCallCost", "TotalBillCost", tcChargePct}};
    for (const auto& s : shares) {
        auto& v = detail.Add<report::Variable>(QStringLiteral("varPercent") + QString::fromLatin1(s.Field));
        v.displayFormat = RowPercentFormat;
        v.font = {QStringLiteral("Arial"), 8, false};
        v.alignment = Qt::AlignRight | Qt::AlignVCenter;
        v.SetBounds(TcLeft[s.Column], 0, TcWidth[s.Column], 4);
        const QString field = QString::fromLatin1(s.Field), total = QString::fromLatin1(s.Total);
        // The names are captured by value, since the callback outlives the constructor's locals. A
        // row with 25 of the bill's 200 calls gives 12.5. Fractions of a minute count here,
        // whereas the files work from whole units.
        v.OnCalc = [this, field, total](report::Variable&, QVariant& Value) {
            Value = Percentage(Column(field).AsFloat(), Column(total).AsFloat());
        };
    }

    auto& bill = detail.Add<report::Variable>(QStringLiteral("varBillTotals"));
    bill.visible = false;
    // Sets no value of its own; it is there for the side effect of copying the bill's totals from
    // the current row. Each row overwrites the one before, which is harmless as the rows repeat
    // the same totals.
    bill.OnCalc = [this](report::Variable&, QVariant&) {
        FBill = {Column(QStringLiteral("SumTotalCalls")).AsInteger(), Column(QStringLiteral("TotalBillDuration")).AsFloat(),
                 Column(QStringLiteral("TotalBillCost")).AsCurrency()};
    };

    report::Band& summary = Report().Summary();
    summary.height = 40;
    summary.stretch = true;
    // Host is a template parameter because the labels go both into a band and into a region.
    auto addLabel = [](auto& Host, const QString& Name, const QString& Caption, double Left, double Top, double Width) -> report::Label& {
        auto& l = Host.template Add<report::Label>(Name);
        l.caption = Caption;
        l.font = {QStringLiteral("Arial"), 8, true};
        l.SetBounds(Left, Top, Width, 4);
        return l;
    };
    // The totals row sits in the totals bar, which takes the title colour.
    report::Region& bar = *ppRegionSummaryTotalsBar;
    addLabel(bar, QStringLiteral("lblTotal"), QStringLiteral("Total :"), TcLeft[tcDest], 1, TcWidth[tcDest]);
    std::vector<report::Calc*> sums;
    for (const auto& s : shares) {
        const QString format = s.Column == tcCallsPct ? QStringLiteral("###,###,###,###") : QStringLiteral("###,###,###,###.00");
        // The sum belongs under the figure, one column left of its percentage: tcCallsPct is 4, so
        // the calls total takes column 3.
        report::Calc& c = AddSum(bar, QString::fromLatin1(s.Field), format, TcLeft[s.Column - 1], TcWidth[s.Column - 1]);
        c.top = 1;
        sums.push_back(&c);
    }
    // sums was filled in the order of shares, so one index serves both.
    for (size_t i = 0; i < sums.size(); ++i) {
        auto& v = bar.Add<report::Variable>(QStringLiteral("varTotalPercent%1").arg(i));
        v.displayFormat = TotalPercentFormat;
        v.font = {QStringLiteral("Arial"), 8, true};
        v.alignment = Qt::AlignRight | Qt::AlignVCenter;
        v.SetBounds(TcLeft[shares[i].Column], 1, TcWidth[shares[i].Column], 4);
        const QString total = QString::fromLatin1(shares[i].Total);
        report::Calc* sum = sums[i];
        // The share of the whole bill that the listed rows make up: rows adding up to 150 calls on
        // a bill of 200 give 75. The pointer is copied because the vector goes away with the
        // constructor, while the Calc stays in the bar.
        v.OnCalc = [this, sum, total](report::Variable&, QVariant& Value) {
            Value = Percentage(sum->Number(), Column(total).AsFloat());
        };
    }
    addLabel(summary, QStringLiteral("lblBillTotal"), QStringLiteral("Bill Total :"), TcLeft[tcDest], 6, TcWidth[tcDest]);
    const struct {
        const char* Name;
        TcCol Column;
        std::function<QString(const TBillTotals&)> Text;
    } billTotals[] = {
        {"lblBillTotalCalls", tcCalls, [](const TBillTotals& b) { return rtl::FormatFloat(QStringLiteral("###,###,###"), b.Calls); }},
        {"lblBillTotalDuration", tcUsage,
         [](const TBillTotals& b) { return rtl::FormatFloat(QStringLiteral("###,###,###,###.00"), b.Duration); }},
        {"lblBillTotalCost", tcCharge,
         [](const TBillTotals& b) { return rtl::FormatCurr(QStringLiteral("###,###,###,###.00"), b.Cost); }}};
    for (const auto& b : billTotals) {
        report::Label& l = addLabel(summary, QString::fromLatin1(b.Name), QString(), TcLeft[b.Column], 6, TcWidth[b.Column]);
        l.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The text is made at print time, once the rows have filled FBill. The formatter is copied
        // into the callback because billTotals is local to the constructor.
        l.OnGetText = [this, text = b.Text](QString& Value) { Value = text(FBill); };
    }
    auto& rule = summary.Add<report::Line>(QStringLiteral("lnSummary"));
    rule.SetBounds(0, 11, 184.6, 0.5);
    lblVat = &addLabel(summary, QStringLiteral("lblVat"), QStringLiteral("Excluding VAT."), 0, 12, 60);
    ppMemoSummaryNote = &summary.Add<report::Memo>(QStringLiteral("ppMemoSummaryNote"));
    ppMemoSummaryNote->font = {QStringLiteral("Arial"), 8, false, true};
    ppMemoSummaryNote->stretch = true;
    ppMemoSummaryNote->SetBounds(0, 18, 184.6, 16);
}

TrptBasicDef TrptTopCallsReport::GetDefinition() const
{
    // Makes the same interface type that the base template is instantiated with; change the two
    // together.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoTopCallsReport>()); }};
}

// The memo's visible flag is the only store for this setting, so both methods need the memo that
// the constructor creates.
bool TrptTopCallsReport::GetShowMessage() const { return ppMemoSummaryNote->visible; }
void TrptTopCallsReport::SetShowMessage(bool Value) { ppMemoSummaryNote->visible = Value; }

double TrptTopCallsReport::Percentage(double Value, double Total)
{
    // The test on Total prevents a division by zero, as on a bill without any charge. The result
    // is neither rounded nor limited to 100.
    if (Value == 0 || Total == 0)
        return 0;
    return Value / Total * 100;
}

void TrptTopCallsReport::ShowCustomerDetails()
{
    // The id goes into the report's parameters before the base class runs, so that both work for
    // the same customer.
    Params().SetCustomerID(GetCustomerID());
    TrptUsageDocument::ShowCustomerDetails();
}

void TrptTopCallsReport::UpdateCountryCaptions()
{
    TrptUsageDocument::UpdateCountryCaptions();
    // Rebuilt whole from the current currency, so repeated calls don't pile up brackets.
    lblChargeHeading->caption = QStringLiteral("Charge (") + GetCurrency() + QLatin1Char(')');
}

void TrptTopCallsReport::LoadData()
{
    // Must come before the base call, or the load would run with the customer id set earlier.
    Params().SetCustomerID(GetCustomerID());
    TrptUsageDocument::LoadData();
}

void TrptTopCallsReport::PrepareReport()
{
    QString note = SummaryNote;
    // Done on a copy, so SummaryNote keeps its %s for the next print, when the company may be
    // another.
    note.replace(QStringLiteral("%s"), Company().GetDisplayAs());
    ppMemoSummaryNote->lines = {note + Company().GetWebsiteURL() + QStringLiteral(" for more details!")};
    lblVat->caption = QStringLiteral("Excluding VAT.");
    ShowPeriod();
    TrptUsageDocument::PrepareReport();
    // Set after the base step, so this title stands whatever that step does, and built here
    // because TopN can change between prints.
    SetReportTitle(QStringLiteral("Top %1 Numbers Summary").arg(GetTopN()));
}

// ---- CSV and text

TrptTopCallsReport::TRowShares TrptTopCallsReport::FileShares()
{
    // Whole units, as the files have always printed them; a zero total gives 0.
    auto share = [this](const char* Field, const char* Total) {
        // Percentage takes doubles, so whole units still give fractions: 1 call of 8 is 12.5.
        return Percentage(Column(QString::fromLatin1(Field)).AsInteger(), Column(QString::fromLatin1(Total)).AsInteger());
    };
    return {share("TotalCalls", "SumTotalCalls"), share("TotalCallDuration", "TotalBillDuration"),
            share("TotalCallCost", "TotalBillCost")};
}

// The rank is left out of the files. These names must keep the order of FileValues.
void TrptTopCallsReport::WriteCSVHeader(TLineFormatter& Line)
{
    for (const char* h : {"Number", "Destination", "No. of Calls", "%", "Usage", "%", "Charge", "%"})
        Line.Add(QString::fromLatin1(h), 0, TAlignment::taLeftJustify);
}

// The dataset must stand on the row that Shares was taken from, since the other values are read
// from it here.
QStringList TrptTopCallsReport::FileValues(const TRowShares& Shares)
{
    const rtl::Currency cost = Column(QStringLiteral("TotalCallCost")).AsCurrency();
    return {Column(QStringLiteral("CallTo")).AsString().trimmed(),
            Column(QStringLiteral("Location")).AsString().trimmed(),
            rtl::FormatFloat(QStringLiteral("#,##0"), Column(QStringLiteral("TotalCalls")).AsInteger()),
            Percent(Shares.Calls),
            rtl::FormatFloat(QStringLiteral("#,##0"), Column(QStringLiteral("TotalCallDuration")).AsInteger()),
            Percent(Shares.Duration),
            (QStringLiteral("R ") + rtl::FormatCurr(QStringLiteral("#,##0.00"), cost)).trimmed(),
            Percent(Shares.Charge)};
}

void TrptTopCallsReport::WriteCSVLine(TLineFormatter& Line)
{
    for (const QString& v : FileValues(FileShares()))
        Line.Add(v, 0, TAlignment::taLeftJustify);
}

// Takes at most eight values, one for each entry in TextStops. Headings and rows both pass through
// here, which keeps them aligned.
QString TrptTopCallsReport::TextLine(const QStringList& Values)
{
    TLineFormatter line;
    for (int i = 0; i < Values.size(); ++i)
        line.Add(Values[i], TextStops[i], i < 2 ? TAlignment::taLeftJustify : TAlignment::taRightJustify);
    return line.GetLine();
}

// Walks the dataset itself, adding up the totals while it collects the detail lines, then hands
// header, detail and footer to the file writer. With no rows the totals stay 0 and the header and
// footer are still passed on.
void TrptTopCallsReport::printToTXT()
{
    db::DataSet* ds = DataInterface().ViewDataset();
    QStringList detail;
    qint64 calls = 0, duration = 0;
    rtl::Currency charge;
    double callsPct = 0, durationPct = 0, chargePct = 0;
    qint64 billCalls = 0, billDuration = 0;
    rtl::Currency billCost;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const TRowShares s = FileShares();
        detail << TextLine(FileValues(s));
        calls += Column(QStringLiteral("TotalCalls")).AsInteger();
        duration += Column(QStringLiteral("TotalCallDuration")).AsInteger();
        charge = charge + Column(QStringLiteral("TotalCallCost")).AsCurrency();
        // The total percentage adds the unrounded row shares: 25 and 12.5 give 37.5%.
        callsPct += s.Calls;
        durationPct += s.Duration;
        chargePct += s.Charge;
        // Assigned, not added: the rows repeat the bill's total, so adding would multiply it by
        // the number of rows.
        billCalls = Column(QStringLiteral("SumTotalCalls")).AsInteger();
        billDuration = Column(QStringLiteral("TotalBillDuration")).AsInteger();
        billCost = Column(QStringLiteral("TotalBillCost")).AsCurrency();
    }
    const QString rule(TextWidth, QLatin1Char('-'));
    QStringList header;
    AddTextHeader(header, true);
    AddTextOfficeAddress(header, true);
    header << QString();
    TLineFormatter title;
    title.Add(GetReportTitle(), 81, TAlignment::taCenter);
    header << title.GetLine() << QString();
    AddTextAddress(header, true);
    header << QString() << QStringLiteral("Account No: ").leftJustified(16, QLatin1Char(' ')) + GetLabeledAccountNo() << QString() << rule
           << TextLine({QStringLiteral("Number"), QStringLiteral("Destination"), QStringLiteral("No. of Calls"), QStringLiteral("%"),
                        QStringLiteral("Usage"), QStringLiteral("%"), QStringLiteral("Charge"), QStringLiteral("%")})
           << QString();
    TLineFormatter total;
    // The stops below repeat those in TextStops by hand and have to change with them; 34 is
    // missing because a total has no destination.
    total.Add(QStringLiteral("Total :"), 13, TAlignment::taRightJustify);
    total.Add(rtl::FormatFloat(QStringLiteral("#,##0"), calls), 47, TAlignment::taRightJustify);
    total.Add(Percent(callsPct), 53, TAlignment::taRightJustify);
    total.Add(rtl::FormatFloat(QStringLiteral("#,##0"), duration), 66, TAlignment::taRightJustify);
    total.Add(Percent(durationPct), 73, TAlignment::taRightJustify);
    total.Add(QStringLiteral("R ") + rtl::FormatCurr(QStringLiteral("#,##0.00"), charge), 85, TAlignment::taRightJustify);
    total.Add(Percent(chargePct), 92, TAlignment::taRightJustify);
    TLineFormatter billLine;
    // No percentages on this line, as the bill is what they are measured against.
    billLine.Add(QStringLiteral("Bill Total :"), 13, TAlignment::taRightJustify);
    billLine.Add(rtl::FormatFloat(QStringLiteral("#,##0"), billCalls), 47, TAlignment::taRightJustify);
    billLine.Add(rtl::FormatFloat(QStringLiteral("#,##0"), billDuration), 66, TAlignment::taRightJustify);
    billLine.Add(rtl::FormatCurr(QStringLiteral("#,##0.00"), billCost), 85, TAlignment::taRightJustify);
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    file.SetHeader(header);
    file.SetDetail(detail);
    file.SetFooter({rule, total.GetLine(), billLine.GetLine(), QString(), QStringLiteral("Excluding VAT."), QString(),
                    QStringLiteral("* end OF FILE *")});
    file.Execute();
}
