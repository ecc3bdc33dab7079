/*
 * Prints stock grouped by office, account and stock item, with serial-number lines below, and
 * writes the same rows as a delimited text file. The constructor builds every column once and
 * sorts the objects into lists by what they show; PrepareReport later switches whole lists on or
 * off from the parameters, FPriceToShow and FHideUnits. Filters and detail levels live in the
 * parameter object reached through Params(), so they have to be set before the report is prepared.
 * SearchCriteria turns the filters into text, which both the printed page and the text file carry
 * at the top.
 */
#include "rpt_InventoryLocation.h"
#include "un_StockReportText.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/record/un_Customers.h"
#include "inventory/classifications/un_StockClassifications.h"
#include "inventory/stock/un_OrvoStock.h"
#include "parties/accounttypes/un_CustTypes.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {

const QString MoneyFormat = QStringLiteral("#,###,##0.00");
const QString UnitsFormat = QStringLiteral("#0,");

using stocklayout::Caption;
using stocklayout::Put;

// Adds a right-aligned calculated field to a band. With a Reset group the figure restarts for each
// group, and lookAhead is switched on because these totals sit in group headers, which print
// before the rows they add up. A null Reset gives a figure over the whole report, as the summary
// band needs, and no look-ahead.
report::Calc& Total(report::Band& Band, const QString& Name, const QString& Field, report::CalcKind Kind, report::Group* Reset,
                    const QString& Format, double Left)
{
    auto& c = Put<report::Calc>(Band, Name, Left, 0.3, 24, 8, true);
    c.fieldName = Field;
    c.calc = Kind;
    c.resetGroup = Reset;
    c.lookAhead = Reset != nullptr;
    c.displayFormat = Format;
    return c;
}

// The account "(number)name" of a customer ID.
QString AccountText(int CustID)
{
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(CustID);
    return QStringLiteral("Account:(%1)%2").arg(customer->GetAcctNo(), customer->GetAcctName());
}

// Creates a fresh domain object and loads it by ID, so a criterion can fetch a description in a
// single expression. Each call loads again; nothing is kept between calls.
template <class I> std::shared_ptr<I> Loaded(int ID)
{
    auto o = TOrvoDomainObjectFactory::GetInstance().Create<I>();
    o->Load(ID);
    return o;
}

// Both means the filter does not restrict anything, so it yields an empty string that
// SearchCriteria leaves out. For the word "Faulty", Yes gives "Faulty" and No gives "Not Faulty".
QString ThreeWay(TOrvoYesNoBoth Value, const QString& Word)
{
    switch (Value) {
    case TOrvoYesNoBoth::ynbYes: return Word;
    case TOrvoYesNoBoth::ynbNo: return QStringLiteral("Not ") + Word;
    case TOrvoYesNoBoth::ynbBoth: break;
    }
    return {};
}

QString YesNo(const db::Field& Field) { return Field.AsBoolean() ? QStringLiteral("Yes") : QStringLiteral("No"); }

// None leaves the switch and shares the final return, so there is a result for every path. The
// same words go into the criteria and the audit text.
QString PriceName(TPriceToShow Value)
{
    switch (Value) {
    case TPriceToShow::Retail: return QStringLiteral("Retail");
    case TPriceToShow::Cost: return QStringLiteral("Cost");
    case TPriceToShow::None: break;
    }
    return QStringLiteral("None");
}

} // namespace

