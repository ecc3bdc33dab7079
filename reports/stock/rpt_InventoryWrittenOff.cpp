/*
 * Builds the report of stock write-offs: one stored procedure supplies the rows and a banded page
 * shows them, one group for each write-off. The report's setters store the company and period in
 * the data module, whose DoLoad copies them to the query before the base load. The constructor
 * only places the controls and binds them to columns by name, so renaming a column of the
 * procedure means changing the layout, the group break and the text export together. PrepareReport
 * fills the captions that depend on the parameters and the loaded rows. printToTXT walks the same
 * dataset to write the CSV.
 */
#include "rpt_InventoryWrittenOff.h"
#include "un_StockReportText.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "core/data/un_dbProcedures.h"
#include "core/session/un_Global.h"
#include "parties/companies/un_Companies.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

using stocklayout::Caption;
using stocklayout::Put;

namespace WrittenOffParam {
// These must equal the colon markers in the SQL text; the constructor declares the parameters with
// them and DoLoad finds them again by the same constants.
const QString OwnerCompanyID = QStringLiteral("OwnerCompanyID");
const QString FromDT = QStringLiteral("fromDT");
const QString ToDT = QStringLiteral("toDT");
} // namespace WrittenOffParam

TdmRPTStockWrittenOff::TdmRPTStockWrittenOff()
{
    qryViewInventoryWrittenOffReport =
        AddQuery(QStringLiteral("qryViewInventoryWrittenOffReport"),
                 QStringLiteral("exec dbo.spViewInventoryWrittenOffReport @OwnerCompanyID = :OwnerCompanyID, @fromDT = :fromDT, @toDT = :toDT"),
                 {{WrittenOffParam::OwnerCompanyID, db::FieldType::Integer},
                  {WrittenOffParam::FromDT, db::FieldType::DateTime},
                  {WrittenOffParam::ToDT, db::FieldType::DateTime}});
}

db::DataSet* TdmRPTStockWrittenOff::GetViewDataset() { return qryViewInventoryWrittenOffReport; }

// The fields reach the query here and nowhere else, and must do so before the base load. Setting
// one afterwards leaves the loaded rows as they are, while Heading already shows the new dates.
void TdmRPTStockWrittenOff::DoLoad()
{
    qryViewInventoryWrittenOffReport->ParamByName(WrittenOffParam::FromDT).SetAsDateTime(FromDT);
    qryViewInventoryWrittenOffReport->ParamByName(WrittenOffParam::ToDT).SetAsDateTime(ToDT);
    // Sent as the number: -1 is every owner company.
    qryViewInventoryWrittenOffReport->ParamByName(WrittenOffParam::OwnerCompanyID).SetAsInteger(OwnerCompanyID);
    TdmReport::DoLoad();
}

TrptInventoryWrittenOff::TrptInventoryWrittenOff(QWidget* AOwner) : TrptInternal(AOwner)
{
    setObjectName(QStringLiteral("rptInventoryWrittenOff"));
    using namespace report;
    report::Report& r = Report();
    Band& title = r.Title();
    title.height = 26;
    // Stays empty here, like the owner name below, because its text depends on parameters set
    // after construction; PrepareReport fills both.
    lblHeading = &Caption(title, QStringLiteral("lblHeading"), QString(), 0, 14, 184.6, 10);
    Caption(title, QStringLiteral("lblOwner"), QStringLiteral("Owner: "), 0, 20, 14);
    lblOwnerCompanyName = &Caption(title, QStringLiteral("lblOwnerCompanyName"), QString(), 14, 20, 120);

    Band& header = r.PageHeader();
    header.height = 5;
    // Left and Width are repeated by the detail cells further down, so move a heading and its cell
    // together. Columns stand 2 apart: Item covers 0 to 50 and S/N starts at 52.
    const struct {
        const char* Name;
        const char* Text;
        double Left, Width;
        bool Right;
    } headings[] = {{"lblItem", "Item", 0, 50, false},          {"lblSN", "S/N", 52, 34, false},
                    {"lblInvNo", "Inv. No.", 88, 24, false},    {"lblSourceAcct", "Source Acct", 114, 26, false},
                    {"lblPrice", "Price (Excl)", 142, 20, true}, {"lblPurchaseDate", "Purchase Date", 164, 20, false}};
    for (const auto& h : headings)
        Caption(header, QString::fromLatin1(h.Name), QString::fromLatin1(h.Text), h.Left, 0.5, h.Width, 8, h.Right);

    Group& writeOff = r.AddGroup(QStringLiteral("grpWriteOff"));
    // A new header starts when this value changes from one row to the next, so the rows of one
    // write-off must arrive next to each other.
    writeOff.breakField = QStringLiteral("InventoryWriteOffID");
    writeOff.keepTogether = true;
    Band& groupHeader = writeOff.Header();
    groupHeader.height = 9;
    // The band has to stretch as well as the notes memo inside it, so that long notes get room
    // beyond the fixed height of 9.
    groupHeader.stretch = true;
    Caption(groupHeader, QStringLiteral("lblDate"), QStringLiteral("Date:"), 0, 0.5, 10);
    auto& stamp = Put<DataText>(groupHeader, QStringLiteral("dbtTimeStamped"), 10, 0.5, 24);
    stamp.fieldName = QStringLiteral("timeStamped");
    stamp.displayFormat = QStringLiteral("YYYY-MM-DD");
    Caption(groupHeader, QStringLiteral("lblUser"), QStringLiteral("User:"), 36, 0.5, 10);
    Put<DataText>(groupHeader, QStringLiteral("dbtWrittenOffBy"), 46, 0.5, 50).fieldName = QStringLiteral("WrittenOffBy");
    Put<DataText>(groupHeader, QStringLiteral("dbtReason"), 98, 0.5, 86).fieldName = QStringLiteral("Reason");
    auto& notes = Put<DataMemo>(groupHeader, QStringLiteral("dbmNotes"), 10, 4.8, 174);
    notes.fieldName = QStringLiteral("Notes");
    notes.stretch = true;

    Band& detail = r.Detail();
    detail.height = 4.5;
    detail.stretch = true;
    // Matches the height given to the detail band, so the row background covers an unstretched row
    // exactly.
    ppShapeDetailBackground->height = 4.5;
    auto& item = Put<DataMemo>(detail, QStringLiteral("dbmStockDescr"), 0, 0.3, 50);
    item.fieldName = QStringLiteral("StockDescr");
    item.stretch = true;
    const struct {
        const char* Name;
        const char* Field;
        const char* Format;
        double Left, Width;
        bool Right;
    } cells[] = {{"dbtSerialNo", "SerialNo", "", 52, 34, false},     {"dbtInvoiceNo", "InvoiceNo", "", 88, 24, false},
                 {"dbtSourceAcct", "SourceAcct", "", 114, 26, false}, {"dbtPrice", "Price", "##,0.00", 142, 20, true},
                 {"dbtPurchaseDate", "PurchaseDate", "yyyy/mm/dd", 164, 20, false}};
    for (const auto& c : cells) {
        auto& t = Put<DataText>(detail, QString::fromLatin1(c.Name), c.Left, 0.3, c.Width, 8, c.Right);
        t.fieldName = QString::fromLatin1(c.Field);
        t.displayFormat = QString::fromLatin1(c.Format);
    }

    Band& summary = r.Summary();
    summary.height = 6;
    Caption(summary, QStringLiteral("lblGrandTotal"), QStringLiteral("Grand Total for Report:"), 100, 1, 40);
    // Shares the left edge, width and right alignment of the Price column, 142 to 162, so the
    // total stands under the prices it adds up.
    auto& total = Put<Calc>(summary, QStringLiteral("dbcGrandTotal"), 142, 1, 20, 8, true);
    total.fieldName = QStringLiteral("Price");
    total.displayFormat = QStringLiteral("##,0.00");
    total.font.bold = true;

    SetSubTitle(QStringLiteral("Stock Written-Off"));
    SetReportTitle(QStringLiteral("Stock Written-Off"));
}

