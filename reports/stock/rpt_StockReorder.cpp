/*
 * Loads and lays out two stock reports that share one form class and one data module. The data
 * module declares both stored-procedure queries, and ReportType decides which one is given
 * parameters and served as the view dataset. The report's constructor builds the bands once, and
 * the weekly subclass then changes texts, field names and ReportType on that finished layout. The
 * choices a caller sets stay in the data module until DoLoad copies them into the query and
 * PrepareReport shows them on the page, so they have to be set before the report is loaded.
 */
#include "rpt_StockReorder.h"
#include "un_StockReportText.h"
#include "platform/data/DataSet.h"

using stocklayout::Caption;
using stocklayout::Put;

namespace StockReorderParam {
// These names must match the ":name" placeholders in the SQL texts below. The constructor declares
// the parameters with them and DoLoad looks them up again, so a renamed one has to change in the
// SQL as well.
const QString CompanyIds = QStringLiteral("companyIds");
const QString ExcludeFaulty = QStringLiteral("ExcludeFaulty");
const QString OnlyOutOfStocks = QStringLiteral("OnlyOutOfStocks");
const QString FromOfficeID = QStringLiteral("FromOfficeID");
const QString ToOfficeIDs = QStringLiteral("ToOfficeIDs");
} // namespace StockReorderParam

TdmRptStockReorder::TdmRptStockReorder()
{
    qryViewStockReorderReport = AddQuery(QStringLiteral("qryViewStockReorderReport"),
                                         QStringLiteral("exec dbo.spViewStockReorderReport @companyIds = :companyIds, "
                                                        "@ExcludeFaulty = :ExcludeFaulty, @OnlyOutOfStocks = :OnlyOutOfStocks"),
                                         {{StockReorderParam::CompanyIds, db::FieldType::Memo},
                                          {StockReorderParam::ExcludeFaulty, db::FieldType::Boolean},
                                          {StockReorderParam::OnlyOutOfStocks, db::FieldType::Boolean}});
    // ExcludeFaulty is declared separately for each query, so setting it on one leaves the other
    // untouched.
    qryViewStockDistributionReport = AddQuery(QStringLiteral("qryViewStockDistributionReport"),
                                              QStringLiteral("exec dbo.spViewInterOfficeStockDistributionReport @FromOfficeID = :FromOfficeID, "
                                                             "@ToOfficeIDs = :ToOfficeIDs, @ExcludeFaulty = :ExcludeFaulty"),
                                              {{StockReorderParam::FromOfficeID, db::FieldType::Integer},
                                               {StockReorderParam::ToOfficeIDs, db::FieldType::Memo},
                                               {StockReorderParam::ExcludeFaulty, db::FieldType::Boolean}});
}

db::DataSet* TdmRptStockReorder::GetViewDataset()
{
    // DoLoad branches on the same ReportType test. The two must stay in step, or the dataset
    // served would not be the one whose parameters were filled.
    return ReportType == TStockReportType::srtStockReorder ? qryViewStockReorderReport : qryViewStockDistributionReport;
}

void TdmRptStockReorder::DoLoad()
{
    // Only the chosen query's parameters are filled. Summary goes to neither query because it only
    // hides the detail band, and OnlyOutOfStocks has no counterpart in the distribution query.
    if (ReportType == TStockReportType::srtStockReorder) {
        qryViewStockReorderReport->ParamByName(StockReorderParam::CompanyIds).SetAsString(CompanyIDs);
        qryViewStockReorderReport->ParamByName(StockReorderParam::ExcludeFaulty).SetAsBoolean(ExcludeFaultyUnits);
        qryViewStockReorderReport->ParamByName(StockReorderParam::OnlyOutOfStocks).SetAsBoolean(OnlyOutOfStocks);
    } else {
        // -1 goes as null: no sending branch.
        db::Param& from = qryViewStockDistributionReport->ParamByName(StockReorderParam::FromOfficeID);
        if (FromOfficeID == -1)
            from.Clear();
        else
            from.SetAsInteger(FromOfficeID);
        qryViewStockDistributionReport->ParamByName(StockReorderParam::ToOfficeIDs).SetAsString(ToOfficeIDs);
        qryViewStockDistributionReport->ParamByName(StockReorderParam::ExcludeFaulty).SetAsBoolean(ExcludeFaultyUnits);
    }
    // The inherited load comes last, so that it finds the parameters already filled.
    TdmReport::DoLoad();
}

