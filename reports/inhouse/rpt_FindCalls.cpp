/*
 * Looks up rated calls by calling number, called number and account, and delivers them as a
 * printed report or as CSV lines. The report's setters pass through the interface to the data
 * module, which stores the numbers as patterns. Loading refuses a search that nothing narrows,
 * then hands the patterns to the stored procedure and leaves the rest to the base class. The same
 * stored patterns are copied into the title labels when the report is prepared.
 */
#include "rpt_FindCalls.h"
#include "reporting/bases/un_BandCells.h"
#include "reporting/text/un_ReportText.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_utils.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace FindCallsParam {
const QString LineNo = QStringLiteral("LineNo");
const QString AcctNo = QStringLiteral("AcctNo");
const QString CallTo = QStringLiteral("CallTo");
} // namespace FindCallsParam

namespace {

// On its own it also stands for "no restriction", which DoLoad compares against and which both
// numbers start out with.
const QString Wildcard = QStringLiteral("%");

// "082" becomes "082%", an empty text becomes "%", and "%123" stays as typed, so a wildcard
// anywhere turns off the automatic prefix search.
QString WithWildcard(const QString& Value)
{
    return Value.contains(Wildcard) ? Value : Value + Wildcard;
}

report::Label& TitleLabel(report::Band& Band, const QString& Name, const QString& Caption, double Left, double Top, double Width,
                          bool Bold)
{
    auto& l = Band.Add<report::Label>(Name);
    l.caption = Caption;
    l.font = {QStringLiteral("Arial"), 9, Bold};
    l.SetBounds(Left, Top, Width, 4.233);
    return l;
}

} // namespace

// Seconds are padded to two digits in both forms, minutes only behind an hour: 65 gives "1:05",
// 3599 gives "59:59" and 3725 gives "1:02:05".
QString CallDurationText(qint64 Seconds)
{
    const QString ss = QStringLiteral("%1").arg(Seconds % 60, 2, 10, QLatin1Char('0'));
    if (Seconds >= 3600)
        return QStringLiteral("%1:%2:%3").arg(Seconds / 3600).arg((Seconds % 3600) / 60, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(Seconds / 60).arg(ss);
}

// ---- data

TdmFindCalls::TdmFindCalls()
{
    using db::FieldType;
    qryFindCalls = AddQuery(QStringLiteral("qryFindCalls"),
                            QStringLiteral("EXEC dbo.spFindCalls @LineNo = :LineNo, @AcctNo = :AcctNo, @CallTo = :CallTo, "
                                           "@StartDate = :StartDate, @EndDate = :EndDate, @AccID = :AccID"),
                            {{FindCallsParam::LineNo, FieldType::WideString},
                             {FindCallsParam::AcctNo, FieldType::WideString},
                             {FindCallsParam::CallTo, FieldType::WideString},
                             {QStringLiteral("StartDate"), FieldType::DateTime},
                             {QStringLiteral("EndDate"), FieldType::DateTime},
                             {QStringLiteral("AccID"), FieldType::Integer}});
}

db::DataSet* TdmFindCalls::GetViewDataset() { return qryFindCalls; }

// The pattern is stored, not the typed text, so the getter returns "082%" after "082" was set.
void TdmFindCalls::SetCalledFrom(const QString& Value) { FCalledFrom = WithWildcard(Value); }

void TdmFindCalls::SetCallTo(const QString& Value) { FCallTo = WithWildcard(Value); }

void TdmFindCalls::DoLoad()
{
    // The check relies on the setters having turned empty numbers into "%". The dates and the
    // account ID do not count as narrowing, so a period alone is refused.
    if (FCalledFrom == Wildcard && FCallTo == Wildcard && AcctNoFrom.isEmpty())
        throw EOrvoException(QStringLiteral("Incorrect searching values"));
    // The calling number goes into the parameter named LineNo. All three values must be in place
    // before the base class loads.
    ViewParam(FindCallsParam::LineNo).SetAsString(FCalledFrom);
    ViewParam(FindCallsParam::AcctNo).SetAsString(AcctNoFrom);
    ViewParam(FindCallsParam::CallTo).SetAsString(FCallTo);
    TdmAccDateRange::DoLoad();
}

TOrvoFindCalls::TOrvoFindCalls() : TOrvoAccDateRangeInterface(std::make_unique<TdmFindCalls>()) {}

// ---- report

TrptFindCalls::TrptFindCalls(QWidget* AOwner) : TrptAccDateRange(AOwner)
{
    using namespace bandcells;
    setObjectName(QStringLiteral("rptFindCalls"));
    SetSubTitle(QStringLiteral("Find Calls"));
    SetReportTitle(QStringLiteral("Find Calls"));
    report::Report& r = Report();
    report::Band& title = r.Title();
    title.height = 29.6;
    const struct {
        const char* Caption;
        // Points at the report's own label member, so the loop below can store each created label
        // where PrepareReport finds it.
        report::Label** Value;
        const char* Name;
        double Top;
    } params[] = {{"Called From:", &pplCalledFrom, "pplCalledFrom", 19.8},
                  {"Called To:", &pplCalledTo, "pplCalledTo", 24.6},
                  {"Acct No:", &pplAcctNo, "pplAcctNo", 19.8}};
    for (const auto& p : params) {
        // The account pair shares its height with "Called From:" and therefore starts further
        // right. The left pair ends at 1 + 25 + 60 = 86, clear of 95.
        const double left = p.Value == &pplAcctNo ? 95 : 1;
        TitleLabel(title, QString::fromLatin1(p.Name) + QStringLiteral("Caption"), QString::fromLatin1(p.Caption), left, p.Top, 24, true);
        *p.Value = &TitleLabel(title, QString::fromLatin1(p.Name), QString(), left + 25, p.Top, 60, false);
    }

    report::Band& header = r.PageHeader();
    header.height = 4.5;
    const struct {
        const char* Caption;
        double Left, Width;
        bool Right;
    } headings[] = {{"Called From", 0, 35, false}, {"Called To", 36, 40, false}, {"Date Time", 77, 35, false},
                    {"Usage", 113, 30, true},      {"Charge", 144, 40, true}};
    int n = 0;
    for (const auto& h : headings) {
        Caption(header, QStringLiteral("pplHeading%1").arg(++n), QString::fromLatin1(h.Caption), h.Left, h.Width, h.Right);
    }

    report::Band& detail = r.Detail();
    detail.height = 4.233;
    // The detail cells repeat the left and width of the headings above as plain numbers, so a
    // moved column has to be changed in both places, and in the summary if it has a total.
    Cell<report::DataText>(detail, QStringLiteral("dbtCallFrom"), 0, 35).fieldName = QStringLiteral("CallFrom");
    Cell<report::DataText>(detail, QStringLiteral("dbtCallTo"), 36, 40).fieldName = QStringLiteral("CallTo");
    auto& when = Cell<report::DataText>(detail, QStringLiteral("dbtCallDateTime"), 77, 35);
    when.fieldName = QStringLiteral("CallDateTime");
    when.displayFormat = QStringLiteral("yyyy/mm/dd HH:mm");
    auto& usage = Cell<report::DataText>(detail, QStringLiteral("dbtUsage"), 113, 30, true);
    usage.fieldName = QStringLiteral("BilledCallDuration");
    // The field holds seconds. The handler keeps a reference to its own cell, so it must not
    // outlive that cell.
    usage.OnGetText = [&usage](QString& Text) { Text = CallDurationText(usage.Value().toLongLong()); };
    auto& charge = Cell<report::DataText>(detail, QStringLiteral("dbtCharge"), 144, 40, true);
    charge.fieldName = QStringLiteral("CallCost_Cust");
    charge.displayFormat = QStringLiteral("#,##0.00");

    report::Band& summary = r.Summary();
    summary.height = 5;
    Caption(summary, QStringLiteral("pplTotal"), QStringLiteral("Total:"), 77, 35);
    auto& usageTotal = Cell<report::Calc>(summary, QStringLiteral("dbcUsageTotal"), 113, 30, true);
    usageTotal.fieldName = QStringLiteral("BilledCallDuration");
    // A total of zero prints as blank. Any other total goes through FormatUsage as voice usage,
    // not through the CallDurationText used for the rows.
    usageTotal.OnGetText = [&usageTotal](QString& Text) {
        const qint64 seconds = usageTotal.Value().toLongLong();
        Text = seconds == 0 ? QString() : FormatUsage(CallTypeGroup::Voice, false, false, seconds);
    };
    auto& chargeTotal = Cell<report::Calc>(summary, QStringLiteral("dbcChargeTotal"), 144, 40, true);
    chargeTotal.fieldName = QStringLiteral("CallCost_Cust");
    chargeTotal.displayFormat = QStringLiteral("#,##0.00");
    // Runs after the last summary object has been added, since an object added later would miss
    // the bold font.
    for (auto* o : summary.AllObjects())
        o->font.bold = true;
}

TrptBasicDef TrptFindCalls::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoFindCalls>()); }};
}

