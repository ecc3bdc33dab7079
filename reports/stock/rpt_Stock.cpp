/*
 * Prints billing totals in one of two layouts that share a page: totals per description for three
 * months, or individual items with account, date and invoice. The data module keeps most settings
 * directly in the parameters of its one query, while the chosen offices are turned into text at
 * load time. The report's constructor creates the controls of both layouts and sorts them into
 * lists; PrepareReport shows one set and hides the other according to ShowIndividualItems. The
 * text export reads the same flag to choose its columns. Both take the month names from
 * MonthCaptions, which works them out from the account code.
 */
#include "rpt_Stock.h"
#include "un_StockReportText.h"
#include "reporting/bases/un_BandCells.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "catalogue/services/un_IOrvoService.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "parties/companies/un_Companies.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "core/data/un_ParamNames.h"

using stocklayout::Caption;
using stocklayout::Put;

namespace StockReportParam {
// Each name must match a colon marker in the SQL text of the constructor; the accessors look the
// parameters up by these constants.
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString GroupByOffice = QStringLiteral("GroupByOffice");
const QString ShowIndividualItems = QStringLiteral("ShowIndividualItems");
const QString StockGroupIDs = QStringLiteral("StockGroupIDs");
const QString StockIDs = QStringLiteral("StockIDs");
const QString OfficeIDs = QStringLiteral("OfficeIDs");
const QString AccID = QStringLiteral("AccID");
} // namespace StockReportParam