// Builds the layout once, with every column present. An object that should come and go with the
// serial numbers, units, prices or count columns must be pushed into the matching list here, since
// PrepareReport only reaches it through that list. Objects in no list stay as they are created,
// unless their band is hidden.
TrptInventoryLocation::TrptInventoryLocation(QWidget* AOwner) : TrptInternal(AOwner)
{
    setObjectName(QStringLiteral("rptInventoryLocation"));
    using namespace report;
    report::Report& r = Report();

    Band& title = r.Title();
    title.stretch = true;
    title.height = 24;
    auto& box = title.Add<Shape>(QStringLiteral("ppShapeCriteria"));
    box.SetBounds(0, 13.5, 184.6, 9);
    box.brushColor = QColor(0xE0, 0xE0, 0xE0);
    box.penVisible = false;
    // The criteria memo grows with the number of filters and the title band grows with it, so the
    // box has to follow the band to stay behind all the text.
    box.stretchWithBand = true;
    Caption(title, QStringLiteral("lblSearchCriteria"), QStringLiteral("Search Criteria:"), 1, 14, 40);
    ppMemoCriteria = &Put<Memo>(title, QStringLiteral("ppMemoCriteria"), 1, 18.5, 182);
    ppMemoCriteria->stretch = true;

    Band& header = r.PageHeader();
    // Office, account and stock item headings step down a line each; the serial-number headings take the line below them.
    header.height = 17;
    // The left offsets 0, 4 and 8 match those of the office, account and stock texts in the group
    // headers below, so each heading lines up with its level. Change them in pairs.
    FOfficeHeading = &Caption(header, QStringLiteral("lblOffice"), QStringLiteral("Office"), 0, 0, 40);
    FAccountHeading = &Caption(header, QStringLiteral("lblAccount"), QStringLiteral("Account"), 4, 4, 40);
    FStockHeading = &Caption(header, QStringLiteral("lblStockItem"), QStringLiteral("Stock Item"), 8, 8, 40);
    FPriceObjects.push_back(&Caption(header, QStringLiteral("lblAverageValue"), QStringLiteral("Average Value"), 110, 0, 24, 8, true));
    FPriceObjects.push_back(&Caption(header, QStringLiteral("lblTotalValue"), QStringLiteral("Total Value"), 136, 0, 24, 8, true));
    FUnitObjects.push_back(&Caption(header, QStringLiteral("lblNoUnits"), QStringLiteral("No Units"), 162, 0, 22, 8, true));
    const struct {
        const char* Name;
        const char* Text;
        double Left, Width;
    } serialHeadings[] = {{"lblSerialNo", "Serial No", 12, 34}, {"lblHTN", "HTN", 48, 22}, {"lblTimestamp", "Timestamp", 72, 26},
                          {"lblStatus", "Status", 100, 10},    {"lblPurchaseDate", "Purchase Date", 140, 22}};
    for (const auto& h : serialHeadings)
        FSerialObjects.push_back(&Caption(header, QString::fromLatin1(h.Name), QString::fromLatin1(h.Text), h.Left, 12.5, h.Width));
    // The status legend: each word whole, with the letter the status column shows in bold.
    const struct {
        const char* Name;
        const char* Html;
        double Left;
    } legend[] = {{"O", "<b>O</b>bsolete", 100}, {"T", "In <b>T</b>ransit", 114}, {"F", "<b>F</b>aulty", 132}};
    // The bold letters have to agree with the ones the status label puts together in its OnGetText
    // handler below. The legend belongs to the serial-number lines and is hidden along with them.
    for (const auto& l : legend) {
        auto& word = header.Add<report::RichText>(QStringLiteral("rtLegend") + QString::fromLatin1(l.Name));
        word.SetBounds(l.Left, 8, 17, 4);
        word.stretch = false;
        word.SetHtml(QStringLiteral("<span style=\"font-family:Arial; font-size:8pt\">%1</span>").arg(QString::fromLatin1(l.Html)));
        FSerialObjects.push_back(&word);
    }

    // The groups nest in the order they are added: office outside, then account, then stock item.
    // Each starts anew when its break field changes, so the rows must arrive sorted in that same
    // order, or an office or account would get its header more than once.
    Group& office = r.AddGroup(QStringLiteral("grpOffice"));
    office.breakField = QStringLiteral("officeID");
    Group& account = r.AddGroup(QStringLiteral("grpAccount"));
    account.breakField = QStringLiteral("acctNo");
    Group& stock = r.AddGroup(QStringLiteral("grpStock"));
    stock.breakField = QStringLiteral("StockID");

    FOfficeHeader = &office.Header();
    FOfficeHeader->height = 5;
    Put<DataText>(*FOfficeHeader, QStringLiteral("dbtOffice"), 0, 0.3, 100).fieldName = QStringLiteral("office");
    // The statement above uses up the returned reference to set the field name, so the object is
    // looked up by name to make it bold. The two names must stay identical.
    FOfficeHeader->Find(QStringLiteral("dbtOffice"))->font.bold = true;
    FUnitObjects.push_back(&Total(*FOfficeHeader, QStringLiteral("dbcOfficeUnits"), QStringLiteral("NoItems"), CalcKind::Sum, &office, UnitsFormat, 160));
    FPriceObjects.push_back(&Total(*FOfficeHeader, QStringLiteral("dbcOfficeTotal"), QStringLiteral("TotalPrice"), CalcKind::Sum, &office, MoneyFormat, 136));
    FPriceObjects.push_back(&Total(*FOfficeHeader, QStringLiteral("dbcOfficeAverage"), QStringLiteral("AvgPrice"), CalcKind::Average, &office, MoneyFormat, 110));

    FAccountHeader = &account.Header();
    FAccountHeader->height = 5;
    FAccountHeader->stretch = true;
    auto& acct = Put<DataMemo>(*FAccountHeader, QStringLiteral("dbmAcctNoName"), 4, 0.3, 100);
    acct.fieldName = QStringLiteral("acctNoName");
    acct.stretch = true;
    FUnitObjects.push_back(&Total(*FAccountHeader, QStringLiteral("dbcAccountUnits"), QStringLiteral("NoItems"), CalcKind::Sum, &account, UnitsFormat, 160));
    FPriceObjects.push_back(&Total(*FAccountHeader, QStringLiteral("dbcAccountTotal"), QStringLiteral("TotalPrice"), CalcKind::Sum, &account, MoneyFormat, 136));
    // The count captions share the right-hand side with the unit totals: Count 2 spans 162 to 182
    // while the units span 160 to 184. They do not collide because PrepareReport shows one list
    // when FHideUnits is set and the other when it is not.
    FCountObjects.push_back(&Caption(*FAccountHeader, QStringLiteral("lblCount1"), QStringLiteral("Count 1"), 140, 0.3, 20, 8, true));
    FCountObjects.push_back(&Caption(*FAccountHeader, QStringLiteral("lblCount2"), QStringLiteral("Count 2"), 162, 0.3, 20, 8, true));
    FAccountHeader->Add<Line>(QStringLiteral("lnAccount")).SetBounds(4, 4.5, 180, 0.3);

    FStockHeader = &stock.Header();
    FStockHeader->height = 5;
    Put<DataText>(*FStockHeader, QStringLiteral("dbtDescription"), 8, 0.3, 90).fieldName = QStringLiteral("description");
    FUnitObjects.push_back(&Total(*FStockHeader, QStringLiteral("dbcStockUnits"), QStringLiteral("NoItems"), CalcKind::Sum, &stock, UnitsFormat, 160));
    FPriceObjects.push_back(&Total(*FStockHeader, QStringLiteral("dbcStockAverage"), QStringLiteral("AvgPrice"), CalcKind::Average, &stock, MoneyFormat, 110));
    FPriceObjects.push_back(&Total(*FStockHeader, QStringLiteral("dbcStockTotal"), QStringLiteral("TotalPrice"), CalcKind::Sum, &stock, MoneyFormat, 136));
    // The stock-take sheet writes its counts here by hand.
    FCountObjects.push_back(&Put<Label>(*FStockHeader, QStringLiteral("lblStockCount1"), 140, 0.3, 20, 8, true));
    FCountObjects.push_back(&Put<Label>(*FStockHeader, QStringLiteral("lblStockCount2"), 162, 0.3, 20, 8, true));
    // The line runs from 140 to 184, under both count positions, and is in FCountObjects so that
    // it disappears with them when the units are shown.
    auto& writing = FStockHeader->Add<Line>(QStringLiteral("lnStockWriting"));
    writing.SetBounds(140, 4, 44, 0.3);
    FCountObjects.push_back(&writing);
    FStockHeader->Add<Line>(QStringLiteral("lnStock")).SetBounds(8, 4.7, 176, 0.3);

    Band& detail = r.Detail();
    detail.height = 4.5;
    detail.stretch = true;
    // The background shape is given the same height as the detail band, so a change to one needs
    // the other.
    ppShapeDetailBackground->height = 4.5;
    const struct {
        const char* Name;
        const char* Field;
        const char* Format;
        double Left, Width;
    } cells[] = {{"dbtSerialNo", "serialNo", "", 12, 34},
                 {"dbtHTN", "HTN", "", 48, 22},
                 {"dbtTimestamped", "timestamped", "yyyy-mm-dd hh:mm", 72, 26},
                 {"dbtPurchaseDate", "PurchaseDate", "yyyy/mm/dd", 140, 22}};
    for (const auto& c : cells) {
        auto& t = Put<DataText>(detail, QString::fromLatin1(c.Name), c.Left, 0.3, c.Width);
        t.fieldName = QString::fromLatin1(c.Field);
        t.displayFormat = QString::fromLatin1(c.Format);
    }
    auto& status = Put<Label>(detail, QStringLiteral("lblStatusLetters"), 100, 0.3, 10);
    // Builds the status from the row being printed, clearing the text first so that nothing
    // carries over from the previous row. The letters add up in the fixed order O, T, F: a row
    // that is both obsolete and faulty reads "OF", and a row with no flag set stays blank.
    status.OnGetText = [this](QString& Text) {
        db::DataSet& ds = *DataInterface().ViewDataset();
        Text.clear();
        for (const auto& [field, letter] : {std::pair{"Obsolete", u'O'}, std::pair{"InTransit", u'T'}, std::pair{"Faulty", u'F'}})
            if (ds.FieldByName(QString::fromLatin1(field)).AsBoolean())
                Text += QChar(letter);
    };
    auto& price = Put<DataText>(detail, QStringLiteral("dbtAvgPrice"), 112, 0.3, 24, 8, true);
    price.fieldName = QStringLiteral("AvgPrice");
    price.displayFormat = MoneyFormat;
    FPriceObjects.push_back(&price);
    // The IMEIs start at 4.2, below the serial-number line at 0.3, and the memo stretches for long
    // lists. The detail band is set to stretch as well, so there is room for this second line.
    FImeiLabel = &Put<Label>(detail, QStringLiteral("lblIMEI"), 12, 4.2, 10);
    FImeiLabel->caption = QStringLiteral("IMEI:");
    FImeis = &Put<DataMemo>(detail, QStringLiteral("dbmIMEIs"), 23, 4.2, 60);
    FImeis->fieldName = QStringLiteral("IMEIs");
    FImeis->stretch = true;
    detail.BeforePrint = [this](Band&) {
        // Trimming makes a field holding nothing but blanks count as no IMEIs. Label and memo are
        // set together on every row, so the "IMEI:" word never stands alone and both return on the
        // next row that has some.
        const bool hasImeis = !DataInterface().ViewDataset()->FieldByName(QStringLiteral("IMEIs")).AsString().trimmed().isEmpty();
        FImeiLabel->visible = hasImeis;
        FImeis->visible = hasImeis;
    };

    Band& summary = r.Summary();
    summary.height = 7;
    FSummaryBox = &summary.Add<Shape>(QStringLiteral("ppShapeSummary"));
    FSummaryBox->SetBounds(100, 0.5, 84.6, 5.5);
    FSummaryBox->brushColor = QColor(0xE0, 0xE0, 0xE0);
    FSummaryBox->penVisible = false;
    FUnitObjects.push_back(&Caption(summary, QStringLiteral("lblTotal"), QStringLiteral("Total:"), 102, 1.3, 20));
    FPriceObjects.push_back(&Total(summary, QStringLiteral("dbcGrandTotal"), QStringLiteral("TotalPrice"), CalcKind::Sum, nullptr, MoneyFormat, 136));
    FUnitObjects.push_back(&Total(summary, QStringLiteral("dbcGrandUnits"), QStringLiteral("NoItems"), CalcKind::Sum, nullptr, UnitsFormat, 160));
    // Total() places its field at 0.3, as the group headers need. The summary box starts lower, so
    // both grand totals are moved to 1.3, level with the "Total:" caption.
    summary.Find(QStringLiteral("dbcGrandTotal"))->top = 1.3;
    summary.Find(QStringLiteral("dbcGrandUnits"))->top = 1.3;

    SetSubTitle(QStringLiteral("Inventory Location"));
    SetReportTitle(QStringLiteral("Inventory Location"));
    // -1 is the value SearchCriteria reads as "no filter", so all seven IDs start out
    // unrestricted. The setters share one signature, which lets a single loop call them through
    // member pointers; a new ID filter with the same convention belongs in this list.
    for (auto setId : {&TrptInventoryLocation::SetCustID, &TrptInventoryLocation::SetCustTypeID, &TrptInventoryLocation::SetOfficeID,
                       &TrptInventoryLocation::SetStockID, &TrptInventoryLocation::SetStockClassificationID,
                       &TrptInventoryLocation::SetCompanyID, &TrptInventoryLocation::SetSupplierCustID})
        (this->*setId)(-1);
    // This goes through the setter, although the member already starts as Retail, so that the
    // parameter object is told not to ask for cost prices too.
    SetPriceToShow(TPriceToShow::Retail);
}

