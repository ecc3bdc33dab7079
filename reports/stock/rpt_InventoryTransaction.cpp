/*
 * Prints a delivery note for one stock transaction and writes its items to a text file. Loading
 * runs in two stages: the transaction number finds the transaction row, whose ID then selects the
 * entries. The report's LoadData afterwards reads the parties, user and time from that row and
 * fills the title texts, which printToTXT uses again. The transaction number must therefore be set
 * first, then the data loaded, and only then the output produced.
 */
#include "rpt_InventoryTransaction.h"
#include "un_StockReportText.h"
#include "reporting/bases/un_ReportLook.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "core/system/un_Paths.h"
#include "customers/record/un_Customers.h"
#include "shell/users/un_Users.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

// Shared by the printed note and the text file, so both show the time in the same form.
const QString StampFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");

using stocklayout::Caption;
using stocklayout::Put;

// Reads an integer from the current row and gives -1 when the dataset is closed, has no rows or
// holds null in the field. Callers can thus ask for an ID before anything is loaded.
int RowInt(const db::DataSet& Ds, const char* Name)
{
    if (!Ds.Active() || Ds.IsEmpty())
        return -1;
    const db::Field& f = Ds.FieldByName(QString::fromLatin1(Name));
    return f.IsNull() ? -1 : f.AsInteger();
}

// Gives "name (account number)" on one line for the text file. The -1 that RowInt returns for a
// missing party becomes an empty text without any lookup.
QString PartyText(int CustID)
{
    if (CustID == -1)
        return {};
    auto customer = rptlook::NewObject<IOrvoCustomer>();
    customer->Load(CustID);
    return customer->GetAcctName() + QStringLiteral(" (") + customer->GetAcctNo() + QLatin1Char(')');
}

} // namespace

namespace TranNoteParam {
// These names must match the placeholders after the colon in the SQL text below, since the values
// are bound by name.
const QString InvTranNo = QStringLiteral("InvTranNo");
const QString InvTranID = QStringLiteral("InvTranID");
} // namespace TranNoteParam

TdmInventoryTransactionReport::TdmInventoryTransactionReport()
{
    qryGetTranForEntry = AddQuery(QStringLiteral("qryGetTranForEntry"), QStringLiteral("exec dbo.spGetInventoryTranForEntry @InvTranNo = :InvTranNo"),
                                  {{TranNoteParam::InvTranNo, db::FieldType::String}});
    qryViewEntriesForTran = AddQuery(QStringLiteral("qryViewEntriesForTran"),
                                     QStringLiteral("exec dbo.spViewInventoryTranEntriesForTran @InvTranID = :InvTranID"),
                                     {{TranNoteParam::InvTranID, db::FieldType::Integer}});
}

// Opens the transaction query first, because the entries query needs the ID it returns. The query
// is closed before its parameter changes, so that opening it runs it again for the new number. If
// no transaction is found, RowInt passes on -1. The base load comes last, once the second
// parameter is in place.
void TdmInventoryTransactionReport::DoLoad()
{
    qryGetTranForEntry->Close();
    qryGetTranForEntry->ParamByName(TranNoteParam::InvTranNo).SetAsString(TransactionNo);
    qryGetTranForEntry->Open();
    qryViewEntriesForTran->ParamByName(TranNoteParam::InvTranID).SetAsInteger(RowInt(*qryGetTranForEntry, "InvTranID"));
    TdmReport::DoLoad();
}

// These getters read the loaded transaction row directly and keep no copy, so they give -1 until
// the load has run.
int TOrvoInventoryTransactionReport::GetSrcCustID() const { return RowInt(Transaction(), "SrcCustID"); }
int TOrvoInventoryTransactionReport::GetDestCustID() const { return RowInt(Transaction(), "DestCustID"); }
int TOrvoInventoryTransactionReport::GetUserID() const { return RowInt(Transaction(), "ContactID"); }

rtl::TDateTime TOrvoInventoryTransactionReport::GetTimestamped() const
{
    // Makes the same checks for an open, filled dataset as RowInt, but falls back to a zero date.
    const db::DataSet& t = Transaction();
    return t.Active() && !t.IsEmpty() ? t.FieldByName(QStringLiteral("Timestamped")).AsDateTime() : rtl::TDateTime(0);
}

