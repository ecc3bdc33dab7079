/*
 * Holds what the itemised bill layouts have in common, from the first setting of the parameters to
 * the finished page or text file. Most parameters live in the data interface; LoadData hands over
 * the rest, picks the query, and puts a pipeline over it before the inherited load opens the data.
 * PrepareReport then words the period, and the band handlers follow the call type of the row being
 * printed. The text and CSV helpers read the same view dataset row by row through Column, so they
 * need a loaded bill.
 */
#include "rpt_ItemisedBill.h"
#include "reporting/bases/un_ReportLook.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "reporting/text/kvxMakeTextFile.h"
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// The calls pipeline: a bill's layout asks for the same dozen columns on every
// row, so each name is looked up once.
class TCallsPipeline : public report::DataSetPipeline {
public:
    using report::DataSetPipeline::DataSetPipeline;
    int FieldIndex(const QString& FieldName) const override
    {
        // A different number of columns means the dataset has changed shape, so indexes kept from
        // before could point at the wrong column.
        if (FFieldCount != FieldCount()) {
            FIndex.clear();
            FFieldCount = FieldCount();
        }
        const auto it = FIndex.constFind(FieldName);
        if (it != FIndex.constEnd())
            return *it;
        const int index = report::DataSetPipeline::FieldIndex(FieldName);
        FIndex.insert(FieldName, index);
        return index;
    }
    void Open() override
    {
        // No real count is -1, so the next lookup starts afresh. The count alone would miss a
        // reopened query that has the same number of columns in another order.
        FFieldCount = -1;
        report::DataSetPipeline::Open();
    }

private:
    // Mutable because FieldIndex is const and fills the cache as it goes.
    mutable QHash<QString, int> FIndex;
    mutable int FFieldCount = -1;
};

// The line break splits this into the memo's two lines in the constructor.
const QString BillingMessage = QStringLiteral(
    "This statement includes all calls charged for in this billing cycle, and may include usage not charged for in prior "
    "months' bills.\n All usage is VAT exclusive.");
} // namespace

TrptItemisedBill::TrptItemisedBill(QWidget* AOwner) : TrptCustomerOrCustGroup(AOwner)
{
    setObjectName(QStringLiteral("rptItemisedBill"));
    report::Report& r = Report();
    // Long bills stay cancellable while they generate.
    r.processEvents = true;
    lblDateRange = &r.Title().Add<report::Label>(QStringLiteral("lblDateRange"));
    lblDateRange->caption = QStringLiteral("Period: month year");
    lblDateRange->font = {QStringLiteral("Arial"), 8, true};
    lblDateRange->SetBounds(0, 14, 130, 4);
    // Its break value never changes: its footer prints once, after the last row.
    grpDummy = &r.AddGroup(QStringLiteral("grpDummy"));
    // The constant break value makes all rows one group.
    grpDummy->keepTogether = true;
    grpDummy->OnGetBreakValue = [](report::Group&, QString& Value) { Value = QStringLiteral("clcDate"); };
    report::Band& summary = r.Summary();
    summary.stretch = true;
    ppMemoItemisedBillMessage = &summary.Add<report::Memo>(QStringLiteral("ppMemoItemisedBillMessage"));
    // The memo starts 8 below the band's old bottom and is 8 high, so the band grows by 16 further
    // down: a height of 5 puts the memo at 13 to 21 and the band ends at 21.
    ppMemoItemisedBillMessage->SetBounds(0, summary.height + 8, 184.6, 8);
    ppMemoItemisedBillMessage->alignment = Qt::AlignHCenter | Qt::AlignTop;
    ppMemoItemisedBillMessage->font = {QStringLiteral("Arial"), 8, false};
    ppMemoItemisedBillMessage->stretch = true;
    ppMemoItemisedBillMessage->lines = BillingMessage.split(QLatin1Char('\n'));
    summary.height += 16;
    r.Detail().BeforePrint = [this](report::Band& b) { ppDetailBandBeforePrint(b); };
    // -1 stands for nothing chosen yet. For the group it also keeps UseGroupBands false, which
    // asks for an ID above 0.
    CustomerInterface().SetCustomerID(-1);
    SetAccountCodeID(-1);
    SetDateCaption(QStringLiteral("Date"));
    SetOption(TOrvoGenerationOption::goBillingPeriod);
    SetPrintDestination(true);
    SetCustGroupID(-1);
    BuildGroupBands();
}

TrptItemisedBill::~TrptItemisedBill() = default;

