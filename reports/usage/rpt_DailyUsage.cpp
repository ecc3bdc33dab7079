/*
 * Lays out two printed reports of call usage by day: a customer document grouped by call type with
 * a bar chart, and an in-house summary without groups. The constructors build the bands, columns
 * and totals and leave callbacks that read the current row or the collected totals while the
 * report prints. PrepareReport then fills in what depends on the chosen parameters, such as the
 * period, the office and account captions and the chart model, so the parameters have to be set
 * before it runs. The two reports share the column places and the average cost calculation.
 */
#include "rpt_DailyUsage.h"
#include "un_ChartBackImage.h"
#include "reporting/bases/un_ReportLook.h"
#include "reporting/text/un_ReportText.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "customers/record/un_Customers.h"
#include "parties/offices/un_Offices.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include <cmath>
#include <map>

namespace {

// Places (mm) of the nine columns both reports print.
constexpr double DuLeft[] = {0, 22, 42, 62, 82, 102, 124, 148, 166};
// Paired with DuLeft by index: a column ends where the next one starts (0 + 22 = 22, 22 + 20 = 42)
// and the last ends at 166 + 18.6 = 184.6, the width of the group footer's region. Widening one
// column means moving the places after it.
constexpr double DuWidth[] = {22, 20, 20, 20, 20, 22, 24, 18, 18.6};

// The format decides the length of the name: "ddd" gives Fri and "dddd" gives Friday.
QString DayName(const QString& Format, db::Field& Date) { return rtl::FormatDateTime(Format, Date.AsDateTime()); }

} // namespace

// ---- customer daily usage