// Creates the layout with empty party, user and date fields and keeps pointers to them, since
// their contents are known only after LoadData.
TrptInventoryTransaction::TrptInventoryTransaction(QWidget* AOwner) : TrptExternal(AOwner)
{
    setObjectName(QStringLiteral("rptInventoryTransaction"));
    using namespace report;
    report::Report& r = Report();
    Band& title = r.Title();
    title.height = 60;
    title.stretch = true;
    Caption(title, QStringLiteral("lblDeliveredTo"), QStringLiteral("Delivered To:"), 0, 28, 30, 9);
    FDestMemo = &Put<Memo>(title, QStringLiteral("memDeliveredTo"), 32, 28, 60, 9);
    FDestMemo->stretch = true;
    Caption(title, QStringLiteral("lblDeliveredFrom"), QStringLiteral("Delivered From:"), 95, 28, 30, 9);
    FSourceMemo = &Put<Memo>(title, QStringLiteral("memDeliveredFrom"), 124, 28, 60, 9);
    FSourceMemo->stretch = true;
    Caption(title, QStringLiteral("lblProcessedBy"), QStringLiteral("Processed By:"), 0, 48, 30, 9);
    FUser = &Put<Label>(title, QStringLiteral("lblUser"), 32, 48, 60, 9);
    Caption(title, QStringLiteral("lblDateCaption"), QStringLiteral("Date:"), 95, 48, 30, 9);
    FDate = &Put<Label>(title, QStringLiteral("lblDate"), 124, 48, 60, 9);
    FReference = &Caption(title, QStringLiteral("lblReferenceNumber"), QStringLiteral("Reference Number: "), 0, 54, 120, 9);

    const struct {
        const char* Name;
        const char* Text;
        double Left, Width;
    } headings[] = {{"lblItem", "Item", 1, 60}, {"lblSerialNumber", "Serial Number", 62, 44}, {"lblHTN", "HTN", 107, 28},
                    {"lblIMEIs", "IMEI(s)", 136, 48}};
    for (const auto& h : headings) {
        auto& l = ppRegionColumnHeadings->Add<Label>(QString::fromLatin1(h.Name));
        l.caption = QString::fromLatin1(h.Text);
        l.SetBounds(h.Left, 2.5, h.Width, 4);
        l.font = {QStringLiteral("Arial"), 9, true};
    }

    Group& item = r.AddGroup(QStringLiteral("grpItem"));
    // The group breaks when Item changes, so the rows have to come sorted by item for each one to
    // get a single unit count.
    item.breakField = QStringLiteral("Item");
    Band& footer = item.Footer();
    footer.height = 6;
    Caption(footer, QStringLiteral("lblNoOfUnits"), QStringLiteral("No. Of Units:"), 1, 1, 30, 9);
    // Counts the serial numbers and starts over for every item. It sits in the footer, after the
    // rows it counts, so it needs no look-ahead.
    auto& units = Put<Calc>(footer, QStringLiteral("dbcNoOfUnits"), 32, 1, 20, 9);
    units.calc = CalcKind::Count;
    units.fieldName = QStringLiteral("SerialNo");
    units.resetGroup = &item;
    units.font.bold = true;

    Band& detail = r.Detail();
    detail.stretch = true;
    const struct {
        const char* Name;
        const char* Field;
        double Left, Width;
    } cells[] = {{"dbtItem", "Item", 1, 60}, {"dbtSerialNo", "SerialNo", 62, 44}, {"dbtHTN", "HTbarcodeNumber", 107, 28}};
    for (const auto& c : cells)
        Put<DataText>(detail, QString::fromLatin1(c.Name), c.Left, 0.2, c.Width, 9).fieldName = QString::fromLatin1(c.Field);
    auto& imeis = Put<DataMemo>(detail, QStringLiteral("dbmIMEIs"), 136, 0.2, 48, 9);
    imeis.fieldName = QStringLiteral("IMEIs");
    imeis.stretch = true;

    Band& summary = r.Summary();
    summary.height = 34;
    summary.stretch = true;
    Caption(summary, QStringLiteral("lblReceived"), QStringLiteral("Received in good order by:"), 0, 4, 80, 9);
    double top = 11;
    for (const char* line : {"Signature:", "Capacity:", "Date:"}) {
        Caption(summary, QStringLiteral("lblSign") + QString::fromLatin1(line).chopped(1), QString::fromLatin1(line), 0, top, 25, 9);
        summary.Add<Line>(QStringLiteral("lnSign") + QString::fromLatin1(line).chopped(1)).SetBounds(26, top + 4, 80, 0.3);
        top += 6;
    }
    FMessage = &Put<Memo>(summary, QStringLiteral("memMessage"), 0, 30, 184.6, 9);
    FMessage->font.italic = true;
    FMessage->stretch = true;
}

// Sets the number for the query and the printed reference together. LoadData does not refresh the
// caption, so a number set only through Params() would leave the old reference on the page.
void TrptInventoryTransaction::SetTransactionNo(const QString& Value)
{
    Params().SetTransactionNo(Value);
    FReference->caption = QStringLiteral("Reference Number: ") + Value;
}

QString TrptInventoryTransaction::GetMessage() const { return FMessage->lines.join(QStringLiteral("\r\n")); }
// Splits at the same separator that GetMessage joins with, so a text of several lines is returned
// as it was set.
void TrptInventoryTransaction::SetMessage(const QString& Value) { FMessage->lines = Value.split(QStringLiteral("\r\n")); }

// Builds the address block for one party: name with account number, the street lines, then the
// city. The city is left out when empty so that the block does not end in a blank line. The memos
// showing it stretch with the number of lines.
QStringList TrptInventoryTransaction::PartyLines(int CustID)
{
    auto customer = rptlook::NewObject<IOrvoCustomer>();
    customer->Load(CustID);
    QStringList lines{customer->GetAcctName() + QStringLiteral(" (") + customer->GetAcctNo() + QLatin1Char(')')};
    const rtl::TStringList& street = customer->GetStreetAddress();
    for (int i = 0; i < street.Count(); ++i)
        lines << street[i];
    if (!customer->GetStreetCity().isEmpty())
        lines << customer->GetStreetCity();
    return lines;
}

