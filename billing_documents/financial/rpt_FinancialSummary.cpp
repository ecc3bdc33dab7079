/*
 * Prints financial transactions grouped by kind, with subtotals and a grand total, for an account
 * period or a date-time range. The constructor lays out the bands for both page orientations,
 * LoadData passes the period settings on before the inherited load, and PrepareReport sets the
 * caption, orientation and bill description column. While printing, each group header looks its
 * kind up in the transaction list to decide whether the rows below it show. The text output reads
 * the same dataset without making that choice.
 */
#include "rpt_FinancialSummary.h"
#include "reporting/bases/un_BandCells.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

const QString FsStampFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");

// The columns across the portrait page (184.6 mm), at least 2 mm apart; the bill
// description only in landscape.
struct FsColumn {
    double Left, Width;
};
// Each column ends at left plus width: FsTransDate ends at 22.5 and FsRefNo starts at 24.5, while
// FsEntered ends at 162 + 22.6 = 184.6, the edge of the page. Widening one therefore means
// shifting or narrowing others.
constexpr FsColumn FsTransDate{0, 22.5}, FsRefNo{24.5, 16}, FsAccount{42.5, 40.5}, FsUser{85, 16}, FsAmount{103, 18}, FsVAT{123, 16},
    FsTotal{141, 18.5}, FsEntered{162, 22.6}, FsBillDescr{187, 84};

// Drops the parts of the time that are zero: 2024/03/01 00:00:00 becomes "2024/03/01", 08:30:00 on
// that day gives "2024/03/01 08:30", and 23:59:59 stays whole. The lengths 10 and 16 count
// characters of FsStampFormat and must change with it.
QString FsShortStamp(rtl::TDateTime Value)
{
    const QString s = rtl::FormatDateTime(FsStampFormat, Value);
    // Midnight has to be tested first, because it also ends in "00" and the next test would leave
    // "00:00" behind the date.
    if (s.endsWith(QStringLiteral("00:00:00")))
        return s.left(10);
    if (s.endsWith(QStringLiteral("00")))
        return s.left(16);
    return s;
}

} // namespace

QString FinancialSummaryRangeCaption(bool EnteredDate, rtl::TDateTime From, rtl::TDateTime To)
{
    return (EnteredDate ? QStringLiteral("Entered") : QStringLiteral("Transactions")) + QStringLiteral("  between ") + FsShortStamp(From) +
           QStringLiteral(" and ") + FsShortStamp(To);
}

TrptFinancialSummary::TrptFinancialSummary(QWidget* AOwner) : TrptAccountID(AOwner)
{
    using namespace bandcells;
    setObjectName(QStringLiteral("rptFinancialSummary"));
    SetSubTitle(QStringLiteral("Financial Summary Report"));
    SetReportTitle(QStringLiteral("Financial Summary Report"));
    // The whole period caption sits in the account-code label, across its description's place.
    pplAccountCode->width = 182;
    pplAccountCodeCaption->visible = false;
    report::Report& r = Report();

    report::Band& header = r.PageHeader();
    header.height = 4.5;
    const struct {
        const char* Caption;
        double Left, Width;
        bool Right;
    } headings[] = {{"Trans Date", FsTransDate.Left, FsTransDate.Width, false},
                    {"Ref No", FsRefNo.Left, FsRefNo.Width, false},
                    {"Account Name", FsAccount.Left, FsAccount.Width, false},
                    {"User", FsUser.Left, FsUser.Width, false},
                    {"Amount", FsAmount.Left, FsAmount.Width, true},
                    {"VAT", FsVAT.Left, FsVAT.Width, true},
                    {"Total", FsTotal.Left, FsTotal.Width, true},
                    {"Date Entered", FsEntered.Left, FsEntered.Width, false},
                    {"Bill Description", FsBillDescr.Left, FsBillDescr.Width, false}};
    int n = 0;
    for (const auto& h : headings) {
        auto& l = Caption(header, QStringLiteral("pplHeading%1").arg(++n), QString::fromLatin1(h.Caption), h.Left, h.Width, h.Right);
        // The ninth heading is Bill Description. If columns are added or moved this number must
        // follow, or PrepareReport would switch the wrong heading or use a null pointer.
        if (n == 9)
            FBillDescrHeading = &l;
    }

    FGroup = &r.AddGroup(QStringLiteral("ppGroup1"));
    FGroup->breakField = QStringLiteral("Description");
    report::Band& groupHeader = FGroup->Header();
    groupHeader.height = 5;
    Field(groupHeader, QStringLiteral("Description"), 0, 100).font.bold = true;
    groupHeader.BeforePrint = [this](report::Band&) { ppGroupHeaderBand1BeforePrint(); };

    report::Band& detail = r.Detail();
    detail.height = 4.5;
    Field(detail, QStringLiteral("TransactionDate"), FsTransDate.Left, FsTransDate.Width).displayFormat = QStringLiteral("yyyy/mm/dd hh:mm");
    Field(detail, QStringLiteral("Reference"), FsRefNo.Left, FsRefNo.Width);
    auto& account = Cell<report::Label>(detail, QStringLiteral("ppvAcctNoAcctName"), FsAccount.Left, FsAccount.Width);
    account.OnGetText = [this](QString& Text) {
        db::DataSet& ds = *DataInterface().ViewDataset();
        Text = ds.FieldByName(QStringLiteral("AcctNo")).AsString() + QStringLiteral(" - ") + ds.FieldByName(QStringLiteral("AcctName")).AsString();
    };
    Field(detail, QStringLiteral("ContactName"), FsUser.Left, FsUser.Width);
    Field(detail, QStringLiteral("Amount"), FsAmount.Left, FsAmount.Width, Money);
    Field(detail, QStringLiteral("VAT"), FsVAT.Left, FsVAT.Width, Money);
    Field(detail, QStringLiteral("Total"), FsTotal.Left, FsTotal.Width, Money);
    Field(detail, QStringLiteral("TimeStamped"), FsEntered.Left, FsEntered.Width).displayFormat = QStringLiteral("yyyy/mm/dd hh:mm");
    FBillDescr = &Field(detail, QStringLiteral("BillDescr"), FsBillDescr.Left, FsBillDescr.Width);

    report::Band& footer = FGroup->Footer();
    footer.height = 5;
    report::Band& summary = r.Summary();
    summary.height = 5;
    const struct {
        const char* Field;
        FsColumn Column;
    } sums[] = {{"Amount", FsAmount}, {"VAT", FsVAT}, {"Total", FsTotal}};
    for (const auto& s : sums) {
        const QString field = QString::fromLatin1(s.Field);
        Sum(footer, QStringLiteral("dbcGroup") + field, field, s.Column.Left, s.Column.Width, FGroup);
        Sum(summary, QStringLiteral("dbcTotal") + field, field, s.Column.Left, s.Column.Width, nullptr);
    }
    // The caption is 103 - 2 = 101 mm wide, so it ends 2 mm before the Amount column.
    Caption(summary, QStringLiteral("pplGrandTotal"), QStringLiteral("Grand Total:"), FsTransDate.Left, FsAmount.Left - 2);
}