TrptCustomerDailyUsage::TrptCustomerDailyUsage(QWidget* AOwner) : TrptUsageDocument(AOwner)
{
    setObjectName(QStringLiteral("rptCustomerDailyUsage"));
    report::Report& r = Report();
    // Goes straight to the customer interface, so the SetCustomerID of this class, which also
    // writes the data module's CustID, is not what runs here.
    CustomerInterface().SetCustomerID(-1);
    DropAccountGroup();
    SetReportTitle(QStringLiteral("Daily Usage"));
    lblInvoicePeriod->visible = false;
    lblDateRange->left = 0;
    // An ID not above 0 also selects the date range option, so a new report works from its two
    // dates until a billing period is set.
    SetAccID(-1);

    report::Band& title = r.Title();
    ppChartBackImage = &usagechart::AddBackImage(title);
    ppChart = &title.Add<report::Chart>(QStringLiteral("ppChart"));
    // The chart starts 2 mm below what the title band already holds. Its 70 mm end at height + 72
    // and the band then grows by 74, which leaves 2 mm beneath. The top is taken from the old
    // height, so the band must grow after this line.
    ppChart->SetBounds(12, title.height + 2, 159, 70);
    title.height += 74;
    // The chart copies the model when it is built, so PrepareReport can replace FChart as a whole
    // without touching the control.
    ppChart->OnBuild = [this](report::ChartSpec& Chart) { Chart = FChart; };

    int i = 0;
    for (const char* h : {"Date", "Day", "Max Cost", "Min Cost", "Avg Cost", "Total Cost", "Usage", "Avg Usage", "No. Calls"}) {
        // The flag is false for the date and the day and true for the number columns, in step with
        // the false passed to the detail fields of the first two.
        AddHeading(QString::fromLatin1(h), DuLeft[i], DuWidth[i], i >= 2);
        ++i;
    }

    // The call-type groups break on their ID.
    grpCallType = &r.AddGroup(QStringLiteral("grpCallType"));
    // A break shows where neighbouring rows differ, so the rows of one call type must arrive
    // together. Scattered rows would print as several groups, with the totals split between them.
    grpCallType->breakField = QStringLiteral("groupCallTypeId");
    grpCallType->keepTogether = true;
    report::Band& header = grpCallType->Header();
    header.height = 5;
    AddField(header, QStringLiteral("groupCallType"), QString(), 0, 80, false).font.bold = true;

    report::Band& detail = r.Detail();
    AddField(detail, QStringLiteral("CallDate"), QStringLiteral("yyyy/mm/dd"), DuLeft[0], DuWidth[0], false);
    // The second column reads the same CallDate field as the first; the callback replaces its text
    // with the short day name.
    AddField(detail, QStringLiteral("CallDate"), QString(), DuLeft[1], DuWidth[1], false).OnGetText = [this](QString& Text) {
        Text = DayName(QStringLiteral("ddd"), Column(QStringLiteral("CallDate")));
    };
    int col = 2;
    for (const char* f : {"MaxCall", "MinCall", "AvgCost", "CallCost"}) {
        AddField(detail, QString::fromLatin1(f), QStringLiteral("#,##0.00"), DuLeft[col], DuWidth[col]);
        ++col;
    }
    // How a usage figure is written depends on the call type, so the raw number goes through
    // FormatUsage with the group of the current row.
    AddField(detail, QStringLiteral("BilledUsage"), QString(), DuLeft[6], DuWidth[6]).OnGetText = [this](QString& Text) {
        Text = FormatUsage(GetCallTypeGroup(), false, true, Column(QStringLiteral("BilledUsage")).AsLargeInt());
    };
    AddField(detail, QStringLiteral("AvgUsage"), QString(), DuLeft[7], DuWidth[7]).OnGetText = [this](QString& Text) {
        // A day without an average prints blank instead of a zero. Otherwise the fraction is cut
        // off, not rounded: 95.8 is formatted as 95.
        db::Field& f = Column(QStringLiteral("AvgUsage"));
        Text = f.IsNull() ? QString() : FormatUsage(GetCallTypeGroup(), false, true, qint64(f.AsFloat()));
    };
    AddField(detail, QStringLiteral("TotalCalls"), QStringLiteral("#,##0"), DuLeft[8], DuWidth[8]);

    report::Band& footer = grpCallType->Footer();
    footer.height = 6;
    ppRegionGroupFooter = &footer.Add<report::Region>(QStringLiteral("ppRegionGroupFooter"));
    ppRegionGroupFooter->SetBounds(0, 0, 184.6, 6);
    ppRegionGroupFooter->brushColor = rptlook::MediumGrey();
    // The totals sit in the footer's region, which takes the title colour.
    auto calc = [&](const char* Field, report::CalcKind Kind, const QString& Format, int Column) -> report::Calc& {
        // The group passed here ties the total to one call type. The kind is set afterwards, which
        // lets one helper serve the maximum, the minimum and the sums.
        report::Calc& c = AddSum(*ppRegionGroupFooter, QString::fromLatin1(Field), Format, DuLeft[Column], DuWidth[Column], grpCallType);
        c.calc = Kind;
        c.top = 1;
        return c;
    };
    const QString money = QStringLiteral("#,##0.00");
    calc("MaxCall", report::CalcKind::Max, money, 2);
    calc("MinCall", report::CalcKind::Min, money, 3);
    // These names are references to controls held by the region, so the callbacks that capture
    // them by reference reach the controls and not locals of this constructor. They hold good for
    // as long as the region keeps those controls.
    report::Calc& cost = calc("CallCost", report::CalcKind::Sum, money, 5);
    report::Calc& calls = calc("TotalCalls", report::CalcKind::Sum, QStringLiteral("#,##0"), 8);
    report::Calc& usage = calc("BilledUsage", report::CalcKind::Sum, QString(), 6);
    usage.OnGetText = [this, &usage](QString& Text) {
        // A total without a value prints blank. The number comes back as a double, so it is
        // rounded to the nearest whole before FormatUsage takes it as an integer; a plain cast
        // could lose one.
        const QVariant v = usage.Value();
        Text = v.isValid() ? FormatUsage(GetCallTypeGroup(), false, true, qint64(std::llround(usage.Number()))) : QString();
    };
    // The averages are labels worked out from the group's sums, because averaging the daily
    // averages would give a quiet day the weight of a busy one. With 10 calls for 10.00 and 90
    // calls for 180.00 the days average 1.00 and 2.00, whose mean is 1.50, while the group's true
    // average is 190.00 / 100 = 1.90.
    auto average = [&](const QString& Name, int Column, std::function<QString()> Text) {
        auto& l = ppRegionGroupFooter->Add<report::Label>(Name);
        l.font = {QStringLiteral("Arial"), 8, true};
        l.alignment = Qt::AlignRight | Qt::AlignVCenter;
        l.SetBounds(DuLeft[Column], 1, DuWidth[Column], 4);
        // The function is captured by value, since the parameter is gone by the time the label
        // asks for its text.
        l.OnGetText = [Text](QString& Value) { Value = Text(); };
    };
    average(QStringLiteral("lblAvgCost"), 4,
            [&cost, &calls] { return AverageCost(cost.Money(), qint64(std::llround(calls.Number()))); });
    average(QStringLiteral("lblAvgUsage"), 7, [this, &usage, &calls] {
        return AverageUsage(GetCallTypeGroup(), qint64(std::llround(usage.Number())), qint64(std::llround(calls.Number())));
    });

    auto& seconds = r.PageFooter().Add<report::Calc>(QStringLiteral("clcBilledDuration"));
    seconds.fieldName = QStringLiteral("BilledDuration");
    seconds.visible = false;
    r.Summary().visible = false;
}

