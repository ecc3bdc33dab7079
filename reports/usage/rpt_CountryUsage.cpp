/*
 * Prints, or writes as CSV, call counts, durations, charges and savings per destination, with
 * subtotals by origin and account. The constructor builds the whole layout, including a subreport
 * that repeats the table as a summary. LoadData connects the detail and summary queries to the two
 * reports through pipelines, and PrepareReport then shows or hides bands to suit the summary
 * option and the grouping by origin. The savings percentages in the footers are worked out from
 * the summed charge and PTT cost, not added up from the rows.
 */
#include "rpt_CountryUsage.h"
#include "reporting/bases/un_ReportLook.h"
#include "catalogue/ratinglocations/un_Locations.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include <cmath>

namespace {

// Column places (mm) of the nine columns, destination first.
constexpr double ColLeft[] = {0, 45, 62, 80, 92, 114, 126, 150, 172};
// Each column begins where the one before it ends: 45 + 17 = 62, 62 + 18 = 80, and the last ends
// at 172 + 12.6 = 184.6, the width of the summary regions. A change here needs the matching change
// in ColLeft.
constexpr double ColWidth[] = {45, 17, 18, 12, 22, 12, 24, 22, 12.6};
// The values index ColLeft and ColWidth, and the heading loops count through the same nine places,
// so the order must follow the arrays.
enum Col { cDest, cCount, cUsage, cUsagePct, cCharge, cChargePct, cPtt, cSavings, cSavingsPct };

// The sections are for positive, negative and zero values: 25 prints as "25%", while a negative or
// zero percentage prints as a blank.
const QString PercentBlankFormat = QStringLiteral("#0%; ; ");

// The fields summed in every footer, with their formats and columns.
struct TSumColumn {
    const char* Field;
    const char* Format;
    Col Column;
};
// The order counts: the constructor picks the two percentage sums out of the result by position, 2
// and 4. The savings percentage is absent because it cannot be summed. Charges of 10 against 20
// and 90 against 100 save 50% and 10%, but together 100 against 120, which is 17%.
constexpr TSumColumn SumColumns[] = {{"CallCount", "#,##0", cCount},         {"Duration", "#,##0.#", cUsage},
                                     {"PercentCallDuration", "#0%", cUsagePct}, {"Cost_CUST", "#,##0.00", cCharge},
                                     {"PercentCallCost", "#0%", cChargePct},    {"Cost_CMP", "#,##0.00", cPtt},
                                     {"Savings", "#,##0.00", cSavings}};

} // namespace

