/*
 * Lays out and fills a printed report of average call durations per network and billing period.
 * The constructor builds the bands once; LoadData then hands the chosen customer, service, periods
 * and grouping to the data module, and PrepareReport turns the loaded rows into a chart and a
 * grid. BuildChart leaves the networks, periods and value matrix in members that BuildGrid reads,
 * so it has to run first.
 */
#include "rpt_CallProfiling.h"
#include "un_ChartBackImage.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

constexpr double GridWidth = 184.6;

} // namespace

TrptCallProfilingCallDurations::TrptCallProfilingCallDurations(QWidget* AOwner) : TrptUsageDocument(AOwner)
{
    setObjectName(QStringLiteral("rptCallProfilingCallDurations"));
    report::Report& r = Report();
    CustomerInterface().SetCustomerID(-1);
    DropAccountGroup();
    lblInvoicePeriod->visible = false;
    lblDateRange->visible = false;

    report::Band& title = r.Title();
    ppChartBackImage = &usagechart::AddBackImage(title);
    ppChart = &title.Add<report::Chart>(QStringLiteral("ppChart"));
    // The chart starts 2 mm below what the title band already holds. The band then grows by 85:
    // that gap, the chart's 81 and 2 mm beneath it. The position must be read before the height
    // changes.
    ppChart->SetBounds(12, title.height + 2, 159, 81);
    title.height += 85;
    // The chart receives a copy of FChart whenever this callback runs, so PrepareReport must have
    // filled FChart by then.
    ppChart->OnBuild = [this](report::ChartSpec& Chart) { Chart = FChart; };

    const struct {
        const char* Caption;
        double Left, Width;
        bool Right;
    } headings[] = {{"Billing Period", 0, 35, false}, {"Network From", 35, 60, false}, {"No of Calls", 95, 30, true},
                    {"Minutes", 125, 30, true},       {"Ave Call Duration", 155, 29.6, true}};
    for (const auto& h : headings) {
        report::Label& l = AddHeading(QString::fromLatin1(h.Caption), h.Left, h.Width, h.Right);
        // The network heading is picked out by its left edge, so this number must match the
        // "Network From" entry in the table. Without a match lblNetworkHeading stays null, and
        // PrepareReport writes through it.
        if (h.Left == 35)
            lblNetworkHeading = &l;
    }
    report::Group& g = r.AddGroup(QStringLiteral("grpAccountCode"));
    g.breakField = QStringLiteral("AccountCode");
    g.keepTogether = true;

    report::Band& detail = r.Detail();
    AddField(detail, QStringLiteral("AccountCode"), QString(), 0, 35, false);
    AddField(detail, QStringLiteral("Net"), QString(), 35, 60, false);
    AddField(detail, QStringLiteral("callCount"), QStringLiteral(",0"), 95, 30);
    AddField(detail, QStringLiteral("duration"), QStringLiteral(",0.00"), 125, 30);
    AddField(detail, QStringLiteral("AvgCallDuration"), QStringLiteral(",0.00"), 155, 29.6);

    report::Band& summary = r.Summary();
    // The inherited totals bar stays hidden; a message memo, a caption and the grid fill the
    // summary band instead.
    ppRegionSummaryTotalsBar->visible = false;
    ppMemoMessage = &summary.Add<report::Memo>(QStringLiteral("ppMemoMessage"));
    ppMemoMessage->SetBounds(0, 0, GridWidth, 5);
    ppMemoMessage->visible = false;
    auto& caption = summary.Add<report::Label>(QStringLiteral("lblSummary"));
    caption.caption = QStringLiteral("Summary");
    caption.font = {QStringLiteral("Arial"), 10, true};
    caption.SetBounds(0, 6, 60, 5);
    ppGrid = &summary.Add<report::TableGrid>(QStringLiteral("ppGrid"));
    ppGrid->SetBounds(0, 12, GridWidth, 10);
    summary.height = 24;
}

TrptBasicDef TrptCallProfilingCallDurations::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoRptCallProfilingCallDurations>()); }};
}

// The memo's own visibility is the stored flag, so there is no second copy to keep in step.
bool TrptCallProfilingCallDurations::GetShowMessage() const { return ppMemoMessage->visible; }
void TrptCallProfilingCallDurations::SetShowMessage(bool Value) { ppMemoMessage->visible = Value; }

QString TrptCallProfilingCallDurations::GroupingName(TLocGroupingType Value)
{
    switch (Value) {
    case TLocGroupingType::lgtFrom: return QStringLiteral("Route From");
    case TLocGroupingType::lgtTo: return QStringLiteral("Route To");
    case TLocGroupingType::lgtNone: break;
    }
    return QStringLiteral("Ungrouped");
}

const QList<QColor>& TrptCallProfilingCallDurations::Palette()
{
    // red, yellow, blue, green, olive, navy, purple, teal, fuchsia, aqua
    static const QList<QColor> colours{QColor(255, 0, 0),   QColor(255, 255, 0), QColor(0, 0, 255),   QColor(0, 128, 0),
                                       QColor(128, 128, 0), QColor(0, 0, 128),   QColor(128, 0, 128), QColor(0, 128, 128),
                                       QColor(255, 0, 255), QColor(0, 255, 255)};
    return colours;
}

QString TrptCallProfilingCallDurations::GetFileSuffix() const
{
    // Spaces become underscores: lgtTo gives "_call_profiling_durationRoute_To_".
    return QStringLiteral("_call_profiling_duration") + GroupingName(LocGroupingType).replace(QLatin1Char(' '), QLatin1Char('_')) +
           QLatin1Char('_');
}

