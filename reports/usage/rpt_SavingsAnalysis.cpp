/*
 * Builds a customer document that sets the charge for calls in each billing period against the
 * equivalent PTT cost, as a chart, a printed table and CSV lines. LoadData passes the IDs on,
 * loads the rows and fetches the graph points; PrepareReport turns those points into the chart
 * model through tReturnGraph, so loading has to come first. Printing and CSV keep separate running
 * totals, the first reset at the start of a pass and the second by the CSV header, so one output
 * does not disturb the other. The headings that name the company or its currency are rewritten
 * once those are known.
 */
#include "rpt_SavingsAnalysis.h"
#include "un_ChartBackImage.h"
#include "reporting/bases/un_ReportLook.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_ColorBox.h"

namespace {

// Places (mm) of the nine printed columns.
constexpr double SaLeft[] = {0, 20, 38, 58, 80, 102, 122, 142, 164};
// Paired with SaLeft by index: 0 + 20 = 20, 20 + 18 = 38, and so on to 164 + 20.6 = 184.6, the
// width of the group's regions. A changed width moves the places after it.
constexpr double SaWidth[] = {20, 18, 20, 22, 22, 20, 20, 22, 20.6};

const QString Disclaimer1 = QStringLiteral(
    "Please note that this analysis relates to actual calls made in each period - due to monthly subscription");
const QString Disclaimer2 = QStringLiteral(
    "prepayments, totals shown here may differ slightly from the actual amounts invoiced for the period.");

// For ratios, where a double is enough. The running totals add the Currency values themselves, so
// they gather no rounding error.
double Money(db::Field& Field) { return Field.AsCurrency().ToDouble(); }

} // namespace

// ---- the chart

QString tReturnGraph::PointLabel(rtl::TDateTime BillingDate)
{
    // Puts the month above the year, which keeps the label narrow under its bar.
    return rtl::FormatDateTime(QStringLiteral("mmm"), BillingDate) + QLatin1Char('\n') +
           rtl::FormatDateTime(QStringLiteral("yyyy"), BillingDate);
}

// The constructor does the whole job: it fills the chart's series from the points and leaves in
// BackImage the picture the caller must apply afterwards.
tReturnGraph::tReturnGraph(int, bool SuppressCumulativeSaving, TOrvoSavingsAnalysisFormat Format, report::ChartSpec& Chart,
                           const TGraphPoints& Points, const QString& CompanyShortDesc, const QColor& CompanyColour)
{
    // The colours are read from the first point below, and taking the front of an empty list is
    // undefined, so a report without points stops here with an exception.
    if (Points.empty())
        throw EOrvoException(QStringLiteral("There are no graph points to process."));
    using report::ChartSeries;
    Chart.series.clear();
    // The series colours come from the first point; those carried by later points are not used.
    const tGraphPopulate& first = Points.front();
    // Bars with the same stack group are piled on each other, while a different number puts them
    // in a stack of their own.
    auto bar = [](const QString& Title, const QColor& Colour, int StackGroup) {
        ChartSeries s;
        s.kind = report::ChartSeriesKind::Bar;
        s.name = Title;
        s.color = Colour;
        s.stacked = true;
        s.stackGroup = StackGroup;
        return s;
    };
    double running = 0;
    switch (Format) {
    // The charge and the monthly saving share stack 0, and the cumulative saving stands in stack
    // 1. For charges of 80 and 90 with savings of 20 and 30, the first stack reaches 100 and then
    // 120, while the cumulative bar shows 20 and then 50.
    case TOrvoSavingsAnalysisFormat::safPerContractBilling: {
        // Added in this order: actual, total savings, savings (the first made).
        QColor actualColour = CompanyColour;
        // Nor a company colour that would not show on the white page (one never set).
        if (actualColour == QColor(Qt::black) || rptlook::Contrast(actualColour, Qt::white) < 3.0)
            actualColour = first.ActualRateColor;
        ChartSeries actual = bar(CompanyShortDesc + QStringLiteral(" Charge"), actualColour, 0);
        ChartSeries total = bar(QStringLiteral("Monthly Saving"), first.PTTRateColor, 0);
        ChartSeries savings = bar(QStringLiteral("Cumulative Saving"), first.SavingsColor, 1);
        for (const tGraphPopulate& p : Points) {
            const QString label = PointLabel(p.BillingDate);
            total.points.push_back({label, p.Savings.ToDouble()});
            running += p.Savings.ToDouble();
            savings.points.push_back({label, running});
            actual.points.push_back({label, p.ActualRate.ToDouble()});
        }
        Chart.series << actual << total;
        // The cumulative points are worked out either way; suppressing them just leaves the series
        // out of the chart.
        if (!SuppressCumulativeSaving)
            Chart.series << savings;
        BackImage = QStringLiteral("Globe");
        break;
    }
    case TOrvoSavingsAnalysisFormat::safPerContractSavings: {
        ChartSeries savings = bar(QStringLiteral("Monthly Saving"), first.SavingsColor, 0);
        ChartSeries total = bar(QStringLiteral("Cumulative Saving"), first.PTTRateColor, 0);
        for (const tGraphPopulate& p : Points) {
            const QString label = PointLabel(p.BillingDate);
            savings.points.push_back({label, p.Savings.ToDouble()});
            // The lower part is the running saving less this period's PTT cost minus charge. With
            // PTT 100 and charge 80, then 120 and 90, the savings are 20 and 30: the second period
            // gets 50 - 30 = 20 here and 30 from the monthly bar, together 50. In the first period
            // this part is 0.
            running += p.Savings.ToDouble();
            // The two stacked bars together reach the running saving.
            total.points.push_back({label, running - (p.PTTRate.ToDouble() - p.ActualRate.ToDouble())});
        }
        // Suppressing the cumulative saving deactivates the series made first.
        if (!SuppressCumulativeSaving)
            Chart.series << savings;
        Chart.series << total;
        BackImage = QStringLiteral("Globe");
        break;
    }
    case TOrvoSavingsAnalysisFormat::safCumulativeSavings:
        break;
    }
}