TrptBasicDef TrptCustomerDailyUsage::GetDefinition() const
{
    // Params() casts the data interface to this type without a check, so the type made here and
    // the one named in that cast must change together.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoRptCustomerDailyUsage>()); }};
}

// The customer is held by the base document and by the query's data module. Setting it through
// this override keeps the two the same; setting one alone would let the document and its rows
// belong to different customers.
void TrptCustomerDailyUsage::SetCustomerID(int Value)
{
    TrptUsageDocument::SetCustomerID(Value);
    Params().Dm().CustID = Value;
}

// Writes the service to the base and to the data module for the same reason as the customer.
void TrptCustomerDailyUsage::SetServiceID(int Value)
{
    TrptUsageDocument::SetServiceID(Value);
    Params().Dm().ServiceID = Value;
}

// Sets the ID and the option in one step so they cannot disagree: 7 selects the billing period, 0
// and -1 the date range. PrepareReport repeats the test on the ID for its caption, so a change to
// the rule belongs in both places.
void TrptCustomerDailyUsage::SetAccID(int Value)
{
    Params().SetAccountID(Value);
    Params().SetOption(Value > 0 ? TOrvoGenerationOption::goBillingPeriod : TOrvoGenerationOption::goDateRange);
}

// Reads the current row, so the answer follows the data set's position. The footer callbacks use
// it too and rely on that row still belonging to the group being totalled. IDs outside 1 to 3
// count as Other.
CallTypeGroup TrptCustomerDailyUsage::GetCallTypeGroup()
{
    switch (Column(QStringLiteral("groupCallTypeId")).AsInteger()) {
    case 1: return CallTypeGroup::Voice;
    case 2: return CallTypeGroup::Data;
    case 3: return CallTypeGroup::SMS;
    default: return CallTypeGroup::Other;
    }
}

QString TrptCustomerDailyUsage::AverageCost(rtl::Currency CallCost, qint64 Calls)
{
    // Tested before the division, which would otherwise fail for a group without calls. With
    // calls, 10.00 over 3 is held as 3.3333 and prints as 3.33.
    if (Calls == 0)
        return QString();
    // Exact to the ten-thousandth, then to the cent as the day rows' averages print.
    return rtl::FormatCurr(QStringLiteral("#,##0.00"), CallCost / rtl::Currency(std::int64_t(Calls)));
}

QString TrptCustomerDailyUsage::AverageUsage(CallTypeGroup Group, qint64 Usage, qint64 Calls)
{
    if (Calls == 0)
        return QString();
    const double average = double(Usage) / double(Calls);
    if (!std::isfinite(average))
        return QString();
    // SMS usage is divided by 60 and rounded to a whole number before it is formatted. In the
    // default rounding mode halves go to the even neighbour: 900 over 6 calls is 150, then 2.5,
    // then 2.
    if (Group == CallTypeGroup::SMS)
        return rtl::FormatFloat(QStringLiteral("#0,.0"), std::nearbyint(average / 60));
    // Cut to a whole number as in the day rows: 1000 over 3 calls is passed on as 333.
    return FormatUsage(Group, false, true, qint64(average));
}