TrptStockReorder::TrptStockReorder(QWidget* AOwner) : TrptInternal(AOwner)
{
    setObjectName(QStringLiteral("rptStockReorder"));
    using namespace report;
    report::Report& r = Report();
    Band& title = r.Title();
    title.height = 24;
    title.stretch = true;
    // Wide enough for "Branch to distribute FROM:".
    lblFor = &Caption(title, QStringLiteral("lblFor"), QStringLiteral("Report for:"), 0, 14, 50, 9);
    memFor = &Put<Memo>(title, QStringLiteral("memFor"), 52, 14, 80, 9);
    memFor->stretch = true;
    // Mark holds the address of a member pointer, which lets the loop create each check mark and
    // store it in its own field for PrepareReport to use.
    const struct {
        const char* Name;
        const char* Text;
        double Left;
        CheckMark** Mark;
    } checks[] = {{"lblSummary", "Summary?: ", 124, &chkSummary},
                  {"lblExcludeFaulty", "Exclude Faulty:", 124, &chkExcludeFaulty},
                  {"lblOnlyOutOfStock", "Only out of stock?", 124, &chkOnlyOutOfStock}};
    double top = 14;
    // The check mark takes its label's name with the first three letters swapped, so "lblSummary"
    // gives "chkSummary". The rows start at 14, 18.5 and 23.
    for (const auto& c : checks) {
        Caption(title, QString::fromLatin1(c.Name), QString::fromLatin1(c.Text), c.Left, top, 40, 8);
        *c.Mark = &title.Add<CheckMark>(QString::fromLatin1(c.Name).replace(0, 3, QStringLiteral("chk")));
        (*c.Mark)->SetBounds(166, top, 4, 4);
        top += 4.5;
    }

    Band& header = r.PageHeader();
    header.height = 9;
    Caption(header, QStringLiteral("lblStockItem"), QStringLiteral("Stock Item:"), 0, 4.5, 40);
    // The first text of each entry is the dataset field name and also the stem of the control
    // names. The other two are the upper and lower heading lines. The table is used again below
    // for the totals and detail values, so a new column needs only one new entry here.
    const char* const headings[][3] = {{"UnitsOnHand", "Units on", "Hand:"}, {"UnitsFaulty", "Faulty", "Units:"},
                                       {"holdLevel", "Holding", "Level:"},   {"reorderLevel", "Reorder", "Level:"},
                                       {"UnitsRequired", "Units", "Required:"}};
    // Five columns of 18 start at 94, 112, 130, 148 and 166, and end at 184.
    double left = 94;
    for (const auto& h : headings) {
        Caption(header, QStringLiteral("lbl%1a").arg(QString::fromLatin1(h[0])), QString::fromLatin1(h[1]), left, 0.5, 18, 8, true);
        Caption(header, QStringLiteral("lbl%1b").arg(QString::fromLatin1(h[0])), QString::fromLatin1(h[2]), left, 4.5, 18, 8, true);
        left += 18;
    }

    Group& outer = r.AddGroup(QStringLiteral("grpSupplier"));
    outer.breakField = QStringLiteral("Supplier");
    outer.keepTogether = true;
    outer.Header().height = 5;
    dbtOuter = &Put<DataText>(outer.Header(), QStringLiteral("dbtSupplier"), 0, 0.5, 120, 9);
    dbtOuter->fieldName = QStringLiteral("Supplier");
    dbtOuter->font.bold = true;
    dbtOuter->font.underline = true;
    Group& item = r.AddGroup(QStringLiteral("grpStockItem"));
    item.breakField = QStringLiteral("Description");
    item.keepTogether = true;
    item.Header().height = 4.5;
    item.Header().stretch = true;
    // The description may wrap, so both the memo and its band stretch.
    auto& description = Put<DataMemo>(item.Header(), QStringLiteral("dbmDescription"), 0, 0.3, 90);
    description.fieldName = QStringLiteral("Description");
    description.stretch = true;
    Band& detail = r.Detail();
    detail.height = 4.2;
    // The background shape repeats the detail band's height, so change both together.
    ppShapeDetailBackground->height = 4.2;
    auto& office = Put<DataText>(detail, QStringLiteral("dbtOffice"), 6, 0.2, 84);
    office.fieldName = QStringLiteral("Office");
    office.font.italic = true;
    // Starting again at 94 with the same step puts each total and value under its heading.
    left = 94;
    for (const auto& h : headings) {
        const QString field = QString::fromLatin1(h[0]);
        auto& sum = Put<Calc>(item.Header(), QStringLiteral("dbc") + field, left, 0.3, 18, 8, true);
        sum.fieldName = field;
        // The total starts afresh with each stock item. It stands in the group's header, above the
        // rows it adds up, and therefore has to look ahead.
        sum.resetGroup = &item;
        sum.lookAhead = true;
        sum.font.bold = true;
        Put<DataText>(detail, QStringLiteral("dbt") + field, left, 0.2, 18, 8, true).fieldName = field;
        left += 18;
    }
    SetSubTitle(QStringLiteral("Stock Reorder Report"));
    SetReportTitle(QStringLiteral("Supplier Stock Reorder (Monthly)"));
}