namespace {

// Gives the ID lists the form the query parameters take: 3, 7 and 12 become "3,7,12" without
// spaces, and an empty list becomes an empty string.
QString JoinInts(const QList<int>& Values)
{
    QStringList parts;
    for (int v : Values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// The pattern has no thousands separator: 1234.5 gives 1234.50, not 1,234.50, whose comma would
// split the unquoted number into two CSV columns.
QString Fixed(const db::Field& Field) { return rtl::FormatCurr(QStringLiteral("0.00"), Field.AsCurrency()); }

} // namespace

TdmStockReport::TdmStockReport()
{
    // OutServiceID is the one parameter declared without a starting value, so it can be told apart
    // from a chosen service; GetOutServiceID depends on that.
    qryStockSales = AddQuery(QStringLiteral("qryStockSales"),
                             QStringLiteral("exec dbo.spViewBillingTotalsReport @AccID = :AccID, @StockGroupIDs = :StockGroupIDs, "
                                            "@StockIDs = :StockIDs, @CompanyID = :CompanyID, @OfficeIDs = :OfficeIDs, "
                                            "@OutServiceID = :OutServiceID, @GroupByOffice = :GroupByOffice, "
                                            "@ShowIndividualItems = :ShowIndividualItems"),
                             {{StockReportParam::AccID, db::FieldType::Integer, 0},
                              {StockReportParam::StockGroupIDs, db::FieldType::Memo, QString()},
                              {StockReportParam::StockIDs, db::FieldType::Memo, QString()},
                              {ParamName::CompanyID, db::FieldType::Integer, 0},
                              {StockReportParam::OfficeIDs, db::FieldType::Memo, QString()},
                              {StockReportParam::OutServiceID, db::FieldType::Integer},
                              {StockReportParam::GroupByOffice, db::FieldType::Boolean, false},
                              {StockReportParam::ShowIndividualItems, db::FieldType::Boolean, false}});
}

db::DataSet* TdmStockReport::GetViewDataset() { return qryStockSales; }

int TdmStockReport::GetCompanyID() const { return qryStockSales->ParamByName(ParamName::CompanyID).AsInteger(); }
void TdmStockReport::SetCompanyID(int Value) { qryStockSales->ParamByName(ParamName::CompanyID).SetAsInteger(Value); }
int TdmStockReport::GetOutServiceID() const
{
    const db::Param& p = qryStockSales->ParamByName(StockReportParam::OutServiceID);
    // A null parameter means no service was chosen and reads as -1, the same number the report
    // uses for hiding its service line.
    return p.IsNull() ? -1 : p.AsInteger();
}
void TdmStockReport::SetOutServiceID(int Value) { qryStockSales->ParamByName(StockReportParam::OutServiceID).SetAsInteger(Value); }
bool TdmStockReport::GetGroupByOffice() const { return qryStockSales->ParamByName(StockReportParam::GroupByOffice).AsBoolean(); }
void TdmStockReport::SetGroupByOffice(bool Value) { qryStockSales->ParamByName(StockReportParam::GroupByOffice).SetAsBoolean(Value); }
bool TdmStockReport::GetShowIndividualItems() const { return qryStockSales->ParamByName(StockReportParam::ShowIndividualItems).AsBoolean(); }
void TdmStockReport::SetShowIndividualItems(bool Value)
{
    qryStockSales->ParamByName(StockReportParam::ShowIndividualItems).SetAsBoolean(Value);
}

// Keeps the whole filter in FFilter, but passes IDs to the query only for a partial selection.
void TdmStockReport::SetStockSelectionFilter(const TStockSelectionFilter& Value)
{
    FFilter = Value;
    db::Param& groups = qryStockSales->ParamByName(StockReportParam::StockGroupIDs);
    db::Param& stock = qryStockSales->ParamByName(StockReportParam::StockIDs);
    // Both are cleared before the state is looked at, so the IDs of an earlier partial selection
    // do not stay behind when the new state is not Some.
    groups.Clear();
    stock.Clear();
    if (Value.AllStockSelectedState != SelectedSummary::Some)
        return;
    groups.SetAsString(JoinInts(Value.SelectedStockGroupIDs));
    stock.SetAsString(JoinInts(Value.SelectedStockIDs));
}

// The offices become text only at this point, so changes to FOffices count up to the load. This
// has to come before the base load.
void TdmStockReport::DoLoad()
{
    qryStockSales->ParamByName(StockReportParam::OfficeIDs).SetAsString(FOffices.GetIDsAsString());
    TdmAccountID::DoLoad();
}

// Controls of both layouts are created here, some at the same position, because the choice between
// them can still change after construction. A control belonging to one layout must be added to the
// matching list, or it shows in both.
TrptStock::TrptStock(QWidget* AOwner) : TrptAccountID(AOwner)
{
    setObjectName(QStringLiteral("rptStock"));
    using namespace report;
    report::Report& r = Report();
    Band& title = r.Title();
    title.height = 26;
    lblCompany = &Caption(title, QStringLiteral("lblCompany"), QString(), 100, 13.758, 84, 9);
    shpService = &title.Add<Shape>(QStringLiteral("shpService"));
    shpService->SetBounds(0, 19.6, 184.6, 5.3);
    lblServiceCaption = &Caption(title, QStringLiteral("lblServiceCaption"), QStringLiteral("Service:"), 1, 20.1, 20, 9);
    lblService = &Put<Label>(title, QStringLiteral("lblService"), 22, 20.1, 120, 9);

    grpOffice = &r.AddGroup(QStringLiteral("grpOffice"));
    // The office is the outer group and DrCr the inner one. Breaks follow changes between
    // neighbouring rows, so the rows must come ordered by office and then by kind, or headers and
    // subtotals repeat.
    grpOffice->breakField = QStringLiteral("OfficeID");
    grpOffice->keepTogether = true;
    Band& officeHeader = grpOffice->Header();
    officeHeader.height = 14;
    auto& officeName = Put<DataText>(officeHeader, QStringLiteral("dbtOffice"), 0, 0.5, 120, 10);
    officeName.fieldName = QStringLiteral("Office");
    officeName.font.bold = true;
    // Monthly headings: the month captions over their columns, oldest first.
    const double monthLeft[] = {62, 90, 118};
    // A month spans a quantity of 10 and an amount of 18, hence the width of 28; the last one gets
    // 60 as it also stands over VAT and Total. PrepareReport fills the captions by this index.
    for (int i = 0; i < 3; ++i) {
        auto& l = Caption(officeHeader, QStringLiteral("lblMonth%1").arg(i), QString(), monthLeft[i], 5, i == 2 ? 60 : 28, 7);
        // The labels go into two lists: this one to receive the month names, FMonthly to be shown
        // or hidden with the layout.
        FMonthLabels.push_back(&l);
        FMonthly.push_back(&l);
    }
    const struct {
        const char* Name;
        const char* Text;
        double Left;
    } monthly[] = {{"lblDescription", "Description", 0},  {"lblQty2", "Qty", 62},     {"lblAmount2", "EX VAT", 72},
                   {"lblQty1", "Qty", 90},                {"lblAmount1", "EX VAT", 100}, {"lblQty", "Qty", 118},
                   {"lblAmount", "Amount", 128},          {"lblVAT", "VAT", 146},      {"lblTotal", "Total", 164}};
    // A quantity's column ends where its amount's begins.
    const auto valueWidth = [](const QString& Name) { return Name.contains(u"Qty") ? 10.0 : 18.0; };
    // Only the description starts at 0, so a left edge of zero selects the wide, left-aligned
    // form, and the others are narrow and right-aligned like their figures.
    for (const auto& h : monthly)
        FMonthly.push_back(&Caption(officeHeader, QString::fromLatin1(h.Name), QString::fromLatin1(h.Text), h.Left, 9.5,
                                    h.Left ? valueWidth(QString::fromLatin1(h.Name)) : 60, 7, h.Left > 0));
    const struct {
        const char* Name;
        const char* Text;
        double Left;
    } individual[] = {{"lblItemDescription", "Description", 0}, {"lblItemAccount", "Account", 40}, {"lblItemDate", "Date", 80},
                      {"lblItemInvNo", "Inv No", 98},          {"lblItemQty", "Qty", 118},       {"lblItemAmount", "Amount", 128},
                      {"lblItemVAT", "VAT", 146},              {"lblItemTotal", "Total", 164}};
    // From 118 on the columns are figures with the same positions as in the monthly layout, so one
    // set of detail cells serves both; the columns before that are text, 38 wide.
    for (const auto& h : individual)
        FIndividual.push_back(&Caption(officeHeader, QString::fromLatin1(h.Name), QString::fromLatin1(h.Text), h.Left, 9.5,
                                       h.Left >= 118 ? valueWidth(QString::fromLatin1(h.Name)) : 38, 7, h.Left >= 118));

    Group& kind = r.AddGroup(QStringLiteral("grpDrCr"));
    kind.breakField = QStringLiteral("DrCr");
    kind.keepTogether = true;
    kind.Header().height = 5;
    auto& kindText = Put<Label>(kind.Header(), QStringLiteral("lblTransactionKind"), 0, 0.5, 80, 8);
    kindText.font.bold = true;
    // The text is worked out from the row at hand when the label is asked for it, since each group
    // may have a different kind.
    kindText.OnGetText = [this](QString& Text) {
        Text = TransactionKind(DataInterface().ViewDataset()->FieldByName(QStringLiteral("DrCr")).AsBoolean()) + QStringLiteral(" Transactions");
    };

    Band& detail = r.Detail();
    detail.height = 3.8;
    detail.stretch = true;
    ppShapeDetailBackground->height = 3.8;
    auto& description = Put<DataText>(detail, QStringLiteral("dbtDescription"), 0, 0, 60, 7);
    description.fieldName = QStringLiteral("Description");
    // Prints the description once for consecutive rows that share it. The item layout uses the
    // separate memo below, which repeats and wraps it.
    description.suppressRepeatedValues = true;
    FMonthly.push_back(&description);
    auto& itemDescription = Put<DataMemo>(detail, QStringLiteral("dbmItemDescription"), 0, 0, 38, 7);
    itemDescription.fieldName = QStringLiteral("Description");
    itemDescription.stretch = true;
    FIndividual.push_back(&itemDescription);
    const struct {
        const char* Name;
        const char* Field;
        double Left, Width;
        bool Money, Individual;
    } cells[] = {{"dbtAcctNo", "AcctNo", 40, 14, false, true},        {"dbtAcctName", "AcctName", 55, 24, false, true},
                 {"dbtTransactionDate", "TransactionDate", 80, 17, false, true}, {"dbtInvoiceNo", "InvoiceNo", 98, 18, false, true}};
    for (const auto& c : cells) {
        auto& t = Put<DataText>(detail, QString::fromLatin1(c.Name), c.Left, 0, c.Width, 7);
        t.fieldName = QString::fromLatin1(c.Field);
        if (QString::fromLatin1(c.Field) == u"TransactionDate")
            t.displayFormat = QStringLiteral("yyyy/mm/dd");
        FIndividual.push_back(&t);
    }
    const struct {
        const char* Field;
        double Left;
        bool Monthly;   // shown with the monthly totals only
    } values[] = {{"Qty2", 62, true},     {"Amount2", 72, true}, {"Qty1", 90, true},  {"Amount1", 100, true},
                  {"Qty", 118, false},    {"Amount", 128, false}, {"VAT", 146, false}, {"Total", 164, false}};
    // Qty, Amount, VAT and Total go into neither layout list, so they stay visible in both; the
    // figures of the two earlier months are for the monthly layout alone.
    for (const auto& v : values) {
        const QString field = QString::fromLatin1(v.Field);
        auto& t = Put<DataText>(detail, QStringLiteral("dbt") + field, v.Left, 0, valueWidth(field), 7, true);
        t.fieldName = field;
        if (!field.startsWith(u"Qty"))
            t.displayFormat = bandcells::Money;
        if (v.Monthly)
            FMonthly.push_back(&t);
    }
    // The sums of every value column: transaction kind, office and grand totals.
    const struct {
        Band* In;
        Group* Reset;
        const char* Prefix;
        double Size;
    } sumBands[] = {{&kind.Footer(), &kind, "Kind", 7}, {&grpOffice->Footer(), grpOffice, "Office", 7}, {&r.Summary(), nullptr, "Grand", 6}};
    // The same value columns are summed three times, differing in the group that resets them. The
    // prefix keeps the names apart, as in dbcKindQty, dbcOfficeQty and dbcGrandQty.
    for (const auto& b : sumBands) {
        b.In->height = 5;
        for (const auto& v : values) {
            const QString field = QString::fromLatin1(v.Field);
            auto& sum = Put<Calc>(*b.In, QStringLiteral("dbc%1%2").arg(QString::fromLatin1(b.Prefix), field), v.Left, 0.5, valueWidth(field), b.Size, true);
            sum.fieldName = field;
            // Without a group the sum runs on to the end of the report, which makes it the grand
            // total; the same null test on the next line makes it bold.
            sum.resetGroup = b.Reset;
            sum.font.bold = b.Reset == nullptr;
            if (!field.startsWith(u"Qty"))
                sum.displayFormat = bandcells::Money;
            // Sums of the earlier months are hidden along with their columns. The others are
            // paired with the item heading of the same field, lblItemVAT for VAT, which works
            // because those headings were created above.
            if (v.Monthly)
                FMonthSums.push_back(&sum);
            else
                FSumUnderHeading.push_back({&sum, r.FindObject(QStringLiteral("lblItem") + field)});
        }
    }
    auto& officeTotal = Put<Label>(grpOffice->Footer(), QStringLiteral("lblOfficeTotals"), 0, 0.5, 60, 7);
    officeTotal.font.bold = true;
    officeTotal.OnGetText = [this](QString& Text) {
        Text = QStringLiteral("Totals for ") + DataInterface().ViewDataset()->FieldByName(QStringLiteral("Office")).AsString();
    };
    Caption(r.Summary(), QStringLiteral("lblGrandTotals"), QStringLiteral("Grand Totals"), 0, 0.5, 60, 6);

    SetSubTitle(QStringLiteral("Billing Totals Report"));
    SetReportTitle(QStringLiteral("Billing Totals Report"));
    SetOutServiceID(-1);
    // SetOutServiceID returns early when the value is unchanged, before it touches visibility, so
    // the service line is hidden here in any case.
    shpService->visible = lblServiceCaption->visible = lblService->visible = false;
}

TrptStock::~TrptStock() = default;

void TrptStock::SetCompanyID(int Value)
{
    Params().SetCompanyID(Value);
    auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
    // The query gets the value as given, but the caption needs a real company: with 0 the
    // parameter is 0 and the name shown is that of company 1.
    company->Load(Value > 0 ? Value : 1);
    lblCompany->caption = company->GetCompanyName();
}

void TrptStock::SetOutServiceID(int Value)
{
    // An unchanged ID skips loading the service again.
    if (Value == FOutServiceID)
        return;
    FOutServiceID = Value;
    const bool shown = Value != -1;
    shpService->visible = lblServiceCaption->visible = lblService->visible = shown;
    if (!shown)
        return;
    auto service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    service->Load(Value);
    FOutServiceDescription = service->GetDescription();
    lblService->caption = FOutServiceDescription;
    Params().SetOutServiceID(Value);
}

// Returns three captions, oldest first, in the order of FMonthLabels and of the export's columns.
// The account ID must be set before the call.
QStringList TrptStock::MonthCaptions()
{
    auto code = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAccountCode>();
    code->Load(GetAccountID());
    // The short description has to hold a year and month such as 2024/01; adding the day makes it
    // a full date, 2024/01/01. Stepping back by months crosses the year correctly, giving Nov
    // 2023, Dec 2023 and Jan 2024.
    const rtl::TDateTime month = fn::FormatStrToDateTime(QStringLiteral("yyyy/mm/dd"), code->GetShortDescription() + QStringLiteral("/01"));
    return {rtl::FormatDateTime(QStringLiteral("mmm yyyy"), rtl::IncMonth(month, -2)),
            rtl::FormatDateTime(QStringLiteral("mmm yyyy"), rtl::IncMonth(month, -1)), rtl::FormatDateTime(QStringLiteral("mmm yyyy"), month)};
}

// Each listed control is set to visible or hidden on every run, so the same report can be prepared
// again with the other layout.
void TrptStock::PrepareReport()
{
    TrptAccountID::PrepareReport();
    TdmStockReport& p = Params();
    // Only the name is switched, not the band, because the column headings stand in the same
    // office header and are needed either way.
    grpOffice->Header().Find(QStringLiteral("dbtOffice"))->visible = p.GetGroupByOffice();
    const bool items = p.GetShowIndividualItems();
    for (report::ReportObject* o : FMonthly)
        o->visible = !items;
    for (report::ReportObject* o : FIndividual)
        o->visible = items;
    for (report::ReportObject* o : FMonthSums)
        o->visible = !items;
    // The line sums sit under their individual-item headings.
    if (items)
        for (auto& [sum, heading] : FSumUnderHeading)
            if (heading)
                sum->left = heading->left + heading->width - sum->width;
    // Worked out here and not in the constructor, since they depend on the account chosen later.
    // The captions are filled in the item layout too, where the labels are hidden.
    const QStringList months = MonthCaptions();
    for (int i = 0; i < 3; ++i)
        FMonthLabels[i]->caption = months[i];
}

void TrptStock::printToTXT()
{
    TdmStockReport& p = Params();
    // Decides both the header line and the values of each row; the two branches below must stay in
    // step with the two further down. Either way a line has 11 columns.
    const bool items = p.GetShowIndividualItems();
    TkvxMakeTextFile file;
    file.SetFileName(FileName);
    if (items) {
        file.Header() << QStringLiteral("Type,Office,Description,Acct No,Account Name,Date, Inv. No.,Qty, Amount, VAT, Total");
    } else {
        // Index 0 is two months back and 2 is the account's own month, so m[0] heads Qty2 and
        // Amount2, m[1] heads Qty1 and Amount1, and m[2] heads the columns without a digit.
        const QStringList m = MonthCaptions();
        file.Header() << QStringLiteral("Type,Office,Description,") + m[0] + QStringLiteral(" Qty,") + m[0] + QStringLiteral(" Ex VAT,") + m[1]
                             + QStringLiteral(" Qty,") + m[1] + QStringLiteral(" Ex VAT,") + m[2] + QStringLiteral(" Qty,") + m[2]
                             + QStringLiteral(" Amount,") + m[2] + QStringLiteral(" VAT,") + m[2] + QStringLiteral(" Total");
    }
    db::DataSet& ds = *DataInterface().ViewDataset();
    const auto text = [&ds](const char* Name) { return ds.FieldByName(QString::fromLatin1(Name)).AsString(); };
    const auto number = [&ds](const char* Name) { return QString::number(ds.FieldByName(QString::fromLatin1(Name)).AsInteger()); };
    const auto amount = [&ds](const char* Name) { return Fixed(ds.FieldByName(QString::fromLatin1(Name))); };
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString kind = TransactionKind(ds.FieldByName(QStringLiteral("DrCr")).AsBoolean());
        // Texts and figures are collected apart because only the texts pass through QuotedLine.
        // All texts therefore come before the first figure, and a new text column has to go there
        // in the header as well.
        QStringList quoted{kind, text("Office"), text("Description")};
        QStringList numbers;
        if (items) {
            quoted << text("AcctNo") << text("AcctName") << text("TransactionDate") << text("InvoiceNo");
            numbers << number("Qty") << amount("Amount") << amount("VAT") << amount("Total");
        } else {
            numbers << number("Qty2") << amount("Amount2") << number("Qty1") << amount("Amount1") << number("Qty") << amount("Amount")
                    << amount("VAT") << amount("Total");
        }
        file.Detail() << QuotedLine(quoted) + QLatin1Char(',') + numbers.join(QLatin1Char(','));
    }
    // Comes last, once the header and all detail lines have been added.
    file.Execute();
}