// Bill() casts the data interface to TOrvoItemisedBill without a check, so a layout that overrides
// this must still create that class or one derived from it.
TrptBasicDef TrptItemisedBill::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoItemisedBill>()); }};
}

// GetServiceID answers from FServiceID, not from the data interface, which gets the number in
// DoServiceLoaded.
void TrptItemisedBill::SetServiceID(int Value)
{
    TrptCustomerOrCustGroup::SetServiceID(Value);
    FServiceID = Value;
}

// Made at the first call, so LoadData has a list to copy, if an empty one, when no lines were
// chosen.
TOrvoLineAllocationList& TrptItemisedBill::GetLineAllocations()
{
    if (!FLineAllocations)
        FLineAllocations = std::make_unique<TOrvoLineAllocationList>();
    return *FLineAllocations;
}

QString TrptItemisedBill::GetCallCostFormat() const
{
    return CallCost4Decimals ? QStringLiteral("#,##0.0000") : QStringLiteral("#,##0.00");
}

// 90 seconds give "1.50", not "1.30": the part after the point is hundredths of a minute.
QString TrptItemisedBill::FormatSecondsAsMinutes(qint64 Seconds)
{
    return rtl::FormatFloat(QStringLiteral("#,##0.00"), fn::SecondsToMinutesDecimal(int(Seconds)));
}

db::Field& TrptItemisedBill::Column(const QString& Name) { return DataInterface().ViewDataset()->FieldByName(Name); }

// Without a pipeline, as before the first load, the answer is no.
bool TrptItemisedBill::RowsLeftToPrint()
{
    const report::Pipeline* p = Report().GetPipeline();
    return p && !p->Eof();
}

// Reads the current row, so the dataset must be open and on one. Any number other than 1, 2 or 3
// counts as Other.
CallTypeGroup TrptItemisedBill::GetCallTypeGroup()
{
    switch (Column(QStringLiteral("CallTypeID")).AsInteger()) {
    case 1: return CallTypeGroup::Voice;
    case 2: return CallTypeGroup::Data;
    case 3: return CallTypeGroup::SMS;
    default: return CallTypeGroup::Other;
    }
}

// The stored group and the row's agree after this call, so a group set earlier lasts only while it
// matches the current row.
CallTypeGroup TrptItemisedBill::GetCurrentGroupingCallType()
{
    const CallTypeGroup row = GetCallTypeGroup();
    if (FCurrentGroupingCallType == CallTypeGroup::NotSet || FCurrentGroupingCallType != row)
        FCurrentGroupingCallType = row;
    return FCurrentGroupingCallType;
}

void TrptItemisedBill::ppDetailBandBeforePrint(report::Band&) { SetCurrentGroupingCallType(GetCallTypeGroup()); }

bool TrptItemisedBill::GetShowMessage() const { return ppRegionSummaryTotalsBar->visible; }

void TrptItemisedBill::ApplyCompanyDetails()
{
    TrptCustomerOrCustGroup::ApplyCompanyDetails();
    // An itemised bill is no tax invoice: no VAT number in its letterhead.
    VatRegNo.clear();
}

void TrptItemisedBill::ShowCustomerDetails()
{
    Bill().SetCustomerID(GetCustomerID());
    TrptCustomerOrCustGroup::ShowCustomerDetails();
}

void TrptItemisedBill::DoServiceLoaded()
{
    Bill().SetServiceID(GetServiceID());
    TrptCustomerOrCustGroup::DoServiceLoaded();
}

// Reloads only when the ID differs from the one held. The new object replaces the old after its
// load has returned, so a load that throws leaves the old one in place.
IOrvoAccountCode& TrptItemisedBill::AccountCode()
{
    if (!FAccountCode || FAccountCode->GetID() != GetAccountCodeID()) {
        auto code = rptlook::NewObject<IOrvoAccountCode>();
        code->Load(GetAccountCodeID());
        FAccountCode = code;
    }
    return *FAccountCode;
}

// Only goDateRange uses the two dates; any other option takes the account code's description,
// which may load it.
QString TrptItemisedBill::PeriodText()
{
    if (GetOption() == TOrvoGenerationOption::goDateRange)
        return rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), GetFromDate()->GetDateTime()) + QStringLiteral(" - ") +
               rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), GetToDate()->GetDateTime());
    return AccountCode().GetDescription();
}

QString TrptItemisedBill::GetTimeStamp()
{
    if (GetOption() == TOrvoGenerationOption::goDateRange)
        return rtl::FormatDateTime(QStringLiteral("yyyymmdd"), GetFromDate()->GetDateTime()) + QLatin1Char('-') +
               rtl::FormatDateTime(QStringLiteral("yyyymmdd"), GetToDate()->GetDateTime());
    return AccountCode().GetDescription().remove(QLatin1Char('*'));
}