TOrvoInventoryLocation& TrptInventoryLocation::Params()
{
    // The unchecked cast holds as long as GetDefinition() makes an adapter for the same parameter
    // type.
    return static_cast<TOrvoInventoryReportAdapter<TOrvoInventoryLocation>&>(DataInterface()).Params();
}

// Only Cost turns the cost price on in the parameters. Retail and None look the same to the data
// side; they differ in PrepareReport, which hides the price objects for None. Going around this
// setter would let the two settings drift apart.
void TrptInventoryLocation::SetPriceToShow(TPriceToShow Value)
{
    FPriceToShow = Value;
    Params().SetShowCostPrice(Value == TPriceToShow::Cost);
}

// Lists the active filters as readable text. IDs of -1 are left out, and the others are loaded to
// get their names. PrepareReport and printToTXT each call this, so the lookups are repeated on
// every call.
QStringList TrptInventoryLocation::SearchCriteria()
{
    TOrvoInventoryLocation& p = Params();
    QStringList out;
    if (p.GetCustID() != -1)
        out << AccountText(p.GetCustID());
    if (p.GetCustTypeID() != -1)
        out << QStringLiteral("Customer Type: ") + Loaded<IOrvoCustType>(p.GetCustTypeID())->GetDescription();
    if (p.GetOfficeID() != -1)
        out << QStringLiteral("Office: ") + Loaded<IOrvoOffice>(p.GetOfficeID())->GetDescription();
    if (p.GetStockID() != -1)
        out << QStringLiteral("Stock: ") + Loaded<IOrvoStock>(p.GetStockID())->GetDescription();
    if (p.GetStockClassificationID() != -1)
        out << QStringLiteral("Stock Classification: ") + Loaded<IOrvoStockClassification>(p.GetStockClassificationID())->GetDescription();
    if (p.GetCompanyID() != -1)
        out << QStringLiteral("Company: ") + Loaded<IOrvoCompany>(p.GetCompanyID())->GetCompanyName();
    // This entry has no condition, because the company choice always has one of two meanings. The
    // list is therefore never empty, even when no filter is set.
    out << QStringLiteral("Company for ") + (p.GetCompanyForInventory() ? QStringLiteral("Inventory") : QStringLiteral("Account"));
    if (p.GetSupplierCustID() != -1)
        out << QStringLiteral("Supplier: ") + AccountText(p.GetSupplierCustID());
    for (const auto& [value, word] : {std::pair{p.GetInTransit(), "In Transit"}, std::pair{p.GetObsolete(), "Obsolete"},
                                      std::pair{p.GetFaulty(), "Faulty"}}) {
        const QString text = ThreeWay(value, QString::fromLatin1(word));
        if (!text.isEmpty())
            out << text;
    }
    if (FPriceToShow != TPriceToShow::None)
        out << QStringLiteral("Value: ") + PriceName(FPriceToShow) + QStringLiteral(" price");
    const INullDateTimePtr from = p.GetPurchaseDateFrom();
    const INullDateTimePtr to = p.GetPurchaseDateTo();
    // One end of the range is enough for the criterion to appear, and an open end is simply left
    // out. With only the upper end set, the text starts as " To: ..." and the trimmed() below
    // removes the leading blank.
    if (!from->GetIsNull() || !to->GetIsNull()) {
        QString range;
        if (!from->GetIsNull())
            range += QStringLiteral("From: ") + rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), from->GetDateTime());
        if (!to->GetIsNull())
            range += QStringLiteral(" To: ") + rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), to->GetDateTime());
        out << QStringLiteral("Date Purchased: ") + range.trimmed();
    }
    if (FHideUnits)
        out << QStringLiteral("Hide Units");
    return out;
}