void TrptCallProfilingCallDurations::LoadData()
{
    TdmRptCallProfilingCallDurations& dm = Params().Dm();
    // The choices must reach the data module before the inherited load at the end runs.
    dm.CustomerID = GetCustomerID();
    dm.OutServiceID = GetServiceID();
    dm.AccIDs = AccIDs;
    dm.LocGroupingType = LocGroupingType;
    TrptUsageDocument::LoadData();
}

void TrptCallProfilingCallDurations::PrepareReport()
{
    TrptUsageDocument::PrepareReport();
    SetReportTitle(QStringLiteral("Call Profiling - Average Call Durations"));
    // The chart description starts empty on each print, or series from the previous print would
    // pile up. This comes before SetBackImage, which is given the same object.
    FChart = report::ChartSpec();
    usagechart::SetBackImage(*ppChartBackImage, *ppChart, FChart, QStringLiteral("Globe"));
    BuildChart();
    BuildGrid();
    switch (LocGroupingType) {
    case TLocGroupingType::lgtFrom: lblNetworkHeading->caption = QStringLiteral("Network From"); break;
    case TLocGroupingType::lgtTo: lblNetworkHeading->caption = QStringLiteral("Network To"); break;
    case TLocGroupingType::lgtNone: lblNetworkHeading->caption = QStringLiteral("All networks"); break;
    }
}

void TrptCallProfilingCallDurations::BuildChart()
{
    db::DataSet* ds = DataInterface().ViewDataset();
    // Nothing to show ends the print with an exception. The lists are cleared only after this
    // test, so Networks and Periods then still hold the previous print's values.
    if (!ds->Active() || ds->IsEmpty())
        throw EOrvoException(QStringLiteral("No data!"));
    FNetworks.clear();
    FNetLocIDs.clear();
    FPeriods.clear();
    // The first pass collects distinct names in order of first appearance. Rows (A, 8), (B, 8),
    // (A, 7) give networks A, B and periods 8, 7.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString net = Column(QStringLiteral("Net")).AsString();
        if (!FNetworks.contains(net)) {
            FNetworks << net;
            FNetLocIDs << Column(QStringLiteral("NetLocID")).AsInteger();
        }
        const QString period = Column(QStringLiteral("AccountCode")).AsString();
        if (!FPeriods.contains(period))
            FPeriods << period;
    }
    // The matrix is indexed by network, then period. Pairs without a row keep 0 and show as 0.00
    // in the grid; if a pair occurs twice, the later row wins.
    FMatrix.assign(FNetworks.size(), std::vector<float>(FPeriods.size(), 0.0f));
    float largest = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const float v = float(Column(QStringLiteral("AvgCallDuration")).AsFloat());
        FMatrix[FNetworks.indexOf(Column(QStringLiteral("Net")).AsString())][FPeriods.indexOf(Column(QStringLiteral("AccountCode")).AsString())] = v;
        largest = std::max(largest, v);
    }
    // Rewinds the dataset after the two passes, so that whoever reads it next does not start at
    // its end.
    ds->First();
    // Leaves a tenth of headroom above the tallest value: 4.0 gives an axis up to 4.4. When all
    // values are 0 the axis ends at 1, so it still has a length.
    FChart.valueAxisMax = largest == 0 ? 1 : largest * 1.1;
    for (int n = 0; n < FNetworks.size(); ++n) {
        report::ChartSeries s;
        s.kind = FNetworks[n].toLower() == QLatin1String("average") ? report::ChartSeriesKind::Line : report::ChartSeriesKind::Bar;
        // The colours wrap round: the eleventh network (n = 10) is red again, like the first.
        s.color = Palette()[n % Palette().size()];
        s.name = FNetworks[n];
        for (int i = 0; i < FPeriods.size(); ++i)
            s.points.push_back({FPeriods[i], FMatrix[n][i]});
        FChart.series << s;
    }
}

void TrptCallProfilingCallDurations::BuildGrid()
{
    // One column more than there are networks, for the period names. Three networks and two
    // periods give 4 columns, 4 + 2 x 4 = 12 cells and so 3 rows, each column 46.15 mm wide.
    const int columns = int(FNetworks.size()) + 1;
    FGridCells.clear();
    FGridCells << QString() << FNetworks;
    for (int i = 0; i < FPeriods.size(); ++i) {
        FGridCells << FPeriods[i];
        for (int n = 0; n < FNetworks.size(); ++n)
            FGridCells << rtl::FormatFloat(QStringLiteral(",0.00"), FMatrix[n][i]);
    }
    const int rows = int(FGridCells.size()) / columns;
    ppGrid->SetSize(rows, columns, GridWidth / columns, FGridRowHeight);
    ppGrid->rowHeights[0] = 2 * FGridRowHeight;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            report::TableCell& cell = ppGrid->Cell(r, c);
            cell.text = FGridCells[r * columns + c];
            cell.font = {QStringLiteral("Arial"), 8, r == 0};
            cell.alignment = (r == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            // Top and left lines are drawn only on the outer edge; inside, each cell's right and
            // bottom lines serve its neighbours, so no line is drawn twice.
            cell.borderTop = r == 0;
            cell.borderLeft = c == 0;
            cell.borderRight = true;
            cell.borderBottom = true;
        }
    // The extra row accounts for the double-height heading: 3 rows take 4 x 5 = 20 mm. The summary
    // band is then refitted to the grid, with 2 mm to spare.
    ppGrid->height = (rows + 1) * FGridRowHeight;
    Report().Summary().height = ppGrid->top + ppGrid->height + 2;
}