void TrptItemisedBill::LoadData()
{
    // The period already lives in the interface; the line allocations are copied.
    Bill().SetCustomerID(GetCustomerID());
    Bill().GetLineAllocations().Assign(GetLineAllocations());
    // The parameters are passed on above because the choice of query depends on the module's
    // settings. This object owns the pipeline and the report holds only a plain pointer to it.
    if (!ppDBPipelineCallsPerCust) {
        ppDBPipelineCallsPerCust = std::make_unique<TCallsPipeline>(*Bill().Dm().ChooseViewDataset(), QStringLiteral("ppDBPipelineCallsPerCust"));
        Report().SetPipeline(ppDBPipelineCallsPerCust.get());
    }
    // The inherited load ends in the interface's load.
    TrptCustomerOrCustGroup::LoadData();
}

void TrptItemisedBill::PrepareReport()
{
    const QString period = PeriodText();
    if (period != FDateRange) {
        FDateRange = period;
        lblDateRange->caption = QStringLiteral("Period: %1").arg(period);
    }
    TrptCustomerOrCustGroup::PrepareReport();
    // Comes after the inherited step so that nothing that step writes into the caption is printed.
    ppLabelCompanyVARregNo->caption.clear();
}

QString TrptItemisedBill::GetDeliveryDescription() const
{
    QString s = fn::TrimAddCR(TrptCustomerOrCustGroup::GetDeliveryDescription()) + lblDateRange->caption + QStringLiteral("\r\n") +
                QStringLiteral("Options: ");
    // Trimming drops the blank after "Options:", so the option stands on a line of its own, set in
    // by two blanks.
    if (GetPrintDestination())
        s = s.trimmed() + QLatin1Char('\r') + QStringLiteral("  Print Call Destination");
    return s;
}

// ---- text files and CSVs

QString TrptItemisedBill::TotalsLine(const QString& Label, const QString& Value, int Width)
{
    // "Count:" is padded to 10, so its value starts after 15 characters. A label longer than Width
    // is not cut and pushes its value right.
    return QStringLiteral("     ") + Label.leftJustified(Width, u' ') + Value;
}

// Stops needs at least one entry for each text. With five texts and RightFrom at -1, the fourth
// and fifth are right-aligned.
void TrptItemisedBill::AddColumns(TLineFormatter& Line, const std::vector<int>& Stops, const QStringList& Texts, int RightFrom)
{
    if (RightFrom < 0)
        RightFrom = int(Texts.size()) - 2;
    for (int i = 0; i < Texts.size(); ++i)
        Line.Add(Texts[i], Stops[size_t(i)], i >= RightFrom ? TAlignment::taRightJustify : TAlignment::taLeftJustify);
}

// Stops are end positions, not widths: 10, 25, 32 make columns of 10, 15 and 7. "12.50"
// right-aligned in the last gets two blanks before it.
QString TrptItemisedBill::ColumnsLine(const std::vector<int>& Stops, std::initializer_list<QString> Texts, int RightFrom)
{
    if (RightFrom < 0)
        RightFrom = int(Texts.size()) - 2;
    QString line;
    // With rising stops the widths add up to the last stop used, which is the length of the line.
    line.reserve(Stops.empty() ? 0 : Stops[std::min(Stops.size(), Texts.size()) - 1]);
    int i = 0, previous = 0;
    for (const QString& text : Texts) {
        const int stop = Stops[size_t(i)];
        const int width = i == 0 ? stop : stop - previous;
        previous = stop;
        // Counts the column before the test below can skip it, so text and stop stay paired.
        const bool right = i++ >= RightFrom;
        if (width <= 0)
            continue;
        // A text as wide as its column or wider fills it with no blank before the next. Below this
        // point the padding is therefore at least one blank.
        if (text.size() >= width) {
            line += QStringView(text).left(width);
            continue;
        }
        if (right)
            line.resize(line.size() + width - text.size(), u' ');
        line += text;
        if (!right)
            line.resize(line.size() + width - text.size(), u' ');
    }
    return line;
}

// A text without a blank comes back whole; one that begins with a blank gives an empty string.
QString TrptItemisedBill::FirstWord(const QString& Text)
{
    const int blank = Text.indexOf(QLatin1Char(' '));
    return blank < 0 ? Text : Text.left(blank);
}

QString TrptItemisedBill::Printed(report::DataText& Text) { return Text.fieldName.isEmpty() ? QString() : Text.Text(); }