// Odd positions follow a tab and even ones start a new line, so the criteria A, B and C become
// "A", tab, "B", line break, "C". Both callers split the result at "\r\n" again, so the separator
// used here and the one used there must stay the same.
QString TrptInventoryLocation::JoinCriteria(const QStringList& Criteria)
{
    QString out;
    for (int i = 0; i < Criteria.size(); ++i) {
        if (i > 0)
            out += i % 2 ? QStringLiteral("\t") : QStringLiteral("\r\n");
        out += Criteria[i];
    }
    return out;
}

QString TrptInventoryLocation::GetAuditDescription() const
{
    // Params() is not const, which is why the cast is needed; only getters are called through it,
    // so the report is not changed.
    auto& p = const_cast<TrptInventoryLocation*>(this)->Params();
    QString out;
    // Each entry is trimmed and closed with a carriage return, and a blank one adds nothing, so an
    // empty base description leaves no empty line at the start.
    const auto part = [&out](const QString& Text) {
        if (!Text.trimmed().isEmpty())
            out += Text.trimmed() + QLatin1Char('\r');
    };
    part(TrptInternal::GetAuditDescription());
    // IDs are written as raw numbers, so an unused filter shows up in the audit text as -1, unlike
    // in the printed criteria.
    part(QStringLiteral("CustID: %1").arg(p.GetCustID()));
    part(QStringLiteral("CustTypeID: %1").arg(p.GetCustTypeID()));
    part(QStringLiteral("OfficeID: %1").arg(p.GetOfficeID()));
    part(QStringLiteral("StockID: %1").arg(p.GetStockID()));
    part(QStringLiteral("StockClassificationID: %1").arg(p.GetStockClassificationID()));
    part(QStringLiteral("CompanyId: %1").arg(p.GetCompanyID()));
    part(QStringLiteral("InTransit: %1").arg(int(p.GetInTransit())));
    part(QStringLiteral("PriceToShow: ") + PriceName(FPriceToShow));
    if (FHideUnits)
        out += QStringLiteral("Hide Units");
    return out;
}