// ---- the report

TrptCustomerSavingsAnalysis::TrptCustomerSavingsAnalysis(QWidget* AOwner) : TrptUsageDocument(AOwner)
{
    setObjectName(QStringLiteral("rptCustomerSavingsAnalysis"));
    report::Report& r = Report();
    CustomerInterface().SetCustomerID(-1);
    SetCustGroupID(-1);
    DropAccountGroup();
    SetDateCaption(QStringLiteral("Report Date"));
    SetReportTitle(QStringLiteral("BILLING ANALYSIS"));
    lblInvoicePeriod->visible = false;
    lblDateRange->visible = false;

    report::Band& title = r.Title();
    ppChartBackImage = &usagechart::AddBackImage(title);
    ppChart = &title.Add<report::Chart>(QStringLiteral("ppChart"));
    // Leaves 2 mm above and below the 78 mm chart, which makes the 82 mm added to the band on the
    // next line. The top relies on the height before that addition.
    ppChart->SetBounds(20, title.height + 2, 144, 78);
    title.height += 82;
    // Copies the model at build time, so the chart shows whatever PrepareReport last put in
    // FChart.
    ppChart->OnBuild = [this](report::ChartSpec& Chart) { Chart = FChart; };

    // One group over the whole report carries the column headings.
    report::Group& g = r.AddGroup(QStringLiteral("grpAnalysis"));
    g.keepTogether = true;
    // The value is the same for every row, so no break occurs between rows and the footer's totals
    // cover the whole report.
    g.OnGetBreakValue = [](report::Group&, QString& Value) { Value = QStringLiteral("all"); };
    // The inherited headings give way to the region in the group header, which would otherwise
    // print beside them.
    ppRegionColumnHeadings->visible = false;
    report::Band& header = g.Header();
    header.height = 10;
    ppRegionGroupHeader = &header.Add<report::Region>(QStringLiteral("ppRegionGroupHeader"));
    ppRegionGroupHeader->SetBounds(0, 0, 184.6, 10);
    ppRegionGroupHeader->brushColor = rptlook::MediumGrey();
    const struct {
        const char* Caption;
        int Column;
    } headings[] = {{"Billing\nPeriod", 0}, {"No of\nCalls", 1}, {"Usage (Mins)", 2}, {"Charge", 3}, {"Equiv. PTT", 4},
                    {"Monthly\nSavings %", 6}, {"Cumulative\nSavings %", 7}};
    for (const auto& h : headings) {
        auto& l = ppRegionGroupHeader->Add<report::Label>(QStringLiteral("lblGroupHeading%1").arg(h.Column));
        l.caption = QString::fromLatin1(h.Caption);
        l.font = {QStringLiteral("Arial"), 8, true};
        l.wordWrap = true;
        l.alignment = (h.Column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom;
        // The heading of column 7 also covers column 8, 22 + 20.6 = 42.6 mm, because the running
        // saving and its percentage stand under it side by side.
        l.SetBounds(SaLeft[h.Column], 0.5, SaWidth[h.Column] + (h.Column == 7 ? SaWidth[8] : 0), 9);
        // Three headings are kept because UpdateCountryCaptions later puts the company name or the
        // currency in them.
        if (h.Column == 3)
            lblChargeHeading = &l;
        if (h.Column == 4)
            lblPttHeading = &l;
        if (h.Column == 7)
            lblCumulativeHeading = &l;
    }

    // A hidden variable keeps the running totals of the printed rows.
    report::Band& detail = r.Detail();
    // Added ahead of the labels that show FPrinted, because those expect the current row to be
    // counted already. It is hidden, since it is there for its calculation and not for a value.
    auto& running = detail.Add<report::Variable>(QStringLiteral("varRunning"));
    running.visible = false;
    running.OnCalc = [this](report::Variable&, QVariant&) { AddRow(FPrinted); };
    // A report may run through its rows more than once. Without the reset, savings of 20 and 30
    // would stand at 100 after a second pass instead of 50.
    r.OnStartPass = [this](report::Report&, int) { FPrinted = {}; };
    AddField(detail, QStringLiteral("accDate"), QStringLiteral("mmm-yyyy"), SaLeft[0], SaWidth[0], false);
    AddField(detail, QStringLiteral("Total_Calls"), QStringLiteral("#,##0"), SaLeft[1], SaWidth[1]);
    AddField(detail, QStringLiteral("usage"), QStringLiteral("#,##0.00"), SaLeft[2], SaWidth[2]);
    AddField(detail, QStringLiteral("callcost_cust"), QStringLiteral("#,##0.00"), SaLeft[3], SaWidth[3]);
    AddField(detail, QStringLiteral("callcost_cmp"), QStringLiteral("#,##0.00"), SaLeft[4], SaWidth[4]);
    AddField(detail, QStringLiteral("Savings"), QStringLiteral("#,##0.00"), SaLeft[5], SaWidth[5]);
    // Band is generic so that the helper can add to a detail band, a footer or a region; the word
    // template is required because its type depends on the parameter. The text function is copied
    // into the callback and so outlives this call.
    auto addText = [](auto& Band, const QString& Name, int Column, double Top, std::function<QString()> Text) -> report::Label& {
        auto& l = Band.template Add<report::Label>(Name);
        l.font = {QStringLiteral("Arial"), 8, false};
        l.alignment = Qt::AlignRight | Qt::AlignVCenter;
        l.SetBounds(SaLeft[Column], Top, SaWidth[Column], 4);
        l.OnGetText = [Text](QString& Value) { Value = Text(); };
        return l;
    };
    // Compares the current row alone: a saving of 20 on a PTT cost of 80 prints (25%). A PTT cost
    // of 0 gives 0 and avoids the division.
    addText(detail, QStringLiteral("lblMonthlyPercent"), 6, 0, [this] {
        const double ptt = Money(Column(QStringLiteral("callcost_cmp")));
        return rtl::FormatFloat(QStringLiteral("(#0'%')"), ptt != 0 ? Money(Column(QStringLiteral("Savings"))) / ptt * 100 : 0);
    });
    addText(detail, QStringLiteral("lblRunningSavings"), 7, 0,
            [this] { return rtl::FormatCurr(QStringLiteral("#,##0.00"), FPrinted.Savings); });
    // Printed as AddRow left it, so a row without PTT cost repeats the earlier percentage when
    // nothing has been added yet to change it.
    addText(detail, QStringLiteral("lblCumulativePercent"), 8, 0,
            [this] { return rtl::FormatFloat(QStringLiteral("(#0'%')"), FPrinted.CumulativePercent); });

    report::Band& footer = g.Footer();
    // Room for the 6 mm totals region, the premium line from 7 to 11 and the disclaimer from 12 to
    // 21.
    footer.height = 22;
    ppRegionGroupFooter = &footer.Add<report::Region>(QStringLiteral("ppRegionGroupFooter"));
    ppRegionGroupFooter->SetBounds(0, 0, 184.6, 6);
    ppRegionGroupFooter->brushColor = rptlook::MediumGrey();
    const struct {
        const char* Field;
        const char* Format;
        int Column;
    } sums[] = {{"Total_Calls", "#,##0", 1}, {"usage", "#,##0.#0", 2}, {"callcost_cust", "#,##0.00", 3},
                {"callcost_cmp", "#,##0.00", 4}, {"Savings", "#,##0.00", 5}};
    // The totals sit in the region, which takes the title colour.
    for (const auto& s : sums) {
        // Tied to the group, which spans the report, so these are grand totals.
        report::Calc& c = AddSum(*ppRegionGroupFooter, QString::fromLatin1(s.Field), QString::fromLatin1(s.Format), SaLeft[s.Column],
                                 SaWidth[s.Column], &g);
        c.top = 1;
    }
    // Divides the total saving by the total PTT cost and does not average the monthly percentages.
    // Savings of 20 on 100 and 30 on 300 give 50 / 400 = 12.5%, where the mean of 20% and 10%
    // would be 15%. It relies on FPrinted holding the rows of the current pass when the footer
    // prints.
    addText(*ppRegionGroupFooter, QStringLiteral("lblAverageSavingsPercent"), 6, 1, [this] {
        return rtl::FormatFloat(QStringLiteral("(##'%')"),
                                FPrinted.Ptt.ToDouble() != 0 ? FPrinted.Savings.ToDouble() / FPrinted.Ptt.ToDouble() * 100 : 0);
    }).font.bold = true;
    lblPremium = &footer.Add<report::Label>(QStringLiteral("lblPremium"));
    lblPremium->font = {QStringLiteral("Arial"), 8, true};
    lblPremium->SetBounds(0, 7, 120, 4);
    // Measured against the charge and not the PTT cost, so it answers how much more would have
    // been paid: a saving of 20 on a charge of 80 is 25%, although it is 20% of a PTT cost of 100.
    addText(footer, QStringLiteral("lblPremiumPercent"), 6, 7, [this] {
        return rtl::FormatFloat(QStringLiteral("##'%'"),
                                FPrinted.Charge.ToDouble() != 0 ? FPrinted.Savings.ToDouble() / FPrinted.Charge.ToDouble() * 100 : 0);
    }).font.bold = true;
    ppMemoDisclaimer = &footer.Add<report::Memo>(QStringLiteral("ppMemoDisclaimer"));
    ppMemoDisclaimer->font = {QStringLiteral("Arial"), 7, false};
    ppMemoDisclaimer->lines = {Disclaimer1, Disclaimer2};
    ppMemoDisclaimer->SetBounds(0, 12, 184.6, 9);

    // The group footer holds the totals, so the inherited totals bar is switched off.
    ppRegionSummaryTotalsBar->visible = false;
    ppMemoMessage = &r.Summary().Add<report::Memo>(QStringLiteral("ppMemoMessage"));
    ppMemoMessage->SetBounds(0, 0, 184.6, 5);
    // Stays hidden until SetShowMessage turns it on; setting the text alone does not show it.
    ppMemoMessage->visible = false;
}

TrptBasicDef TrptCustomerSavingsAnalysis::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoCustomerSavingsAnalysisInterface>()); }};
}