// Stores the "for" field's name only, since its text is read from the data in PrepareReport. The
// caption and the outer text's field change at once, so dbtOuter and lblFor must already exist.
void TrptStockReorder::SetForLine(const QString& Caption, const QString& Field, const QString& GroupField)
{
    lblFor->caption = Caption;
    FForField = Field;
    dbtOuter->fieldName = GroupField;
}

// Needs a loaded dataset, because the "for" text comes from its first row.
void TrptStockReorder::PrepareReport()
{
    TrptInternal::PrepareReport();
    TdmRptStockReorder& p = Params();
    // A summary prints the stock items' totals only.
    Report().Detail().visible = !p.Summary;
    chkSummary->checked = p.Summary;
    chkExcludeFaulty->checked = p.ExcludeFaultyUnits;
    chkOnlyOutOfStock->checked = p.OnlyOutOfStocks;
    db::DataSet& ds = *DataInterface().ViewDataset();
    // The field is read from the current row, so the dataset is moved to the first one beforehand.
    ds.First();
    // Each CR LF pair starts a new memo line, so "A\r\nB" prints as two lines. A lone line feed
    // does not split, and an empty text gives one empty line.
    memFor->lines = ds.FieldByName(FForField).AsString().split(QStringLiteral("\r\n"));
}

// The base constructor has already built the layout with the reorder report's name, titles and
// fields, and these calls replace them. ReportType has to change here, before any load, for the
// distribution query to be the one that runs.
TRptInterOfficeStockDistributionWeekly::TRptInterOfficeStockDistributionWeekly(QWidget* AOwner) : TrptStockReorder(AOwner)
{
    setObjectName(QStringLiteral("rptInterOfficeStockDistributionWeekly"));
    Params().ReportType = TStockReportType::srtInterOfficeStockDistribution;
    SetForLine(QStringLiteral("Branch to distribute FROM:"), QStringLiteral("OfficeFrom"), QStringLiteral("OfficeTo"));
    SetSubTitle(QStringLiteral("Inter-Office Stock Distribution"));
    SetReportTitle(QStringLiteral("Inter-Office Stock Distribution (Weekly)"));
}