QString TrptInventoryTransaction::GetAuditDescription() const
{
    // The base text is trimmed and then closed with one carriage return, so the transaction number
    // starts on its own line; an empty base text adds no separator.
    QString out = TrptExternal::GetAuditDescription().trimmed();
    if (!out.isEmpty())
        out += QLatin1Char('\r');
    auto* self = const_cast<TrptInventoryTransaction*>(this);
    return out + (QStringLiteral("Transaction No: ") + self->GetTransactionNo()).trimmed() + QLatin1Char('\r');
}

void TrptInventoryTransaction::LoadData()
{
    // The base load must come first, as every ID and the timestamp used below are read from the
    // transaction row it fetches.
    TrptExternal::LoadData();
    TOrvoInventoryTransactionReport& p = Params();
    FDestMemo->lines = PartyLines(p.GetDestCustID());
    FSourceMemo->lines = PartyLines(p.GetSrcCustID());
    FDestParty = PartyText(p.GetDestCustID());
    FSourceParty = PartyText(p.GetSrcCustID());
    // The equipment's owner is the company of the account it left.
    auto source = rptlook::NewObject<IOrvoCustomer>();
    source->Load(p.GetSrcCustID());
    // The company has to be set before the next line asks for its display name, and before
    // ApplyCompanyDetails() further down. The message is written on every load, so a different
    // text must be set after loading.
    SetCompanyID(source->GetCompanyID());
    SetMessage(QStringLiteral("Equipment remains the property of %1").arg(Company().GetDisplayAs()));
    auto user = rptlook::NewObject<IOrvoUser>();
    user->Load(p.GetUserID());
    FUser->caption = user->GetFullName();
    FDate->caption = rtl::FormatDateTime(StampFormat, p.GetTimestamped());
    ApplyCompanyDetails();
    // Only a positive office ID is looked up; for an account without one, the office steps are
    // skipped altogether.
    if (source->GetOfficeID() > 0) {
        LoadOffice(source->GetOfficeID());
        LoadOfficeAddress();
    }
}

void TrptInventoryTransaction::PrepareReport()
{
    TrptExternal::PrepareReport();
    // Assigned after the base call, so this name is the one that counts. printToTXT writes to
    // FileName, so the report has to be prepared before the file is made.
    FileName = TOrvoPaths::UserTempFolder() + QLatin1Char('/') + GetReportTitle() + GetTimeStamp() + QStringLiteral(".txt");
}

// Takes the user name from the printed label and the parties from the texts LoadData stored, so it
// depends on a finished load.
void TrptInventoryTransaction::printToTXT()
{
    TOrvoInventoryTransactionReport& p = Params();
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    // The parties print as on the note's letterhead: account name and number.
    file.Header() << QStringLiteral("Transaction No: ") + p.GetTransactionNo() << QStringLiteral("Processed by:   ") + FUser->caption
                  << QStringLiteral("From:           ") + FSourceParty << QStringLiteral("To:             ") + FDestParty
                  << QStringLiteral("Timestamp:      ") + rtl::FormatDateTime(StampFormat, p.GetTimestamped()) << QString()
                  << QStringLiteral("Item,SerialNo,Description");
    db::DataSet& ds = *DataInterface().ViewDataset();
    // Each of the three values is wrapped in the qualifier, so a comma inside an item or
    // description does not split the column.
    const QString q = TextQualifier;
    for (ds.First(); !ds.Eof(); ds.Next())
        file.Detail() << q + ds.FieldByName(QStringLiteral("Item")).AsString() + q + QLatin1Char(',') + q
                             + ds.FieldByName(QStringLiteral("SerialNo")).AsString() + q + QLatin1Char(',') + q
                             + ds.FieldByName(QStringLiteral("Description")).AsString() + q;
    file.Footer() << QString() << QStringLiteral("* end OF FILE *");
    file.Execute();
}

// The given colour is ignored on purpose of the layout: the heading bar here takes the light
// background, so its text stays black.
void TrptInventoryTransaction::SetColumnHeadingsFontColour(const QColor&) { TrptExternal::SetColumnHeadingsFontColour(Qt::black); }

// After the base class has applied the dark colour, the heading bar is painted with the light one
// again, or white while no valid light colour is set. The order matters, as the bar must end up
// light.
void TrptInventoryTransaction::SetDarkBackground(const QColor& Value)
{
    TrptExternal::SetDarkBackground(Value);
    SetColour(GetLightBackground().isValid() ? GetLightBackground() : QColor(Qt::white), {ppRegionColumnHeadings});
}

void TrptInventoryTransaction::SetLightBackground(const QColor& Value)
{
    TrptExternal::SetLightBackground(Value);
    // Repaints the bar here as well, so it ends up light whichever of the two background setters
    // is called last.
    SetColour(Value, {ppRegionColumnHeadings});
}
