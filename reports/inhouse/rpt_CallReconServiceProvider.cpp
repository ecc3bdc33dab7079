/*
 * Builds the report from one stored procedure, with the data module supplying the query, an
 * interface object wrapping the module, and the report's definition creating that interface on
 * demand. A single table of positions and field names drives the lower headings, the detail cells
 * and the totals, so a column stays aligned across the three bands. Times travel as seconds and
 * become minutes when a cell's text is asked for.
 */
#include "rpt_CallReconServiceProvider.h"
#include "reporting/bases/un_BandCells.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

QString ReconMinutesText(qint64 Seconds)
{
    // Whole minutes and leftover seconds are converted apart and then added, so 90 seconds give 1
    // + 30/60, shown as 1.5, and 100 seconds give 1.67.
    return rtl::FormatFloat(QStringLiteral("#,##0.##"), static_cast<long double>(Seconds / 60) + (Seconds % 60) / 60.0L);
}

TdmCallReconServiceProvider::TdmCallReconServiceProvider()
{
    using db::FieldType;
    // The declared names must match the placeholders in the statement.
    qryCallRecon = AddQuery(QStringLiteral("qryCallRecon"),
                            QStringLiteral("exec dbo.spViewCallReconServiceProvider @ServiceID = :ServiceID, @AccID = :AccID, "
                                           "@StartDate = :StartDate, @EndDate = :EndDate"),
                            {{QStringLiteral("ServiceID"), FieldType::Integer},
                             {QStringLiteral("AccID"), FieldType::Integer},
                             {QStringLiteral("StartDate"), FieldType::DateTime},
                             {QStringLiteral("EndDate"), FieldType::DateTime}});
}

db::DataSet* TdmCallReconServiceProvider::GetViewDataset() { return qryCallRecon; }

TOrvoCallReconServiceProvider::TOrvoCallReconServiceProvider()
    : TOrvoAccDateRangeServiceInterface(std::make_unique<TdmCallReconServiceProvider>())
{
}

TrptCallReconServiceProvider::TrptCallReconServiceProvider(QWidget* AOwner) : TrptAccDateRangeService(AOwner)
{
    using namespace bandcells;
    setObjectName(QStringLiteral("rptCallReconServiceProvider"));
    SetSubTitle(QStringLiteral("Call Recon (Service Provider)"));
    SetReportTitle(QStringLiteral("Call Recon (Service Provider)"));
    report::Report& r = Report();
    // Left, width, detail field, and whether it is a time.
    const struct {
        // Columns are laid edge to edge with a gap of 1: the first ends at 34 and the next starts
        // at 35. Changing a width means moving the columns to its right.
        double Left, Width;
        const char* Field;
        bool Time;
    } columns[] = {{0, 34, "LineNo", false},          {35, 18, "FreeMinTime", true},    {54, 22, "FreeMinCost", false},
                   {77, 18, "AirtimeTime", true},     {96, 22, "AirtimeCost", false},   {119, 22, "AirtimeCostChk", false},
                   {142, 20, "Diff", false},          {163, 21.6, "Total", false}};

    report::Band& header = r.PageHeader();
    header.height = 8.6;
    Caption(header, QStringLiteral("pplLineNumber"), QStringLiteral("Line Number"), 0, 34, false, 4.5);
    // A group heading covers its two columns and the gap between them, 18 + 1 + 22 = 41, and is
    // centred over the pair.
    Caption(header, QStringLiteral("pplFreeMinutes"), QStringLiteral("Free Minutes"), 35, 41, false, 0.3).alignment = Qt::AlignHCenter;
    Caption(header, QStringLiteral("pplAirtime"), QStringLiteral("Airtime"), 77, 41, false, 0.3).alignment = Qt::AlignHCenter;
    // Entry 0 is null because the line number has its heading already, so the loop must start at
    // 1.
    const char* lower[] = {nullptr, "Time", "Cost", "Time", "Cost", "Check", "Difference", "Total"};
    for (int i = 1; i < 8; ++i)
        Caption(header, QStringLiteral("pplHeading%1").arg(i), QString::fromLatin1(lower[i]), columns[i].Left, columns[i].Width, true, 4.5);

    report::Band& detail = r.Detail();
    detail.height = 4.233;
    for (const auto& c : columns) {
        const QString field = QString::fromLatin1(c.Field);
        auto& t = Cell<report::DataText>(detail, QStringLiteral("dbt") + field, c.Left, c.Width, c.Left > 0);
        t.fieldName = field;
        if (c.Time)
            t.OnGetText = [&t](QString& Text) { Text = ReconMinutesText(t.Value().toLongLong()); };
        else if (c.Left > 0)
            t.displayFormat = QStringLiteral("#,##0.00");
    }

    // One group over the whole report: its footer holds the totals.
    grpDummy = &r.AddGroup(QStringLiteral("grpDummy"));
    grpDummy->keepTogether = true;
    // A constant break value keeps every row in the same group, so the footer prints once, after
    // the last row.
    grpDummy->OnGetBreakValue = [](report::Group&, QString& Value) { Value = QStringLiteral("all"); };
    report::Band& footer = grpDummy->Footer();
    footer.height = 5;
    for (const auto& c : columns) {
        // The line number at position 0 is text and has no total.
        if (c.Left == 0)
            continue;
        const QString field = QString::fromLatin1(c.Field);
        auto& sum = Cell<report::Calc>(footer, QStringLiteral("dbc") + field, c.Left, c.Width, true);
        sum.fieldName = field;
        sum.resetGroup = grpDummy;
        sum.font.bold = true;
        // Seconds are summed first and converted once. Two lines of 100 seconds show 1.67 each,
        // while their total of 200 seconds shows 3.33, not 3.34.
        if (c.Time)
            sum.OnGetText = [&sum](QString& Text) { Text = ReconMinutesText(sum.Value().toLongLong()); };
        else
            sum.displayFormat = QStringLiteral("#,##0.00");
    }
}

TrptBasicDef TrptCallReconServiceProvider::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoCallReconServiceProvider>()); }};
}

void TrptCallReconServiceProvider::UpdateServiceCaption()
{
    TrptAccDateRangeService::UpdateServiceCaption();
    // Replaces the general subtitle from the constructor with the service's description, after the
    // base class has done its own update.
    SetSubTitle(GetServiceDescription());
}