QString TrptCustomerSavingsAnalysis::GetSavingsMessage() const { return ppMemoMessage->lines.join(QLatin1Char('\n')); }
// The memo holds separate lines, so the text is split at line feeds here and joined with them in
// the getter, which returns the text as it was given.
void TrptCustomerSavingsAnalysis::SetSavingsMessage(const QString& Value) { ppMemoMessage->lines = Value.split(QLatin1Char('\n')); }
bool TrptCustomerSavingsAnalysis::GetShowMessage() const { return ppMemoMessage->visible; }
void TrptCustomerSavingsAnalysis::SetShowMessage(bool Value) { ppMemoMessage->visible = Value; }

// Adds the current row to the totals passed in, so it must run once per row. The percentage is
// taken from the sums: 20 saved on 100 gives 20, and a next row of 30 on 300 brings it to 50 / 400
// = 12.5.
void TrptCustomerSavingsAnalysis::AddRow(TRunning& Running)
{
    Running.Ptt += Column(QStringLiteral("callcost_cmp")).AsCurrency();
    Running.Charge += Column(QStringLiteral("callcost_cust")).AsCurrency();
    Running.Savings += Column(QStringLiteral("Savings")).AsCurrency();
    // While no PTT cost has been added the percentage keeps its last value.
    if (Running.Ptt.ToDouble() != 0)
        Running.CumulativePercent = Running.Savings.ToDouble() / Running.Ptt.ToDouble() * 100;
}