QString TrptInventoryWrittenOff::Heading() const
{
    // The date getters are not const, as they go through the data interface; the cast only lets
    // them be called, and nothing is changed.
    auto& self = *const_cast<TrptInventoryWrittenOff*>(this);
    // The user's own company, whichever owner company is reported.
    auto company = std::dynamic_pointer_cast<IOrvoCompany>(OrvoGlobals().GetCurrentUserCompany());
    // The three texts go into one arg call, which replaces the markers in a single pass: a company
    // name containing "%2" is not filled in again. Without a current company the first text is
    // empty. Dates read as in "from 2024/01/01 to 2024/01/31".
    return QStringLiteral("%1 Inventory Write-Offs from %2 to %3")
        .arg(company ? company->GetDisplayAs() : QString(), rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), self.GetFromDT()),
             rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), self.GetToDT()));
}

void TrptInventoryWrittenOff::PrepareReport()
{
    lblHeading->caption = Heading();
    // The title prints before the first row: the owner is read from it here.
    db::DataSet& ds = *DataInterface().ViewDataset();
    // Loading or an earlier pass may have left the cursor on another row, so it is moved to the
    // first before the name is read.
    ds.First();
    lblOwnerCompanyName->caption = ds.FieldByName(QStringLiteral("OwnerCompanyName")).AsString();
    TrptInternal::PrepareReport();
}

void TrptInventoryWrittenOff::printToTXT()
{
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    file.Header() << QStringLiteral("OwnerCompany,TimeStamped,WrittenOffBy,Reason,SerialNo,StockDescr,Price,SourceAcct,PurchaseDate,InvoiceNo,Notes");
    // Same order as the header line above, 11 names in each; a column added to one has to be added
    // at the same place in the other.
    const QStringList fields{QStringLiteral("OwnerCompanyName"), QStringLiteral("TimeStamped"), QStringLiteral("WrittenOffBy"),
                             QStringLiteral("Reason"),           QStringLiteral("SerialNo"),    QStringLiteral("StockDescr"),
                             QStringLiteral("Price"),            QStringLiteral("SourceAcct"),  QStringLiteral("PurchaseDate"),
                             QStringLiteral("InvoiceNo"),        QStringLiteral("Notes")};
    db::DataSet& ds = *DataInterface().ViewDataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList values;
        for (const QString& name : fields) {
            const db::Field& f = ds.FieldByName(name);
            // The date form is chosen by the field's type, not its name, so a further date column
            // needs no special case. Each value is quoted before joining, so that a comma inside a
            // reason or note does not start a new column.
            values << QuotedWhenNeeded(f.DataType() == db::FieldType::DateTime ? dbproc::GetDBDateTimeFieldAsCompactString(f) : f.AsString());
        }
        file.Detail() << values.join(QLatin1Char(','));
    }
    file.Execute();
}