// Needs an open data set, since the chart is built by walking its rows.
void TrptCustomerDailyUsage::PrepareReport()
{
    TrptUsageDocument::PrepareReport();
    // The date comes from the server's clock, so it does not depend on the machine that prints.
    SetDate(TOrvoDefaults::ServerDateTime());
    const int acc = GetAccID();
    lblDateRange->caption = QStringLiteral("Period: ") +
                            PeriodText(acc > 0 ? TOrvoGenerationOption::goBillingPeriod : TOrvoGenerationOption::goDateRange, acc,
                                       GetStartDate(), GetEndDate());
    // A flat chart of the daily cost, one bar a day, kept out of the legend.
    FChart = report::ChartSpec();
    // The model was replaced by an empty one just before. Without that, preparing the report again
    // would add a second series of bars to the first, and the reset has to precede this call
    // because FChart is handed to it.
    usagechart::SetBackImage(*ppChartBackImage, *ppChart, FChart, QStringLiteral("Globe"));
    report::ChartSeries bars;
    bars.kind = report::ChartSeriesKind::Bar;
    bars.name = QStringLiteral("Cost");
    bars.inLegend = false;
    // The rows run per call-type group: a day's bar is its cost over every group, the days in order.
    std::map<QString, rtl::Currency> days;
    // The key is written year first with padded month and day, so the map's text order is also
    // date order. Two rows of one day, 12.50 for voice and 3.00 for data, add up to a single bar
    // of 15.50. The sums stay in Currency and become doubles when the points are made.
    db::DataSet* ds = DataInterface().ViewDataset();
    for (ds->First(); !ds->Eof(); ds->Next())
        days[rtl::FormatDateTime(QStringLiteral("YYYY/MM/DD"), Column(QStringLiteral("CallDate")).AsDateTime())] +=
            Column(QStringLiteral("CallCost")).AsCurrency();
    // The loop leaves the data set past its last row; going back to the first lets code that reads
    // the current row find one again.
    ds->First();
    for (const auto& [day, cost] : days)
        bars.points.push_back({day, cost.ToDouble()});
    FChart.series << bars;
    FChart.legendVisible = false;
    // A month of whole dates does not fit across the chart.
    FChart.categoryLabelAngle = -90;
}

// The footer region is added by this class, so its texts are recoloured here after the base has
// done its own.
void TrptCustomerDailyUsage::SetTitleFontColour(const QColor& Value)
{
    TrptUsageDocument::SetTitleFontColour(Value);
    SetRegionFontColour(*ppRegionGroupFooter, Value);
}

// Gives the group footer the same dark colour as the base's parts, which keeps it matched to the
// title font colour set on its texts.
void TrptCustomerDailyUsage::SetDarkBackground(const QColor& Value)
{
    TrptUsageDocument::SetDarkBackground(Value);
    SetColour(Value, {ppRegionGroupFooter});
}

void TrptCustomerDailyUsage::SetLightBackground(const QColor& Value)
{
    TrptUsageDocument::SetLightBackground(Value);
    SetColour(Value, {ppShapeDetailBackground});
}

// ---- daily usage summary