void TrptCustomerSavingsAnalysis::LoadData()
{
    // The IDs have to be in the parameters before the inherited load, or the rows would be fetched
    // for whatever was set earlier.
    Params().SetCustID(GetCustomerID());
    Params().SetOUTServiceID(GetServiceID());
    // The inherited load ends in the parameters' load.
    TrptUsageDocument::LoadData();
    // Fetched after the load and kept in FGraphPoints, from which PrepareReport draws the chart
    // without asking again.
    Params().GetGraphPoints(FGraphPoints);
}

void TrptCustomerSavingsAnalysis::PrepareReport()
{
    VatRegNo.clear();
    switch (GraphType) {
    case TOrvoSavingsAnalysisFormat::safPerContractBilling: SetReportTitle(QStringLiteral("Savings & Billing Analysis")); break;
    case TOrvoSavingsAnalysisFormat::safPerContractSavings: SetReportTitle(QStringLiteral("Savings Analysis")); break;
    case TOrvoSavingsAnalysisFormat::safCumulativeSavings: SetReportTitle(QStringLiteral("???")); break;
    }
    ppMemoDisclaimer->visible = GetServiceID() != 6;
    // Starts from an empty model so that settings of an earlier preparation, perhaps with another
    // graph type, do not carry over.
    FChart = report::ChartSpec();
    FChart.legendAlignment = Qt::AlignBottom;
    FChart.valueAxisTitle = QStringLiteral("Rands");
    FChart.view3D = true;
    // Made for what it does to FChart and for its BackImage. It throws when there are no points,
    // in which case the rest of the preparation, the inherited part included, does not run.
    const tReturnGraph graph(GetCustomerID(), SuppressCumulativeSaving, GraphType, FChart, FGraphPoints, Company().getShortDesc(),
                             ui::ToQColor(Company().GetCompanyColour()));
    // Has to follow the graph, which picks the image by graph type.
    usagechart::SetBackImage(*ppChartBackImage, *ppChart, FChart, graph.BackImage);
    // Puts the currency before axis values shown without decimals, so 1500 with a currency of R
    // reads R 1500.
    FChart.valueAxisFormat = GetCurrency() + QStringLiteral(" %.0f");
    // The inherited preparation runs last, when the title and the chart model are complete.
    TrptUsageDocument::PrepareReport();
}