// Fills in the criteria and then applies the current options to the layout. Every visibility is
// assigned from its condition in both directions, so preparing the same report again with other
// options brings hidden parts back.
void TrptInventoryLocation::PrepareReport()
{
    ppMemoCriteria->lines = JoinCriteria(SearchCriteria()).split(QStringLiteral("\r\n"));
    TrptInternal::PrepareReport();
    TOrvoInventoryLocation& p = Params();
    const bool items = p.GetShowInventoryItem();
    // The detail band and the serial-number headings follow the same flag. Without the items, only
    // the group headers and the summary carry figures.
    Report().Detail().visible = items;
    for (report::ReportObject* o : FSerialObjects)
        o->visible = items;
    // Heading and group header are switched in pairs. Hiding a header leaves the group itself in
    // place, so the levels below it still break as before.
    FOfficeHeading->visible = p.GetShowOffices();
    FOfficeHeader->visible = p.GetShowOffices();
    FAccountHeading->visible = p.GetShowLocations();
    FAccountHeader->visible = p.GetShowLocations();
    FStockHeading->visible = p.GetShowStockDescription();
    FStockHeader->visible = p.GetShowStockDescription();
    for (report::ReportObject* o : FUnitObjects)
        o->visible = !FHideUnits;
    for (report::ReportObject* o : FPriceObjects)
        o->visible = FPriceToShow != TPriceToShow::None;
    // The opposite condition to the unit columns: the blank count fields take the space that
    // hiding the units sets free.
    for (report::ReportObject* o : FCountObjects)
        o->visible = FHideUnits;
    // The box stays as long as at least one grand total is visible. With prices set to None but
    // units shown, it still frames the unit total; it goes only when both are hidden.
    FSummaryBox->visible = !(FPriceToShow == TPriceToShow::None && FHideUnits);
}

