/*
 * Lays out the tasks report in code and ties it to its data. The constructor builds nested groups
 * for office, department and person, each with a heading and a footer of sums, around a detail
 * line per category, and closes with a grand total. All bands share the same count columns, so
 * headings, rows and sums line up. SetTaskSearchFilterSettings then passes the filter to the data
 * interface and writes the period into the page header; AddTasksReport does this for a report
 * added to a batcher.
 */
#include "rpt_Tasks.h"
#include "fm_RptTasks.h"
#include "reports/layout/un_BandLayout.h"
#include "core/domain/un_NullDateTime.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "tasks_comms/taskfilter/fr_TaskSearchFilter.h"
#include "platform/report/report_Report.h"
#include "platform/rtl/Format.h"

namespace {

using namespace report;

constexpr double TaskRow = 4.5;
// Column i starts at 82 + i * 17, so the sixth (i = 5) runs from 167 to 184.
constexpr double CountLeft = 82;
constexpr double CountWidth = 17;
// Groups thousands and keeps a zero visible: 1234 prints as 1,234 and 0 as 0.
const QString CountFormat = QStringLiteral("#,##0");

FontSpec TaskFont(bool Bold = false) { return FontSpec{QStringLiteral("Arial"), 8, Bold}; }

Label& TaskLabel(Band& b, const QString& caption, double l, double t, double w, bool bold = false)
{
    return PlaceLabel(b, caption, {l, t, w, TaskRow}, TaskFont(bold));
}

DataText& TaskField(Band& b, const QString& field, double l, double t, double w, bool bold = false)
{
    return PlaceField(b, nullptr, field, {l, t, w, TaskRow}, TaskFont(bold));
}

// The six sums of a footer, reset at its group (over the report for none).
void Sums(Band& b, Group* reset, double top)
{
    for (int i = 0; i < TaskReportCounts.size(); ++i) {
        // The group's name keeps the sums of different footers apart; without a group the first is
        // calcReport_0.
        Calc& c = b.Add<Calc>(QStringLiteral("calc%1_%2").arg(reset ? reset->name : QStringLiteral("Report")).arg(i));
        c.SetBounds(CountLeft + i * CountWidth, top, CountWidth, TaskRow);
        c.fieldName = TaskReportCounts.at(i);
        c.resetGroup = reset;
        c.displayFormat = CountFormat;
        c.alignment = Qt::AlignRight | Qt::AlignTop;
        c.font = TaskFont(true);
    }
}

} // namespace

TrptTasks::TrptTasks(QWidget* AOwner) : TrptBasic(AOwner)
{
    setObjectName(QStringLiteral("rptTasks"));
    report::Report& r = Report();
    ppShapeDetailBackground->visible = false;

    Band& header = r.PageHeader();
    header.height = 14;
    Label& title = TaskLabel(header, QStringLiteral("Tasks Report"), 0, 0, 100, true);
    title.font.sizePt = 14;
    // 14 points are about 4.9 mm, more than TaskRow gives; at 7 the title still ends above the
    // dates at 8.
    title.height = 7;
    TaskLabel(header, QStringLiteral("Report Date: "), 0, 8, 20);
    pplFromDate = &TaskLabel(header, QStringLiteral("2005/04/13"), 20, 8, 18);
    pplFromDate->name = QStringLiteral("pplFromDate");
    TaskLabel(header, QStringLiteral(" to "), 38, 8, 6);
    pplToDate = &TaskLabel(header, QStringLiteral("2005/04/13"), 44, 8, 18);
    pplToDate->name = QStringLiteral("pplToDate");

    const struct {
        const char* field;
        double indent;
    } levels[] = {{"Office", 0}, {"Department", 4}, {"Person", 8}};
    std::vector<Group*> groups;
    // Runs from the outermost group to the innermost; front() and back() below rely on that order.
    for (const auto& level : levels) {
        const QString field = QString::fromLatin1(level.field);
        Group& g = r.AddGroup(QStringLiteral("grp") + field);
        g.breakField = field;
        Band& h = g.Header();
        h.height = 5.5;
        TaskField(h, field, level.indent, 0.5, 80, true);
        Band& f = g.Footer();
        f.height = 6;
        TaskLabel(f, QStringLiteral("Total"), level.indent, 0.5, 10, true);
        // Ends at 81 whatever the indent, 1 short of the counts: for Person it starts at 18 and is
        // 82 - 8 - 11 = 63 wide.
        TaskField(f, field, level.indent + 10, 0.5, CountLeft - level.indent - 11, true);
        Sums(f, &g, 0.5);
        groups.push_back(&g);
    }
    groups.front()->keepTogether = true;
    Band& person = groups.back()->Header();
    // Replaces the 5.5 from the loop: the name takes 0.5 to 5, the column titles 5 to 9.5.
    person.height = 10;
    // Matched to TaskReportCounts by position, so a change of order or number there needs the same
    // here.
    const char* titles[] = {"by ZAR", "by other", "completed", "waiting", "In Progress", "Overdue"};
    for (int i = 0; i < 6; ++i)
        TaskLabel(person, QString::fromLatin1(titles[i]), CountLeft + i * CountWidth, 5, CountWidth, true).alignment =
            Qt::AlignRight | Qt::AlignTop;

    Band& detail = r.Detail();
    detail.height = TaskRow;
    detail.stretch = true;
    DataMemo& cat = detail.Add<DataMemo>(QStringLiteral("dbmCatSubCat"));
    cat.SetBounds(12, 0, CountLeft - 13, TaskRow);
    cat.fieldName = QStringLiteral("CatSubCat");
    cat.stretch = true;
    cat.font = TaskFont();
    for (int i = 0; i < TaskReportCounts.size(); ++i) {
        DataText& d = TaskField(detail, TaskReportCounts.at(i), CountLeft + i * CountWidth, 0, CountWidth);
        d.name = QStringLiteral("dbtCount%1").arg(i);
        d.displayFormat = CountFormat;
        d.alignment = Qt::AlignRight | Qt::AlignTop;
    }

    Band& summary = r.Summary();
    summary.height = 7;
    TaskLabel(summary, QStringLiteral("Grand Total"), 0, 1, 40, true);
    Sums(summary, nullptr, 1);

    r.PageFooter().height = 4;
    SetReportTitle(QStringLiteral("Tasks"));
}

TrptBasicDef TrptTasks::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoTaskReportInterface>()); }};
}

// The cast relies on GetDefinition creating a TOrvoTaskReportInterface; change the two together.
TOrvoTaskReportInterface& TrptTasks::TaskReport() { return static_cast<TOrvoTaskReportInterface&>(DataInterface()); }

void TrptTasks::SetTaskSearchFilterSettings(const IOrvoTaskSearchFilterSettings& Settings)
{
    TaskReport().SetTaskSearchFilterSettings(Settings);
    const std::pair<INullDateTimePtr, report::Label*> dates[] = {{Settings.GetFromDT(), pplFromDate},
                                                                 {Settings.GetToDT(), pplToDate}};
    // Only a date that is present and not null replaces its caption, for example with 2026-11-04.
    for (const auto& [date, label] : dates)
        if (date && !date->GetIsNull())
            label->caption = rtl::FormatDateTime(QStringLiteral("YYYY-MM-DD"), date->GetDateTime());
}

TrptTasks* AddTasksReport(TOrvoCustomBatcher& Batcher, TfmRptTasks& Form)
{
    auto* report = Batcher.Reports().Add<TrptTasks>();
    report->SetTaskSearchFilterSettings(Form.GetTaskSearchFilterSettings());
    return report;
}