// The wording depends on the company, which is not settled in the constructor, so the premium
// label gets its caption here.
void TrptCustomerSavingsAnalysis::ApplyCompanyDetails()
{
    TrptUsageDocument::ApplyCompanyDetails();
    lblPremium->caption = GetCompanyID() == 8 ? QStringLiteral("Premium that would have been paid without LCR:")
                                              : QStringLiteral("Premium that would have been paid without FLCR:");
}

// Replaces the plain captions from the constructor with ones that name the company and its
// currency. The three label pointers must therefore have been set by the heading loop.
void TrptCustomerSavingsAnalysis::UpdateCountryCaptions()
{
    TrptUsageDocument::UpdateCountryCaptions();
    lblChargeHeading->caption = Company().getShortDesc() + QStringLiteral("\r\nCharge (") + GetCurrency() + QLatin1Char(')');
    lblCumulativeHeading->caption = QStringLiteral("Cumulative\r\nSavings (") + GetCurrency() + QStringLiteral(") %");
    lblPttHeading->caption = QStringLiteral("Equiv. PTT (") + GetCurrency() + QLatin1Char(')');
}

// The base does not know the two regions added here, so their texts are coloured separately,
// header and footer alike.
void TrptCustomerSavingsAnalysis::SetTitleFontColour(const QColor& Value)
{
    TrptUsageDocument::SetTitleFontColour(Value);
    SetRegionFontColour(*ppRegionGroupHeader, Value);
    SetRegionFontColour(*ppRegionGroupFooter, Value);
}