TrptDailyUsage::TrptDailyUsage(QWidget* AOwner) : TrptAccDateRangeService(AOwner)
{
    setObjectName(QStringLiteral("rptDailyUsage"));
    report::Report& r = Report();
    SetReportTitle(QStringLiteral("Daily Usage Summary"));
    lblSubTitle->caption = QStringLiteral("Daily Usage Report");

    report::Band& title = r.Title();
    auto label = [&title](const QString& Name, const QString& Caption, double Left, double Top, double Width) -> report::Label& {
        auto& l = title.Add<report::Label>(Name);
        l.caption = Caption;
        // A caption ending in a colon is a field name and prints bold; the value beside it, such
        // as "<all>", stays plain.
        l.font = {QStringLiteral("Arial"), 8, Caption.endsWith(QLatin1Char(':'))};
        l.SetBounds(Left, Top, Width, 4);
        return l;
    };
    // Taken before the band grows. The two lines start at top and top + 5 and are 4 mm high, so
    // the 10 mm added below hold both.
    const double top = title.height + 1;
    label(QStringLiteral("pplOffice"), QStringLiteral("Office:"), 0, top, 20);
    // The two value labels are kept because PrepareReport writes the chosen names into them.
    pplOfficeCaption = &label(QStringLiteral("pplOfficeCaption"), QStringLiteral("<all>"), 20, top, 100);
    label(QStringLiteral("pplAccount"), QStringLiteral("Account:"), 0, top + 5, 20);
    pplAccountCaption = &label(QStringLiteral("pplAccountCaption"), QStringLiteral("<all>"), 20, top + 5, 100);
    title.height = top + 10;

    report::Band& header = r.PageHeader();
    // The headings start 4.5 mm above the band's lower edge, so at least 5 mm keeps them inside
    // the band.
    header.height = std::max(header.height, 5.0);
    int i = 0;
    for (const char* h : {"Date", "Day", "Max Cost", "Min Cost", "Avg Cost", "Total Cost", "Duration", "Avg Dur", "No. Calls"}) {
        auto& l = header.Add<report::Label>(QStringLiteral("lblHeading%1").arg(i));
        l.caption = QString::fromLatin1(h);
        l.font = {QStringLiteral("Arial"), 8, true};
        l.alignment = (i >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
        l.SetBounds(DuLeft[i], header.height - 4.5, DuWidth[i], 4);
        ++i;
    }

    report::Band& detail = r.Detail();
    detail.height = 4.233;
    auto field = [&detail](const QString& Field, const QString& Format, int Column) -> report::DataText& {
        // The column number is part of the name because CallDate is printed twice, giving
        // dbtCallDate0 and dbtCallDate1.
        auto& t = detail.Add<report::DataText>(QStringLiteral("dbt%1%2").arg(Field).arg(Column));
        t.fieldName = Field;
        t.displayFormat = Format;
        t.font = {QStringLiteral("Arial"), 8, false};
        t.alignment = (Column >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        t.SetBounds(DuLeft[Column], 0, DuWidth[Column], 4);
        return t;
    };
    const QString money = QStringLiteral("#,##0.00");
    field(QStringLiteral("CallDate"), QStringLiteral("yyyy/mm/dd"), 0);
    field(QStringLiteral("CallDate"), QString(), 1).OnGetText = [this](QString& Text) {
        Text = DayName(QStringLiteral("dddd"), DataInterface().ViewDataset()->FieldByName(QStringLiteral("CallDate")));
    };
    int col = 2;
    for (const char* f : {"MaxCall", "MinCall", "AvgCost", "CallCost"})
        field(QString::fromLatin1(f), money, col++);
    field(QStringLiteral("TotalDuration"), QString(), 6).OnGetText = [this](QString& Text) {
        Text = rtl::FormatFloat(QStringLiteral("#,##0.00"),
                                Minutes(DataInterface().ViewDataset()->FieldByName(QStringLiteral("TotalDuration")).AsLargeInt()));
    };
    // The average is already fractional, so it is divided as a double and does not go through
    // Minutes, which takes whole seconds: 75.5 seconds print as 1.26.
    field(QStringLiteral("AvgDuration"), QString(), 7).OnGetText = [this](QString& Text) {
        Text = rtl::FormatFloat(QStringLiteral("#,##0.00"),
                                DataInterface().ViewDataset()->FieldByName(QStringLiteral("AvgDuration")).AsFloat() / 60);
    };
    field(QStringLiteral("TotalCalls"), QStringLiteral("#,##0"), 8);

    // The summary: bold totals; the minute total and averages from the sums.
    report::Band& summary = r.Summary();
    summary.height = 6;
    auto sum = [&summary](const char* Field, report::CalcKind Kind, const QString& Format, int Column) -> report::Calc& {
        // Named after its field, so a second total on the same field would need another name.
        auto& c = summary.Add<report::Calc>(QStringLiteral("clc%1").arg(QString::fromLatin1(Field)));
        c.fieldName = QString::fromLatin1(Field);
        c.calc = Kind;
        c.displayFormat = Format;
        c.font = {QStringLiteral("Arial"), 8, true};
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.SetBounds(DuLeft[Column], 1, DuWidth[Column], 4);
        return c;
    };
    sum("MaxCall", report::CalcKind::Max, money, 2);
    sum("MinCall", report::CalcKind::Min, money, 3);
    report::Calc& cost = sum("CallCost", report::CalcKind::Sum, money, 5);
    report::Calc& seconds = sum("BilledDuration", report::CalcKind::Sum, QString(), 6);
    report::Calc& calls = sum("TotalCalls", report::CalcKind::Sum, QStringLiteral("#,##0"), 8);
    // The sum is kept in seconds and turned into minutes when printed: 5400 shows as 90.00. The
    // average below depends on the value still being seconds.
    seconds.OnGetText = [&seconds](QString& Text) {
        Text = rtl::FormatFloat(QStringLiteral("#,##0.00"), Minutes(qint64(std::llround(seconds.Number()))));
    };
    auto average = [&summary](const QString& Name, int Column, std::function<QString()> Text) {
        auto& l = summary.Add<report::Label>(Name);
        l.font = {QStringLiteral("Arial"), 8, true};
        l.alignment = Qt::AlignRight | Qt::AlignVCenter;
        l.SetBounds(DuLeft[Column], 1, DuWidth[Column], 4);
        l.OnGetText = [Text](QString& Value) { Value = Text(); };
    };
    average(QStringLiteral("lblAvgCost"), 4, [&cost, &calls] {
        return TrptCustomerDailyUsage::AverageCost(cost.Money(), qint64(std::llround(calls.Number())));
    });
    average(QStringLiteral("lblAvgDuration"), 7, [&seconds, &calls] {
        // No calls print blank. Otherwise the total minutes are shared over the calls: 5400
        // seconds over 40 calls is 90 / 40 = 2.25.
        const qint64 n = qint64(std::llround(calls.Number()));
        return n == 0 ? QString() : rtl::FormatFloat(QStringLiteral("#,##0.00"), Minutes(qint64(std::llround(seconds.Number()))) / double(n));
    });
}

TrptBasicDef TrptDailyUsage::GetDefinition() const
{
    // Dm() casts to TOrvoDailyUsage unchecked, so the factory has to make that type.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoDailyUsage>()); }};
}

// Whole minutes and the rest are converted apart: 95 seconds are 1 + 35 / 60 = 1.5833, printed as
// 1.58.
double TrptDailyUsage::Minutes(qint64 Seconds) { return double(Seconds / 60) + double(Seconds % 60) / 60.0; }

void TrptDailyUsage::PrepareReport()
{
    // An ID above 0 is looked up for its name. The other branch writes "<all>" again, so a report
    // prepared a second time without an office does not keep the earlier name.
    if (GetOfficeID() > 0) {
        auto office = rptlook::NewObject<IOrvoOffice>();
        office->Load(GetOfficeID());
        pplOfficeCaption->caption = office->GetDescription();
    } else
        pplOfficeCaption->caption = QStringLiteral("<all>");
    // Follows the same rule as the office, with the account number in brackets directly after the
    // name.
    if (GetCustID() > 0) {
        auto customer = rptlook::NewObject<IOrvoCustomer>();
        customer->Load(GetCustID());
        pplAccountCaption->caption = customer->GetAcctName() + QLatin1Char('(') + customer->GetAcctNo() + QLatin1Char(')');
    } else
        pplAccountCaption->caption = QStringLiteral("<all>");
    // The base comes last here, after the captions are in place.
    TrptAccDateRangeService::PrepareReport();
}

// A caller asking for text gets an exception and no file is begun.
void TrptDailyUsage::printToTXT() { throw EOrvoException(QStringLiteral("TrptDailyUsage.printToFile: not implemented.")); }