TrptCountryUsage::TrptCountryUsage(QWidget* AOwner) : TrptPeriodUsageDocument(AOwner)
{
    setObjectName(QStringLiteral("rptCountryUsage"));
    report::Report& r = Report();
    SetDateCaption(QStringLiteral("Report Date"));
    CustomerInterface().SetCustomerID(-1);
    SetCustGroupID(-1);
    SetAccountID(-1);

    const QString headings[] = {QStringLiteral("Country To"), QStringLiteral("Call Count"), QStringLiteral("Usage"),
                                QStringLiteral("%"),          QStringLiteral("Charge"),     QStringLiteral("%"),
                                QStringLiteral("Equ PTT Charge"), QStringLiteral("Savings"), QStringLiteral("%")};
    for (int i = 0; i < 9; ++i) {
        report::Label& l = AddHeading(headings[i], ColLeft[i], ColWidth[i], i != cDest);
        // Kept because its text follows the location grouping; PrepareReport replaces the caption
        // built here.
        if (i == cDest)
            lblDestinationHeading = &l;
    }

    // Originating location groups, inside the account groups.
    grpLocGroupFrom = &r.AddGroup(QStringLiteral("grpLocGroupFrom"));
    // Only the starting value: PrepareReport empties the break field when the report is not
    // grouped by origin.
    grpLocGroupFrom->breakField = QStringLiteral("LocGroupFrom");
    report::Band& fromHeader = grpLocGroupFrom->Header();
    fromHeader.height = 4.5;
    auto& fromCaption = fromHeader.Add<report::Label>(QStringLiteral("lblFrom"));
    fromCaption.caption = QStringLiteral("From:");
    fromCaption.font = {QStringLiteral("Arial"), 8, true};
    fromCaption.SetBounds(0, 0, 10, 4);
    auto& fromName = AddField(fromHeader, QStringLiteral("LocGroupFrom"), QString(), 10, 80, false);
    fromName.font.bold = true;
    fromHeader.BeforePrint = [this](report::Band& b) {
        // Visibility is set both ways each time, because the same objects serve all groups: a
        // header hidden for a null origin must show again for the next known one.
        const bool known = !Column(QStringLiteral("LocGroupFrom")).IsNull();
        for (report::ReportObject* o : b.AllObjects())
            o->visible = known;
    };

    // Detail: one destination.
    report::Band& detail = r.Detail();
    AddField(detail, QStringLiteral("LocGroupTo"), QString(), ColLeft[cDest], ColWidth[cDest], false);
    AddField(detail, QStringLiteral("CallCount"), QStringLiteral("#,##0"), ColLeft[cCount], ColWidth[cCount]);
    AddField(detail, QStringLiteral("Duration"), QStringLiteral("0.0"), ColLeft[cUsage], ColWidth[cUsage]);
    AddField(detail, QStringLiteral("PercentCallDuration"), QStringLiteral("#0%"), ColLeft[cUsagePct], ColWidth[cUsagePct]);
    AddField(detail, QStringLiteral("Cost_CUST"), QStringLiteral("#,##0.00"), ColLeft[cCharge], ColWidth[cCharge]);
    AddField(detail, QStringLiteral("PercentCallCost"), QStringLiteral("#0%"), ColLeft[cChargePct], ColWidth[cChargePct]);
    auto& ptt = AddField(detail, QStringLiteral("Cost_CMP"), QStringLiteral("#,##0.00"), ColLeft[cPtt], ColWidth[cPtt]);
    // A PTT cost of exactly zero is treated as missing and printed as words. The footers still add
    // it in as zero.
    ptt.OnGetText = [this](QString& Text) {
        if (Column(QStringLiteral("Cost_CMP")).AsCurrency() == rtl::Currency())
            Text = QStringLiteral("No Data");
    };
    AddField(detail, QStringLiteral("Savings"), QStringLiteral("#,##0.00"), ColLeft[cSavings], ColWidth[cSavings]);
    AddField(detail, QStringLiteral("Percentage"), QStringLiteral("#0%"), ColLeft[cSavingsPct], ColWidth[cSavingsPct]);

    // The sums of a footer band and its savings percentage; returns the charge and PTT sums.
    auto addTotals = [this](auto& Band, report::Group* Reset, double Top) {
        // The two pointers feed the percentage label below; the vector returned holds all the
        // sums, in the order of SumColumns.
        report::Calc* charge = nullptr;
        report::Calc* pttSum = nullptr;
        std::vector<report::Calc*> sums;
        for (const TSumColumn& s : SumColumns) {
            // Reset names the group whose change restarts the sum; null is passed for the grand
            // totals, which run through the whole report.
            report::Calc& c = AddSum(Band, QString::fromLatin1(s.Field), QString::fromLatin1(s.Format), ColLeft[s.Column],
                                     ColWidth[s.Column], Reset);
            c.top = Top;
            if (s.Column == cCharge)
                charge = &c;
            if (s.Column == cPtt)
                pttSum = &c;
            sums.push_back(&c);
        }
        // The label's name is built from the band's, so the footers are given their names before
        // this is called. Band may be a band or a region, which is why the parameter is generic.
        auto& pct = Band.template Add<report::Label>(Band.name + QStringLiteral("SavingsPercent"));
        pct.font = {QStringLiteral("Arial"), 8, true};
        pct.alignment = Qt::AlignRight | Qt::AlignVCenter;
        pct.SetBounds(ColLeft[cSavingsPct], Top, ColWidth[cSavingsPct], 4);
        // The pointers are captured by value, since the variables end with this call while the
        // text is worked out later, when the sums are complete.
        pct.OnGetText = [charge, pttSum](QString& Text) {
            Text = rtl::FormatFloat(PercentBlankFormat, SavingsPercentage(charge->Number(), pttSum->Number()));
        };
        return sums;
    };

    report::Band& fromFooter = grpLocGroupFrom->Footer();
    // Named before addTotals runs, which makes "gfbLocGroupFromSavingsPercent" from it.
    fromFooter.name = QStringLiteral("gfbLocGroupFrom");
    fromFooter.height = 5;
    auto& totalFrom = fromFooter.Add<report::Label>(QStringLiteral("lblTotalFrom"));
    totalFrom.font = {QStringLiteral("Arial"), 8, true};
    totalFrom.SetBounds(0, 0.5, 45, 4);
    totalFrom.OnGetText = [this](QString& Text) { Text = QStringLiteral("Total From ") + Column(QStringLiteral("LocGroupFrom")).AsString(); };
    addTotals(fromFooter, grpLocGroupFrom, 0.5);

    report::Band& acctFooter = grpAcctName->Footer();
    acctFooter.name = QStringLiteral("gfbAcctName");
    acctFooter.height = 5;
    auto& totalsFor = acctFooter.Add<report::Label>(QStringLiteral("lblTotalsFor"));
    totalsFor.font = {QStringLiteral("Arial"), 8, true};
    totalsFor.SetBounds(0, 0.5, 45, 4);
    totalsFor.OnGetText = [this](QString& Text) {
        Text = QStringLiteral("Totals for ") + Column(QStringLiteral("AcctName")).AsString() + QStringLiteral(" (") +
               Column(QStringLiteral("AcctNo")).AsString() + QLatin1Char(')');
    };
    addTotals(acctFooter, grpAcctName, 0.5);

    // Destination rows without a destination print nothing, nor do the footers after them.
    detail.BeforePrint = [this, &fromFooter, &acctFooter](report::Band& b) {
        // The latest destination row decides for both footers. Assigning the flag in either case
        // brings them back once a row with a destination follows one without.
        const bool known = !Column(QStringLiteral("LocGroupTo")).IsNull();
        for (report::Band* band : {&b, &fromFooter, &acctFooter})
            for (report::ReportObject* o : band->AllObjects())
                o->visible = known;
    };
    grpAcctName->Header().BeforePrint = [this](report::Band& b) {
        const bool known = !Column(QStringLiteral("AcctName")).IsNull();
        for (report::ReportObject* o : b.AllObjects())
            o->visible = known;
    };

    // The grand totals in the totals bar, which takes the title colour.
    auto& grand = ppRegionSummaryTotalsBar->Add<report::Label>(QStringLiteral("lblGrandTotal"));
    grand.caption = QStringLiteral("Grand Total:");
    grand.font = {QStringLiteral("Arial"), 8, true};
    grand.SetBounds(0, 1, 45, 4);
    const std::vector<report::Calc*> grandSums = addTotals(*ppRegionSummaryTotalsBar, nullptr, 1);
    // Places 2 and 4 in SumColumns are PercentCallDuration and PercentCallCost. They are kept so
    // that PrepareReport can hide them.
    clcGrandDurationPercent = grandSums[2];
    clcGrandCostPercent = grandSums[4];

    BuildSummarySubreport();
}