// Both regions take the dark colour, so the heading and the totals keep the same look and match
// the font colour given to their texts.
void TrptCustomerSavingsAnalysis::SetDarkBackground(const QColor& Value)
{
    TrptUsageDocument::SetDarkBackground(Value);
    SetColour(Value, {ppRegionGroupHeader, ppRegionGroupFooter});
}

// ---- CSV and text

void TrptCustomerSavingsAnalysis::WriteCSVHeader(TLineFormatter& Line)
{
    // Clears the CSV totals, so the header must be written before the lines; a second export would
    // otherwise go on from the sums of the first.
    FCsv = {};
    // The stops run from 10 to 90 in steps of 10, one for each of the nine columns. The first is
    // left-aligned as text and the others right-aligned as numbers.
    int stop = 10;
    for (const char* h : {"Billing Period", "No Of Calls", "Minutes", "Charge", "Equiv PTT", "Monthly Savings", "Monthly Savings %",
                          "Cumulative Savings", "Cumulative Savings %"}) {
        Line.Add(QString::fromLatin1(h), stop, stop == 10 ? TAlignment::taLeftJustify : TAlignment::taRightJustify);
        stop += 10;
    }
}

void TrptCustomerSavingsAnalysis::WriteCSVLine(TLineFormatter& Line)
{
    // These two doubles serve the monthly percentage of this row; the cumulative one is taken from
    // FCsv.
    const double ptt = Money(Column(QStringLiteral("callcost_cmp")));
    const double savings = Money(Column(QStringLiteral("Savings")));
    // Added before the list below is built, so the cumulative columns include this row. A row
    // written twice would be counted twice.
    FCsv.Savings += Column(QStringLiteral("Savings")).AsCurrency();
    FCsv.Ptt += Column(QStringLiteral("callcost_cmp")).AsCurrency();
    const QString money = QStringLiteral("#,##0.00");
    // The order must match the header's captions. Where there is no PTT cost the percentages are
    // left empty, unlike the printed report, which shows 0 for the month. The monthly percentage
    // is rounded to a whole number and the cumulative one keeps two decimals: 12.5 is written as
    // 12.50.
    const QStringList values{Column(QStringLiteral("AccountCode")).AsString().trimmed(),
                             rtl::FormatFloat(QStringLiteral("#,##0"), Column(QStringLiteral("Total_Calls")).AsInteger()),
                             rtl::FormatFloat(money, Column(QStringLiteral("usage")).AsFloat()),
                             rtl::FormatCurr(money, Column(QStringLiteral("callcost_cust")).AsCurrency()),
                             rtl::FormatCurr(money, Column(QStringLiteral("callcost_cmp")).AsCurrency()),
                             rtl::FormatCurr(money, Column(QStringLiteral("Savings")).AsCurrency()),
                             ptt != 0 ? rtl::FormatFloat(QStringLiteral("#,##0"), savings / ptt * 100) : QString(),
                             rtl::FormatCurr(money, FCsv.Savings),
                             FCsv.Ptt.ToDouble() != 0 ? rtl::FormatFloat(money, FCsv.Savings.ToDouble() / FCsv.Ptt.ToDouble() * 100)
                                                      : QString()};
    // Repeats the header's stops and alignment so that values fall under their captions; a change
    // to one has to be made in the other.
    int stop = 10;
    for (const QString& v : values) {
        Line.Add(v, stop, stop == 10 ? TAlignment::taLeftJustify : TAlignment::taRightJustify);
        stop += 10;
    }
}