void TrptFindCalls::PrepareReport()
{
    // The labels were created with empty captions and are filled here, before the base class
    // prepares the report. They show the patterns in use, so a typed "082" appears as "082%".
    pplCalledFrom->caption = GetCalledFrom();
    pplCalledTo->caption = GetCallTo();
    pplAcctNo->caption = GetAcctNoFrom();
    TrptAccDateRange::PrepareReport();
}

// The order here must match WriteCSVLine. Cost comes before duration, the reverse of the printed
// columns, where usage stands left of the charge.
void TrptFindCalls::WriteCSVHeader(TLineFormatter& Line)
{
    for (const char* h : {"Called From", "Called To", "Date Time"})
        Line.Add(QString::fromLatin1(h), 50, TAlignment::taLeftJustify);
    for (const char* h : {"Cost", "Duration"})
        Line.Add(QString::fromLatin1(h), 150, TAlignment::taRightJustify);
}

void TrptFindCalls::WriteCSVLine(TLineFormatter& Line)
{
    // Writes the dataset's current row and does not move it, so stepping through the rows is left
    // to the caller.
    db::DataSet& ds = *DataInterface().ViewDataset();
    Line.Add(ds.FieldByName(QStringLiteral("CallFrom")).AsString(), 0, TAlignment::taLeftJustify);
    Line.Add(ds.FieldByName(QStringLiteral("CallTo")).AsString(), 0, TAlignment::taLeftJustify);
    // Seconds are included here, while the printed cell stops at the minute.
    Line.Add(rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), ds.FieldByName(QStringLiteral("CallDateTime")).AsDateTime()), 0,
             TAlignment::taLeftJustify);
    // The cost is the field's plain text, without the thousands separators and fixed two decimals
    // of the printed charge.
    Line.Add(ds.FieldByName(QStringLiteral("CallCost_Cust")).AsString(), 0, TAlignment::taLeftJustify);
    Line.Add(CallDurationText(ds.FieldByName(QStringLiteral("BilledCallDuration")).AsLargeInt()), 0, TAlignment::taLeftJustify);
}