TrptCountryUsage::~TrptCountryUsage() = default;

// Builds the second table inside the summary band. The child report has its own title, detail and
// footer and reads its own pipeline, set in LoadData, so its rows do not depend on those of the
// main report. It shares the column places and SumColumns with the main table, which keeps the two
// aligned.
void TrptCountryUsage::BuildSummarySubreport()
{
    report::Band& summary = Report().Summary();
    srSummary = &summary.Add<report::SubReport>(QStringLiteral("srSummary"));
    // The top of 7 leaves room for the totals bar; PrepareReport moves the subreport to 0 when the
    // bar is hidden.
    srSummary->SetBounds(0, 7, 184.6, 20);
    report::Report& child = srSummary->Child();
    report::Band& title = child.Title();
    title.height = 10;
    ppRegionSummaryTitle = &title.Add<report::Region>(QStringLiteral("ppRegionSummaryTitle"));
    ppRegionSummaryTitle->SetBounds(0, 0, 184.6, 10);
    ppRegionSummaryTitle->brushColor = rptlook::MediumGrey();
    lblSummaryFor = &ppRegionSummaryTitle->Add<report::Label>(QStringLiteral("lblSummaryFor"));
    lblSummaryFor->font = {QStringLiteral("Arial"), 8, true};
    lblSummaryFor->SetBounds(0, 0.5, 184.6, 4);
    const QString headings[] = {QStringLiteral("Destination"), QStringLiteral("Call Count"), QStringLiteral("Duration"),
                                QStringLiteral("%"),           QStringLiteral("Call Cost"),  QStringLiteral("%"),
                                QStringLiteral("Equiv PTT Cost"), QStringLiteral("Savings"),  QStringLiteral("%")};
    for (int i = 0; i < 9; ++i) {
        auto& l = ppRegionSummaryTitle->Add<report::Label>(QStringLiteral("lblSummaryHeading%1").arg(i));
        l.caption = headings[i];
        l.font = {QStringLiteral("Arial"), 8, true};
        l.alignment = (i == cDest ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        l.SetBounds(ColLeft[i], 5.5, ColWidth[i], 4);
    }
    report::Band& detail = child.Detail();
    detail.height = 4.233;
    // A borderless shape as large as the row gives it its background. It starts white and is
    // recoloured by SetLightBackground.
    ppShapeSummaryDetail = &detail.Add<report::Shape>(QStringLiteral("ppShapeSummaryDetail"));
    ppShapeSummaryDetail->SetBounds(0, 0, 184.6, 4.233);
    ppShapeSummaryDetail->penVisible = false;
    ppShapeSummaryDetail->brushColor = QColor(Qt::white);
    AddField(detail, QStringLiteral("LocGroupTo"), QString(), ColLeft[cDest], ColWidth[cDest], false);
    for (const TSumColumn& s : SumColumns)
        AddField(detail, QString::fromLatin1(s.Field), QString::fromLatin1(s.Format), ColLeft[s.Column], ColWidth[s.Column]);
    auto& ptt = *static_cast<report::DataText*>(detail.Objects()[6].get());
    ptt.OnGetText = [this](QString& Text) {
        if (FSummaryPipeline && report::MoneyOf(FSummaryPipeline->Value(QStringLiteral("Cost_CMP"))) == rtl::Currency())
            Text = QStringLiteral("No Data");
    };
    AddField(detail, QStringLiteral("Percentage"), QStringLiteral("#0%"), ColLeft[cSavingsPct], ColWidth[cSavingsPct]);
    report::Band& footer = child.Summary();
    footer.height = 6;
    ppRegionSummaryFooter = &footer.Add<report::Region>(QStringLiteral("ppRegionSummaryFooter"));
    ppRegionSummaryFooter->SetBounds(0, 0, 184.6, 6);
    ppRegionSummaryFooter->brushColor = rptlook::MediumGrey();
    auto& total = ppRegionSummaryFooter->Add<report::Label>(QStringLiteral("lblSummaryTotal"));
    total.caption = QStringLiteral("Total");
    total.font = {QStringLiteral("Arial"), 8, true};
    total.SetBounds(0, 1, 45, 4);
    report::Calc* charge = nullptr;
    report::Calc* pttSum = nullptr;
    for (const TSumColumn& s : SumColumns) {
        // No group is passed, so these sums cover all the rows of the summary.
        report::Calc& c = AddSum(*ppRegionSummaryFooter, QString::fromLatin1(s.Field), QString::fromLatin1(s.Format), ColLeft[s.Column],
                                 ColWidth[s.Column]);
        c.top = 1;
        // Each pass keeps the pointer found so far unless this is its column. Both are set after
        // the loop because SumColumns has an entry for each.
        charge = s.Column == cCharge ? &c : charge;
        pttSum = s.Column == cPtt ? &c : pttSum;
    }
    auto& pct = ppRegionSummaryFooter->Add<report::Label>(QStringLiteral("lblSummarySavingsPercent"));
    pct.font = {QStringLiteral("Arial"), 8, true};
    pct.alignment = Qt::AlignRight | Qt::AlignVCenter;
    pct.SetBounds(ColLeft[cSavingsPct], 1, ColWidth[cSavingsPct], 4);
    pct.OnGetText = [charge, pttSum](QString& Text) {
        Text = rtl::FormatFloat(PercentBlankFormat, SavingsPercentage(charge->Number(), pttSum->Number()));
    };
}

TrptBasicDef TrptCountryUsage::GetDefinition() const
{
    // Makes the same type that the base class template is given as its parameter type; the two
    // have to agree.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoCountryUsage>()); }};
}

void TrptCountryUsage::SetLocGroupingTypeID(int Value)
{
    // The stored name belongs to the old grouping, so it is dropped when the ID changes. The
    // comparison must come before the new ID is set, or it would never see a difference.
    if (Value != Params().GetLocGroupingTypeID())
        FLocationGroupingName.reset();
    Params().SetLocGroupingTypeID(Value);
}

void TrptCountryUsage::SetLocGroupSummaryOption(TSummaryOption Value)
{
    // Held here for the layout and passed on for the query; setting only one would let them
    // disagree.
    FLocGroupSummaryOption = Value;
    Params().SetLocGroupSummaryOption(Value);
}

QString TrptCountryUsage::LocationGroupingName()
{
    // An optional rather than a test for empty text, so a grouping whose description is empty is
    // also loaded only once.
    if (!FLocationGroupingName) {
        auto type = rptlook::NewObject<IOrvoLocationGroupType>();
        type->Load(GetLocGroupingTypeID());
        FLocationGroupingName = type->GetDescription();
    }
    return *FLocationGroupingName;
}

double TrptCountryUsage::SavingsPercentage(double Charge, double PttCost)
{
    // Without a PTT cost there is nothing to compare with, and the division below would fail to
    // give a number.
    if (PttCost == 0)
        return 0;
    // A charge of 35 against a PTT cost of 40 gives 5 x 100 / 40 = 12.5, which rounds to 12. A
    // charge of 50 against 40 gives -25: the result is negative when the customer pays more.
    // Values that are not finite become 0.
    const double value = (PttCost - Charge) * 100.0 / PttCost;
    return std::isfinite(value) ? std::nearbyint(value) : 0;
}

QString TrptCountryUsage::GetFileSuffix() const
{
    // The cast is needed because LocationGroupingName may load and store the name. A grouping
    // described as "Country" gives "_country_usage_summary".
    return QLatin1Char('_') + const_cast<TrptCountryUsage*>(this)->LocationGroupingName().toLower() + QStringLiteral("_usage_summary");
}

void TrptCountryUsage::LoadData()
{
    Params().SetCustomerID(GetCustomerID());
    // The pipelines are made on the first load and kept for later ones; which kind the main report
    // gets follows the option at that time. For a summary alone it is an in-memory pipeline with
    // one field and no connection to the detail query, as only the subreport prints data.
    if (!FPipeline) {
        if (FLocGroupSummaryOption == TSummaryOption::SummaryOnly)
            FPipeline = std::make_unique<report::MemoryPipeline>(QStringList{QStringLiteral("LocGroupTo")}, QStringLiteral("plNone"));
        else
            FPipeline = std::make_unique<report::DataSetPipeline>(*Params().ViewDataset(), QStringLiteral("plView"));
        Report().SetPipeline(FPipeline.get());
        FSummaryPipeline = std::make_unique<report::DataSetPipeline>(*Params().SummaryDataset(), QStringLiteral("plSummary"));
        srSummary->Child().SetPipeline(FSummaryPipeline.get());
    }
    TrptUsageDocument::LoadData();
    if (FLocGroupSummaryOption != TSummaryOption::NoSummary && !Params().SummaryDataset()->Active()) {
        // A summary beside the detail: the summary query over the same choice.
        db::Query* v = static_cast<db::Query*>(Params().ViewDataset());
        db::Query* s = Params().SummaryDataset();
        // The values are copied from the detail query, so both tables cover the same customer,
        // service and period. The names must match the parameters of both queries exactly,
        // including the spelling of "ExludeZeroRated".
        for (const char* name : {"CustID", "CustGroupID", "LocGroupingTypeID", "ServiceID", "AccID", "StartDate", "EndDate", "ExludeZeroRated"})
            s->ParamByName(QString::fromLatin1(name)).SetValue(v->ParamByName(QString::fromLatin1(name)).Value());
        // Set to null and not copied: the summary has one table by destination, even when the
        // detail is broken down by origin.
        s->ParamByName(QStringLiteral("GroupByFromLoc")).Clear();
        // Closing first makes the query run afresh with the values just set.
        s->Close();
        s->Open();
    }
}

void TrptCountryUsage::PrepareReport()
{
    ShowPeriod();
    report::Band& summary = Report().Summary();
    // The subreport and the totals bar exclude each other: without a summary the bar closes the
    // report, otherwise the subreport's own footer gives the totals.
    srSummary->visible = FLocGroupSummaryOption != TSummaryOption::NoSummary;
    ppRegionSummaryTotalsBar->visible = FLocGroupSummaryOption == TSummaryOption::NoSummary;
    // Objects in the summary band that are neither regions nor inside one are shown and hidden
    // along with the totals bar. The regions themselves and the subreport are left out.
    for (report::ReportObject* o : summary.AllObjects())
        if (o != srSummary && o->Kind() != report::ObjectKind::Region && o->GetRegion() == nullptr)
            o->visible = ppRegionSummaryTotalsBar->visible;
    if (!ppRegionSummaryTotalsBar->visible)
        srSummary->top = 0;
    lblSummaryFor->caption = QStringLiteral("Summary for: ") + GetAccountName() + QLatin1Char('(') + GetLabeledAccountNo() + QLatin1Char(')');
    if (FLocGroupSummaryOption == TSummaryOption::SummaryOnly) {
        // For a summary alone only the title and the summary band remain, the latter carrying the
        // subreport.
        for (report::Band* b : Report().Bands())
            if (b != &Report().Title() && b != &summary)
                b->visible = false;
    } else {
        const bool byFrom = GetGroupByFromLoc();
        grpLocGroupFrom->Header().visible = byFrom;
        grpLocGroupFrom->Footer().visible = byFrom;
        // Hiding the header and footer is not enough: with the break field still set, the group
        // would go on breaking at each new origin.
        grpLocGroupFrom->breakField = byFrom ? QStringLiteral("LocGroupFrom") : QString();
        summary.visible = true;
        const bool group = GetCustGroupID() != -1;
        // These two are plain sums of the row percentages. They are shown only when no customer
        // group is chosen and the totals bar itself is visible.
        clcGrandDurationPercent->visible = !group && ppRegionSummaryTotalsBar->visible;
        clcGrandCostPercent->visible = !group && ppRegionSummaryTotalsBar->visible;
    }
    // A customer group with the grouping "Country" and a summary alone gives "Group Country Usage
    // SUMMARY".
    QString title = (GetCustGroupID() > 0 ? QStringLiteral("Group ") : QString()) + LocationGroupingName() + QStringLiteral(" Usage");
    if (FLocGroupSummaryOption == TSummaryOption::SummaryOnly)
        title += QStringLiteral(" SUMMARY");
    SetReportTitle(title);
    lblDestinationHeading->caption = LocationGroupingName() + QStringLiteral(" To");
    TrptUsageDocument::PrepareReport();
}

void TrptCountryUsage::ApplyCompanyDetails()
{
    TrptUsageDocument::ApplyCompanyDetails();
    // Cleared after the inherited call, so that a number filled in there does not remain.
    VatRegNo.clear();
}

void TrptCountryUsage::SetDarkBackground(const QColor& Value)
{
    TrptUsageDocument::SetDarkBackground(Value);
    // The inherited call does not know the subreport's regions, which are made in this class, so
    // they are coloured here.
    SetColour(Value, {ppRegionSummaryTitle, ppRegionSummaryFooter});
}

void TrptCountryUsage::SetLightBackground(const QColor& Value)
{
    TrptUsageDocument::SetLightBackground(Value);
    SetColour(Value, {ppShapeSummaryDetail});
}

bool TrptCountryUsage::CsvAccountColumns() const { return GetCustGroupID() > 0 && fileFormat == TOrvoReportFileFormat::ffCSV; }

// The heading line and the data lines both come from this list, which keeps each value under its
// heading. There are nine columns as a rule, twelve with the two account columns and the origin.
// The grouping options must therefore stay the same while a file is written.
QList<QPair<QString, QString>> TrptCountryUsage::CsvColumns()
{
    QList<QPair<QString, QString>> c;
    if (CsvAccountColumns())
        c << qMakePair(QStringLiteral("Acct Name"), QStringLiteral("AcctName")) << qMakePair(QStringLiteral("Acct No"), QStringLiteral("AcctNo"));
    if (GetGroupByFromLoc())
        c << qMakePair(QStringLiteral("From"), QStringLiteral("LocGroupFrom"));
    c << qMakePair(LocationGroupingName() + QStringLiteral(" To"), QStringLiteral("LocGroupTo"))
      << qMakePair(QStringLiteral("Call Count"), QStringLiteral("CallCount")) << qMakePair(QStringLiteral("Duration"), QStringLiteral("Duration"))
      << qMakePair(QStringLiteral("Duration%"), QStringLiteral("PercentCallDuration"))
      << qMakePair(QStringLiteral("Call Cost"), QStringLiteral("Cost_CUST"))
      << qMakePair(QStringLiteral("Call Cost%"), QStringLiteral("PercentCallCost"))
      << qMakePair(QStringLiteral("Equiv PTT Cost"), QStringLiteral("Cost_CMP")) << qMakePair(QStringLiteral("Savings"), QStringLiteral("Savings"))
      << qMakePair(QStringLiteral("Savings%"), QStringLiteral("Percentage"));
    return c;
}

void TrptCountryUsage::WriteCSVHeader(TLineFormatter& Line)
{
    for (const auto& c : CsvColumns())
        Line.Add(c.first, 0, TAlignment::taLeftJustify);
}

void TrptCountryUsage::WriteCSVLine(TLineFormatter& Line)
{
    // Values go out as the fields' own text, without the print formats, so a zero PTT cost is not
    // replaced by "No Data" here.
    for (const auto& c : CsvColumns())
        Line.Add(Column(c.second).AsString(), 0, TAlignment::taLeftJustify);
}