// With a comma as separator "1,234.50" reads as 1234.5. Text that is no number counts as 0, so it
// leaves a total unchanged.
long double TrptItemisedBill::PrintedAmount(const QString& Text)
{
    return fn::StrToFloatDef(QString(Text).remove(rtl::FormatSettings().ThousandSeparator), 0);
}

void TrptItemisedBill::AddCSVAccount(TLineFormatter& Line, const QStringList& Values)
{
    if (UseGroupBands() && fileFormat == TOrvoReportFileFormat::ffCSV)
        for (const QString& v : Values)
            Line.Add(v, 0, TAlignment::taLeftJustify);
}

void TrptItemisedBill::AddCSVAccountHeadings(TLineFormatter& Line)
{
    AddCSVAccount(Line, {QStringLiteral("Acct Name"), QStringLiteral("Acct No")});
}

void TrptItemisedBill::AddCSVAccountValues(TLineFormatter& Line)
{
    // Tested here as well as in AddCSVAccount, so the account columns are not read for other bills
    // or formats.
    if (UseGroupBands() && fileFormat == TOrvoReportFileFormat::ffCSV)
        AddCSVAccount(Line, {Column(QStringLiteral("AcctName")).AsString().trimmed(), Column(QStringLiteral("AcctNo")).AsString().trimmed()});
}

void TrptItemisedBill::AddTextLetterhead(QStringList& Header, int TitleWidth)
{
    AddTextHeader(Header, true);
    AddTextOfficeAddress(Header, true);
    Header << QString();
    TLineFormatter line;
    line.Add(GetReportTitle(), TitleWidth, TAlignment::taCenter);
    Header << line.GetLine() << QString();
    AddTextAddress(Header, true);
    Header << QString();
}

void TrptItemisedBill::WriteTextFile(const QStringList& Header, const QStringList& Detail, const QStringList& Footer)
{
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    file.SetHeader(Header);
    file.SetDetail(Detail);
    file.SetFooter(Footer);
    file.Execute();
}

void TrptItemisedBill::WriteTextFile(const QStringList& Header, const std::function<void(TReportTextWriter& Out)>& Detail,
                                     const QStringList& Footer)
{
    TkvxMakeTextFile file;
    file.SetFileName(FileName);   // the folder must exist
    TReportTextWriter out(FileName);
    out.WriteLines(Header);
    // The footer follows at once and the writer is then closed, so Detail must have written all
    // its lines when it returns.
    Detail(out);
    out.WriteLines(Footer);
    out.Close();
}

QStringList TrptItemisedBill::SummaryTotalsLines(const TSummaryTotals& Totals, const QString& AmountFormat) const
{
    return {TotalsLine(QStringLiteral("Count:"), QString::number(Totals.Calls) + QStringLiteral(" call(s)")),
            TotalsLine(QStringLiteral("Amount:"), GetCurrency() + rtl::FormatFloat(AmountFormat, Totals.Amount) + QStringLiteral(" (excl VAT)")),
            TotalsLine(QStringLiteral("Duration:"), FormatSecondsAsMinutes(Totals.Usage) + QStringLiteral(" (minutes)"))};
}

// With the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
qint64 TrptItemisedBill::RoundedUsage() { return qint64(std::llrint(Column(QStringLiteral("Usage")).AsFloat())); }

// The totals stand above the rows in the file, so all rows are read and their lines kept before
// the header is built. The layout's functions take no row: they read the dataset's current one and
// are called only inside the loop.
void TrptItemisedBill::WriteSummaryTextFile(const TSummaryTextLayout& Layout)
{
    db::DataSet* ds = DataInterface().ViewDataset();
    TLineFormatter line;
    TSummaryTotals totals;
    QStringList detail;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        totals.Calls += Column(QStringLiteral("NumCalls")).AsInteger();
        // A charge of a thousand or more counts in full.
        totals.Amount += PrintedAmount(Layout.PrintedCharge());
        totals.Usage += Layout.RowUsage();
        AddColumns(line, Layout.Stops, Layout.RowTexts(), Layout.RightFrom);
        detail << line.GetLine();
    }
    QStringList header;
    AddTextLetterhead(header, Layout.TitleWidth);
    header << QStringLiteral("Itemised Bill Totals") << Layout.Totals(totals);
    const QString rule = QString(Layout.RuleWidth, u'-');
    AddColumns(line, Layout.Stops, Layout.Headings, Layout.RightFrom);
    header << QString() << rule << line.GetLine() << rule << QString();
    WriteTextFile(header, detail, {QString(), QStringLiteral("* end OF FILE *")});
}