TrptBasicDef TrptFinancialSummary::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoFinancialSummary>()); }};
}

void TrptFinancialSummary::LoadData()
{
    // These go in before the inherited load, which would otherwise run with the parameters'
    // earlier values.
    Params().SetUseAccID(UseAccID);
    Params().SetDateTimeFrom(DateTimeFrom);
    Params().SetDateTimeTo(DateTimeTo);
    TrptAccountID::LoadData();
}

void TrptFinancialSummary::PrepareReport()
{
    TrptAccountID::PrepareReport();
    pplAccountCode->caption = UseAccID ? QStringLiteral("Account Code: ") + GetAccountDescription()
                                       : FinancialSummaryRangeCaption(GetDateTimeIsEnteredDate(), DateTimeFrom, DateTimeTo);
    // The bill description reaches 187 + 84 = 271 mm, past the portrait width, so showing it takes
    // landscape; otherwise its heading and field are both hidden.
    Report().page.orientation = IncludeBillDescription ? report::Orientation::Landscape : report::Orientation::Portrait;
    FBillDescrHeading->visible = IncludeBillDescription;
    FBillDescr->visible = IncludeBillDescription;
}

// Settles once for the whole group whether its rows show, from the AccID of the row current when
// the header prints. A kind that is not in the list gives a negative index and hides its rows;
// testing i first keeps that index away from GetItem. The group's sums are in the footer, which
// this leaves alone.
void TrptFinancialSummary::ppGroupHeaderBand1BeforePrint()
{
    const int accID = DataInterface().ViewDataset()->FieldByName(QStringLiteral("AccID")).AsInteger();
    const TOrvoFinancialSummaryRecList& kinds = GetTransactionList();
    const int i = kinds.IndexOf(accID);
    Report().Detail().visible = i >= 0 && kinds.GetItem(i)->ShowDetail;
}

// Writes each row of the dataset, even where the kind prints only as totals, and BillDescr whether
// or not the report shows it. The data must be loaded and FileName set beforehand.
void TrptFinancialSummary::printToTXT()
{
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    file.Header() << QStringLiteral("TransactionDate,DateEntered,Ref No,Acct No,Acct Name,User,Amount,VAT,Total,BillDescr");
    const QString q(TextQualifier);
    db::DataSet& ds = *DataInterface().ViewDataset();
    const auto text = [&](const char* Name) { return ds.FieldByName(QString::fromLatin1(Name)).AsString().trimmed(); };
    const auto stamp = [&](const char* Name) { return rtl::FormatDateTime(FsStampFormat, ds.FieldByName(QString::fromLatin1(Name)).AsDateTime()); };
    const auto money = [&](const char* Name) { return rtl::FormatCurr(bandcells::Money, ds.FieldByName(QString::fromLatin1(Name)).AsCurrency()); };
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The ten values follow the ten names in the header line, and both must change together.
        // The dates keep their seconds here, while the printed columns stop at minutes.
        const QStringList values{stamp("TransactionDate"), stamp("TimeStamped"), text("Reference"), text("AcctNo"), text("AcctName"),
                                 text("ContactName"),      money("Amount"),      money("VAT"),      money("Total"), text("BillDescr")};
        file.Detail() << q + values.join(q + QLatin1Char(',') + q) + q;
    }
    file.Footer() << QString() << QStringLiteral("* end OF FILE *");
    file.Execute();
}