void TrptInventoryLocation::printToTXT()
{
    db::DataSet& ds = *DataInterface().ViewDataset();
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    // The file opens with the same criteria lines as the printed page, then an empty line and the
    // column names. The order of those names must match the order in which the loop below adds the
    // values.
    file.Header() << JoinCriteria(SearchCriteria()).split(QStringLiteral("\r\n")) << QString()
                  << QStringLiteral("Office,AcctNo,AcctName,Stock Description,SerialNo,Timestamped,InTransit,Obsolete,Faulty,Value")
                         + (FHideUnits ? QString() : QStringLiteral(",Qty")) + QStringLiteral(", PurchaseDate");
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList values{ds.FieldByName(QStringLiteral("Office")).AsString(),
                           ds.FieldByName(QStringLiteral("AcctNo")).AsString(),
                           ds.FieldByName(QStringLiteral("AcctName")).AsString(),
                           ds.FieldByName(QStringLiteral("Description")).AsString(),
                           ds.FieldByName(QStringLiteral("SerialNo")).AsString(),
                           DateTimeText(ds.FieldByName(QStringLiteral("Timestamped")), QStringLiteral("yyyy/mm/dd hh:mm:ss")),
                           YesNo(ds.FieldByName(QStringLiteral("InTransit"))),
                           YesNo(ds.FieldByName(QStringLiteral("Obsolete"))),
                           YesNo(ds.FieldByName(QStringLiteral("Faulty"))),
                           MoneyText(ds.FieldByName(QStringLiteral("AvgPrice")), MoneyFormat)};
        // The stock-take file leaves the column out, heading and value alike.
        if (!FHideUnits)
            values << ds.FieldByName(QStringLiteral("NoItems")).AsString();
        // The purchase date is added after the optional quantity, as in the heading, so it is the
        // last column whether or not Qty is present.
        values << dbproc::GetDBDateTimeFieldAsCompactString(ds.FieldByName(QStringLiteral("PurchaseDate")));
        file.Detail() << QuotedLine(values);
    }
    file.Footer() << QString() << QStringLiteral("* end OF FILE *");
    // Execute comes last, when header, detail and footer have all been filled.
    file.Execute();
}
