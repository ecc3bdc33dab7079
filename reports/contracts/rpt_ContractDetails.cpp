/*
 * Builds the contract activation report, its ZNF variant and the contract disconnection report,
 * from the stored procedure call to the printed page and the text file. A data module declares a
 * query and fills its parameters in DoLoad, a report interface owns that module, and the report
 * names its interface in GetDefinition. The report constructors lay out the bands once;
 * PrepareReport then changes captions and visibility for the options of the run, so options must
 * be set before loading and preparing. The text export walks the same dataset that feeds the
 * bands. The ZNF classes change the procedure, object name and titles and inherit the rest.
 */
#include "rpt_ContractDetails.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "reporting/text/kvxMakeTextFile.h"
#include "reports/layout/un_BandLayout.h"
#include "reports/stock/un_StockReportText.h"

namespace ContractDetailsParam {
// These names are used twice, to declare the query parameters and to find them again in DoLoad.
// Each must also match its ":Name" marker in the SQL text, so a rename has to be made in the
// constant and in the SQL together.
const QString ActiveStartDate = QStringLiteral("ActiveStartDate");
const QString ActiveEndDate = QStringLiteral("ActiveEndDate");
const QString DisconWindow = QStringLiteral("DisconWindow");
const QString OwnerFilter = QStringLiteral("OwnerFilter");
const QString ServicePersonID = QStringLiteral("ServicePersonID");
const QString New = QStringLiteral("New");
const QString Additional = QStringLiteral("Additional");
const QString Renewal = QStringLiteral("Renewal");
const QString Other = QStringLiteral("Other");
const QString Purchases = QStringLiteral("Purchases");
const QString IgnoreZeroSalesPoints = QStringLiteral("IgnoreZeroSalesPoints");
const QString DateRangeType = QStringLiteral("DateRangeType");
} // namespace ContractDetailsParam

namespace {

using db::FieldType;
namespace CDP = ContractDetailsParam;

// The parameters that the activation and disconnection queries have in common. Each module joins
// its own list to this one; the DoLoad methods below fill only their own additions and leave these
// five to the base class.
const db::QueryParams& FamilyParams()
{
    // Built on the first call and then shared by the modules, so it must stay constant; a
    // parameter needed by one query belongs in that module's own list.
    static const db::QueryParams params{{QStringLiteral("StartDate"), FieldType::DateTime},
                                        {QStringLiteral("EndDate"), FieldType::DateTime},
                                        {QStringLiteral("OwnerID"), FieldType::Integer},
                                        {QStringLiteral("OfficeID"), FieldType::Integer},
                                        {QStringLiteral("OUTServiceID"), FieldType::Integer}};
    return params;
}

const QString DateTimeFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");
const QString TextFooter = QStringLiteral("*end of File*");

// Creates the date object on first use and returns the slot itself, so later calls find the same
// object. This is why the getters built on it hand out a usable pointer even when no date has been
// assigned.
INullDateTimePtr& Made(INullDateTimePtr& Slot)
{
    if (!Slot)
        Slot = std::make_shared<TNullDateTime>();
    return Slot;
}

const report::FontSpec Detail7{QStringLiteral("Arial"), 7, false};
const report::FontSpec Bold8{QStringLiteral("Arial"), 8, true};
const report::FontSpec Plain8{QStringLiteral("Arial"), 8, false};

// Adds a right-aligned calculated field to a band and returns it, so that a caller can still
// adjust it, as the office sums do with their top. Top 0.5 and height 3.9 are fixed here; callers
// choose the left edge and width to match the column below.
report::Calc& Total(report::Band& Band, const QString& Name, const QString& Field, report::CalcKind Kind, report::Group* Reset,
                    const QString& Format, double Left, double Width, const report::FontSpec& Font = Plain8)
{
    auto& c = Band.Add<report::Calc>(Name);
    c.calc = Kind;
    c.fieldName = Field;
    // The group at which the running value starts again; passing another group than the band's own
    // would make the total cover the wrong rows.
    c.resetGroup = Reset;
    // The totals stand in group headers, which print before their detail rows, so the value has to
    // be worked out ahead of the rows.
    c.lookAhead = true;
    c.displayFormat = Format;
    c.font = Font;
    c.alignment = Qt::AlignRight | Qt::AlignTop;
    c.SetBounds(Left, 0.5, Width, 3.9);
    return c;
}

// One text line of a dataset row: quoted fields between double quotes, dates
// as "yyyy/mm/dd hh:mm:ss" (empty when null), the rest as their text.
QString TextLine(db::DataSet& Ds, const std::vector<std::pair<const char*, bool>>& Fields)
{
    QStringList values;
    for (const auto& [name, quoted] : Fields) {
        const db::Field& f = Ds.FieldByName(QLatin1String(name));
        const QString text = f.DataType() == FieldType::DateTime ? DateTimeText(f, DateTimeFormat) : f.AsString();
        // A contract ID of 12 without quotes followed by the type New with quotes gives 12,"New"
        // after the join. The flag in the field list alone decides on the quotes, not the data
        // type.
        values << (quoted ? QLatin1Char('"') + text + QLatin1Char('"') : text);
    }
    return values.join(QLatin1Char(','));
}

// Writes the header line, one line per dataset row and the footer to the report's FileName. The
// dataset must already be loaded; the loop starts from its first row and leaves it at the end, so
// code that reads a current row afterwards has to position it again. LineEnd is added after the
// last field of each row, but not to the header or footer.
void WriteTextFile(TrptBasic& Report, const QString& Header, const std::vector<std::pair<const char*, bool>>& Fields,
                   const QString& LineEnd = {})
{
    TkvxMakeTextFile file;
    file.SetFileName(Report.FileName);
    file.Header() << Header;
    db::DataSet& ds = *Report.DataInterface().ViewDataset();
    for (ds.First(); !ds.Eof(); ds.Next())
        file.Detail() << TextLine(ds, Fields) + LineEnd;
    file.Footer() << TextFooter;
    // Runs last, when the file name, header, detail and footer have all been handed over.
    file.Execute();
}

} // namespace

// Translates the filter into the number the procedures receive: 0 for internal, 1 for dealers and
// -1 for any other value, which stands for no restriction to either. Both DoLoad methods use it,
// so a change here reaches the activation and disconnection queries alike.
int OwnerFilterParam(TOrvoOwnerFilter Value)
{
    switch (Value) {
    case TOrvoOwnerFilter::ofInternal:
        return 0;
    case TOrvoOwnerFilter::ofDealer:
        return 1;
    default:
        return -1;
    }
}

// ---- data

TdmContractActivationDetails::TdmContractActivationDetails()
    : TdmContractActivationDetails(QStringLiteral("exec dbo.spViewContractAdditionDetailsForReport"))
{
}

// Takes the "exec" and procedure name as text and appends the whole argument list, which starts
// with a space. A variant such as the ZNF module can therefore swap the procedure, provided that
// it accepts the same seventeen arguments. The sales range comes from the shared StartDate and
// EndDate, while the active range has parameters of its own.
TdmContractActivationDetails::TdmContractActivationDetails(const QString& Procedure)
{
    qryViewContractAdditionDetailsForReport = AddQuery(
        QStringLiteral("qryViewContractAdditionDetailsForReport"),
        Procedure + QStringLiteral(" @SalesStartDate = :StartDate, @SalesEndDate = :EndDate, @ActiveStartDate = :ActiveStartDate, "
                                   "@ActiveEndDate = :ActiveEndDate, @OwnerID = :OwnerID, @OfficeID = :OfficeID, "
                                   "@OUTServiceID = :OUTServiceID, @DisconWindow = :DisconWindow, @OwnerFilter = :OwnerFilter, "
                                   "@ServicePersonID = :ServicePersonID, @New = :New, @Additional = :Additional, @Renewal = :Renewal, "
                                   "@Other = :Other, @Purchases = :Purchases, @IgnoreZeroSalesPoints = :IgnoreZeroSalesPoints, "
                                   "@DateRangeType = :DateRangeType"),
        db::Joined<db::QueryParam>({FamilyParams(),
                                    {{CDP::ActiveStartDate, FieldType::DateTime},
                                     {CDP::ActiveEndDate, FieldType::DateTime},
                                     {CDP::DisconWindow, FieldType::Integer},
                                     {CDP::OwnerFilter, FieldType::Integer},
                                     {CDP::ServicePersonID, FieldType::Integer},
                                     {CDP::New, FieldType::Boolean},
                                     {CDP::Additional, FieldType::Boolean},
                                     {CDP::Renewal, FieldType::Boolean},
                                     {CDP::Other, FieldType::Boolean},
                                     {CDP::Purchases, FieldType::Boolean},
                                     {CDP::IgnoreZeroSalesPoints, FieldType::Boolean},
                                     {CDP::DateRangeType, FieldType::Integer}}}));
}

db::DataSet* TdmContractActivationDetails::GetViewDataset() { return qryViewContractAdditionDetailsForReport; }

// Callers get a pointer to the module's own date object, so setting a date through it changes what
// DoLoad sends.
INullDateTimePtr TdmContractActivationDetails::GetActiveStartDate() { return Made(FActiveStartDate); }
INullDateTimePtr TdmContractActivationDetails::GetActiveEndDate() { return Made(FActiveEndDate); }

// Copies the module's option fields into the query parameters and then calls the base DoLoad. That
// call stays last so that the activation parameters are in place before the shared load runs.
void TdmContractActivationDetails::DoLoad()
{
    db::Query& q = *qryViewContractAdditionDetailsForReport;
    // The active dates go through the null-aware helper because either end of the range may be
    // left open.
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(CDP::ActiveStartDate), GetActiveStartDate());
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(CDP::ActiveEndDate), GetActiveEndDate());
    q.ParamByName(CDP::New).SetAsBoolean(New);
    q.ParamByName(CDP::Additional).SetAsBoolean(Additional);
    q.ParamByName(CDP::Other).SetAsBoolean(Other);
    q.ParamByName(CDP::Purchases).SetAsBoolean(Purchases);
    // The parameter is named in the singular and the field in the plural; both mean the same tick.
    q.ParamByName(CDP::Renewal).SetAsBoolean(Renewals);
    q.ParamByName(CDP::OwnerFilter).SetAsInteger(OwnerFilterParam(OwnerFilter));
    q.ParamByName(CDP::DisconWindow).SetAsInteger(DisconWindow);
    q.ParamByName(CDP::IgnoreZeroSalesPoints).SetAsBoolean(IgnoreZeroSalesPoints);
    q.ParamByName(CDP::ServicePersonID).SetAsInteger(ServicePersonID);
    // The enum's number itself goes to the procedure, so renumbering or reordering
    // CtrRptDateRangeType would change what the query selects.
    q.ParamByName(CDP::DateRangeType).SetAsInteger(static_cast<int>(DateRangeType));
    TdmOfficeOwnerDateRange::DoLoad();
}

// Keeps the activation query's arguments and DoLoad and changes only the procedure that is
// executed.
TdmZNFActivationDetails::TdmZNFActivationDetails()
    : TdmContractActivationDetails(QStringLiteral("EXEC dbo.spViewZNFActivationDetailsForReport"))
{
}

// Declares the shared parameters and three more. There is a single date range here, so StartDate
// and EndDate go to arguments of the same names, unlike the activation query, where they limit the
// sales date.
TdmContractDisconnectionDetails::TdmContractDisconnectionDetails()
{
    qryGetContractDisconnectionDetails = AddQuery(
        QStringLiteral("qryGetContractDisconnectionDetails"),
        QStringLiteral("exec dbo.spViewContractDisconnectionDetailsForReport @StartDate = :StartDate, @EndDate = :EndDate, "
                       "@OwnerID = :OwnerID, @OfficeID = :OfficeID, @OUTServiceID = :OUTServiceID, @DisconWindow = :DisconWindow, "
                       "@ServicePersonID = :ServicePersonID, @OwnerFilter = :OwnerFilter"),
        db::Joined<db::QueryParam>({FamilyParams(),
                                    {{CDP::DisconWindow, FieldType::Integer},
                                     {CDP::ServicePersonID, FieldType::Integer},
                                     {CDP::OwnerFilter, FieldType::Integer}}}));
}

db::DataSet* TdmContractDisconnectionDetails::GetViewDataset() { return qryGetContractDisconnectionDetails; }

// Follows the pattern of the activation module: own parameters first, the shared load last.
void TdmContractDisconnectionDetails::DoLoad()
{
    db::Query& q = *qryGetContractDisconnectionDetails;
    q.ParamByName(CDP::DisconWindow).SetAsInteger(DisconWindow);
    q.ParamByName(CDP::OwnerFilter).SetAsInteger(OwnerFilterParam(OwnerFilter));
    q.ParamByName(CDP::ServicePersonID).SetAsInteger(ServicePersonID);
    TdmOfficeOwnerDateRange::DoLoad();
}

TOrvoContractActivationDetails::TOrvoContractActivationDetails()
    : TOrvoContractActivationDetails(std::make_unique<TdmContractActivationDetails>())
{
}

// Takes over the data module and passes its ownership to the base interface. The ZNF interface
// uses this constructor to bring its own module while keeping the rest of the activation
// interface.
TOrvoContractActivationDetails::TOrvoContractActivationDetails(std::unique_ptr<TdmContractActivationDetails> DataModule)
    : TOrvoOfficeOwnerDateRangeInterface(std::move(DataModule))
{
}

TZNFActivationDetails::TZNFActivationDetails() : TOrvoContractActivationDetails(std::make_unique<TdmZNFActivationDetails>()) {}

TOrvoContractDisconnectionDetails::TOrvoContractDisconnectionDetails()
    : TOrvoOfficeOwnerDateRangeInterface(std::make_unique<TdmContractDisconnectionDetails>())
{
}

// ---- captions

QString DisconWindowText(int Value) { return Value < 0 ? QStringLiteral("n/a") : QString::number(Value); }

// Joins the ticked types with commas in a fixed order, so New and Renewals give "New,Renewals".
// With nothing ticked the result is an empty string, and the caption on the report stays blank.
QString ActivationTypesText(bool New, bool Additional, bool Other, bool Renewals, bool Purchases)
{
    QStringList words;
    const std::pair<bool, const char*> types[] = {
        {New, "New"}, {Additional, "Additional"}, {Other, "Other"}, {Renewals, "Renewals"}, {Purchases, "Purchases"}};
    for (const auto& [ticked, word] : types)
        if (ticked)
            words << QString::fromLatin1(word);
    return words.join(QLatin1Char(','));
}

namespace {

// Joins two days with " - ". A missing pointer and a null date both count as empty, so an open
// start leaves " - " before the end day, and two open ends leave just " - ".
QString RangeText(const INullDateTimePtr& Start, const INullDateTimePtr& End)
{
    const auto text = [](const INullDateTimePtr& d) {
        return d && !d->GetIsNull() ? d->GetAsFmtOrvoDateTimeString(QStringLiteral("yyyy/mm/dd")) : QString();
    };
    return text(Start) + QStringLiteral(" - ") + text(End);
}

// Indexed by the number of the summary level, so the words must stay in the order of
// TOrvoSummaryLevel, with an entry for each level that can be selected.
const char* SummaryWords[] = {"Service", "Reason", "Office", "Owner", "None"};

} // namespace

// ---- activation report

TrptContractActivationDetails::TrptContractActivationDetails(QWidget* AOwner) : TrptOfficeOwnerDateRange(AOwner)
{
    using namespace report;
    setObjectName(QStringLiteral("rptContractActivationDetails"));
    // Kept apart from the current subtitle because PrepareReport rebuilds the subtitle from it on
    // each run; the ZNF report replaces it in its constructor.
    FBaseSubTitle = QStringLiteral("Contract Activation Details");
    SetSubTitle(FBaseSubTitle);
    report::Report& r = this->Report();
    // The columns run to 271 (the region starts at 256 and is 15 wide), against 184 in the
    // disconnection report, hence the wide page.
    r.page.orientation = Orientation::Landscape;

    Band& title = r.Title();
    title.height = 34;
    // Places a title label, names it and returns its address, so the labels whose text or position
    // depends on the run can be kept in members for PrepareReport. Captions that never change are
    // placed without keeping the pointer.
    const auto titleLabel = [&title](const QString& Name, const QString& Caption, double Left, double Top, double Width, bool Bold) {
        Label& l = PlaceLabel(title, Caption, {Left, Top, Width, 4.2}, Bold ? Bold8 : Plain8);
        l.name = Name;
        return &l;
    };
    titleLabel(QStringLiteral("lblDisconWindowCaption"), QStringLiteral("Discon Window:"), 0, 24.5, 24, true);
    lblDisconWindow = titleLabel(QStringLiteral("lblDisconWindow"), QString(), 24, 24.5, 20, false);
    titleLabel(QStringLiteral("lblActivationTypesCaption"), QStringLiteral("Activation Type(s) Filter: "), 46, 24.5, 38, true);
    lblActivationTypes = titleLabel(QStringLiteral("lblActivationTypes"), QString(), 84, 24.5, 80, false);
    lblSales = titleLabel(QStringLiteral("lblSales"), QStringLiteral("Sales:"), 0, 29, 12, true);
    lblSalesRange = titleLabel(QStringLiteral("lblSalesRange"), QString(), 13, 29, 45, false);
    lblActive = titleLabel(QStringLiteral("lblActive"), QStringLiteral("Active:"), 60, 29, 13, true);
    lblActiveRange = titleLabel(QStringLiteral("lblActiveRange"), QString(), 74, 29, 45, false);

    // The groups go from office through service and owner to type, each starting anew when its
    // break field changes. No sorting is done here, so the rows must arrive from the procedure
    // with equal values together; otherwise a group would print more than once with partial
    // totals.
    grpOffice = &r.AddGroup(QStringLiteral("grpOffice"));
    grpOffice->breakField = QStringLiteral("OfficeName");
    grpService = &r.AddGroup(QStringLiteral("grpService"));
    grpService->breakField = QStringLiteral("ServiceName");
    grpOwner = &r.AddGroup(QStringLiteral("grpOwner"));
    grpOwner->breakField = QStringLiteral("OwnerName");
    grpType = &r.AddGroup(QStringLiteral("grpType"));
    grpType->breakField = QStringLiteral("Type");

    const QString weightFormat = QStringLiteral("(####)");
    const QString valueFormat = QStringLiteral("'R '###,###,###,###.00");
    const QString pointsFormat = QStringLiteral("###0.00");
    // Adds the weight, value and sales points sums of one group, named from the prefix, for
    // example dbcServiceWeight. The value field is an argument because the type group sums
    // ContractValue while the service and owner groups sum ContractValueTyped. The positions
    // repeat those of the headings, so a moved column has to be moved here too.
    const auto groupTotals = [&](Band& Band, Group& Reset, const QString& Prefix, const QString& ValueField, const FontSpec& Font) {
        Total(Band, Prefix + QStringLiteral("Weight"), QStringLiteral("Weight"), CalcKind::Sum, &Reset, weightFormat, 0, 12, Font);
        Total(Band, Prefix + QStringLiteral("Value"), ValueField, CalcKind::Sum, &Reset, valueFormat, 120, 30, Font);
        Total(Band, Prefix + QStringLiteral("SalesPoints"), QStringLiteral("SalesPoints"), CalcKind::Sum, &Reset, pointsFormat, 152, 16,
              Font);
    };

    Band& office = grpOffice->Header();
    // The headings take two lines where their columns are narrow; the sums go below them.
    office.height = 17.5;
    // Kept in a member because the office summary hides it. It is added before the office texts
    // that lie over it.
    FOfficeShade = &office.Add<Shape>(QStringLiteral("shpOffice"));
    FOfficeShade->SetBounds(0, 0, 271.6, 5);
    FOfficeShade->transparent = false;
    FOfficeShade->backColor = QColor(0xE0, 0xE0, 0xE0);
    FOfficeShade->penVisible = false;
    Total(office, QStringLiteral("dbcOfficeWeight"), QStringLiteral("Weight"), CalcKind::Sum, grpOffice, weightFormat, 0, 12, Bold8);
    PlaceField(office, nullptr, QStringLiteral("OfficeName"), {14, 0.5, 100, 4}, Bold8);
    const struct {
        const char* Caption;
        double Left, Width;
    } headings[] = {{"Disconnection Reason", 14, 30}, {"Description", 46, 40},   {"Qty", 104, 10},        {"Value", 120, 30},
                    {"Sales Points", 152, 16},        {"Contract Life", 170, 16}, {"Active Date", 188, 16}, {"Signed Date", 205, 16},
                    {"Sales Date", 222, 16},          {"Expiry Date", 239, 16},  {"Region", 256, 15}};
    int n = 0;
    for (const auto& h : headings) {
        // The names follow the table order, lblHeading1 to lblHeading11, so inserting a heading
        // renumbers those after it. With top 5.5 and height 7.6 the headings end at 13.1, just
        // above the sums at 13.3.
        Label& l = PlaceLabel(office, QString::fromLatin1(h.Caption), {h.Left, 5.5, h.Width, 7.6}, Bold8);
        l.name = QStringLiteral("lblHeading%1").arg(++n);
        l.wordWrap = true;
    }
    // Moves the sum from the default top of 0.5 to below the headings. It then ends at 13.3 + 3.9
    // = 17.2, inside the band height of 17.5; the office weight stays on the first line beside the
    // name.
    Total(office, QStringLiteral("dbcOfficeValue"), QStringLiteral("ContractValueTyped"), CalcKind::Sum, grpOffice, valueFormat, 120, 30)
        .top = 13.3;
    Total(office, QStringLiteral("dbcOfficeSalesPoints"), QStringLiteral("SalesPoints"), CalcKind::Sum, grpOffice, pointsFormat, 152, 16)
        .top = 13.3;

    Band& service = grpService->Header();
    service.height = 6;
    groupTotals(service, *grpService, QStringLiteral("dbcService"), QStringLiteral("ContractValueTyped"), Bold8);
    PlaceField(service, nullptr, QStringLiteral("ServiceName"), {14, 0.5, 100, 4}, Bold8);
    // The two rules above and below the service line are kept in members because the service and
    // office summaries switch them off.
    FServiceLine1 = &service.Add<report::Line>(QStringLiteral("lnService1"));
    FServiceLine1->SetBounds(0, 0, 271.6, 0.3);
    FServiceLine2 = &service.Add<report::Line>(QStringLiteral("lnService2"));
    FServiceLine2->SetBounds(0, 5.5, 271.6, 0.3);

    Band& owner = grpOwner->Header();
    owner.height = 5;
    groupTotals(owner, *grpOwner, QStringLiteral("dbcOwner"), QStringLiteral("ContractValueTyped"), Plain8);
    auto& ownerName = PlaceField(owner, nullptr, QStringLiteral("OwnerName"), {18, 0.5, 100, 4}, Bold8);
    // Trims only the printed text; the group still breaks on the field's value as delivered.
    ownerName.OnGetText = [](QString& Text) { Text = Text.trimmed(); };

    Band& type = grpType->Header();
    type.height = 5;
    groupTotals(type, *grpType, QStringLiteral("dbcType"), QStringLiteral("ContractValue"), Plain8);
    PlaceField(type, nullptr, QStringLiteral("Type"), {22, 0.5, 100, 4}, Plain8);

    Band& detail = r.Detail();
    detail.height = 4.5;
    detail.stretch = true;
    auto& id = PlaceField(detail, nullptr, QStringLiteral("ContractID"), {0, 0.3, 12, 3.5}, Detail7);
    id.alignment = Qt::AlignRight | Qt::AlignTop;
    // Prints 123 as "(123)", like the bracketed weights above it, and leaves an empty ID empty
    // instead of printing "()".
    id.OnGetText = [](QString& Text) {
        if (!Text.isEmpty())
            Text = QLatin1Char('(') + Text + QLatin1Char(')');
    };
    auto& account = detail.Add<DataMemo>(QStringLiteral("dbmAccountName"));
    account.fieldName = QStringLiteral("AccountName");
    account.font = Detail7;
    account.stretch = true;
    account.SetBounds(46, 0.3, 40, 3.5);
    auto& tradingAs = detail.Add<DataMemo>(QStringLiteral("dbmTradingAs"));
    tradingAs.fieldName = QStringLiteral("TradingAs");
    tradingAs.font = Detail7;
    tradingAs.stretch = true;
    // The memo starts at 3.8, below the account name, and reaches to 7.3 in a band that is 4.5
    // high, so it relies on the stretch set for the detail band.
    tradingAs.SetBounds(46, 3.8, 40, 3.5);
    tradingAs.OnGetText = [](QString& Text) {
        if (!Text.isEmpty())
            Text = QStringLiteral("t/a ") + Text;
    };
    // Decided anew for each row from the field's raw text, so that a contract without a trading
    // name prints no second line. The reference stays in use after the constructor ends, so the
    // memo must live as long as the band.
    detail.BeforePrint = [&tradingAs](Band&) { tradingAs.visible = !tradingAs.RawText().isEmpty(); };
    PlaceField(detail, nullptr, QStringLiteral("DisconReason"), {14, 0.3, 30, 3.5}, Detail7);
    // A tariff's name wraps in its narrow column; the row grows with it.
    auto& tariff = PlaceField(detail, nullptr, QStringLiteral("TariffType"), {87, 0.3, 16, 3.5}, Detail7);
    tariff.wordWrap = true;
    tariff.stretch = true;
    PlaceField(detail, nullptr, QStringLiteral("Qty"), {104, 0.3, 10, 3.5}, Detail7).alignment = Qt::AlignRight | Qt::AlignTop;
    PlaceField(detail, nullptr, QStringLiteral("ContractValue"), {120, 0.3, 30, 3.5}, Detail7, QStringLiteral("'R '###,###,###,##0.00"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    PlaceField(detail, nullptr, QStringLiteral("SalesPoints"), {152, 0.3, 16, 3.5}, Detail7, pointsFormat).alignment =
        Qt::AlignRight | Qt::AlignTop;
    PlaceField(detail, nullptr, QStringLiteral("ContractLifeStr"), {170, 0.3, 16, 3.5}, Detail7).alignment = Qt::AlignHCenter | Qt::AlignTop;
    const QString dayFormat = QStringLiteral("yyyy/mm/dd");
    PlaceField(detail, nullptr, QStringLiteral("NewLineDate"), {188, 0.3, 16, 3.5}, Detail7, dayFormat);
    auto& signedDate = PlaceField(detail, nullptr, QStringLiteral("SignedDate"), {205, 0.3, 16, 3.5}, Detail7, dayFormat);
    // Leaves the signed date blank when it equals the sales date, so only a differing date stands
    // out. It compares the fields of the dataset's current row, not the printed text, which
    // depends on the dataset standing on the row being printed.
    signedDate.OnGetText = [this](QString& Text) {
        db::DataSet& ds = *DataInterface().ViewDataset();
        if (ds.FieldByName(QStringLiteral("SignedDate")).AsString() == ds.FieldByName(QStringLiteral("SalesDate")).AsString())
            Text.clear();
    };
    PlaceField(detail, nullptr, QStringLiteral("SalesDate"), {222, 0.3, 16, 3.5}, Detail7, dayFormat);
    PlaceField(detail, nullptr, QStringLiteral("ExpiryDate"), {239, 0.3, 16, 3.5}, Detail7, dayFormat);
    auto& region = PlaceField(detail, nullptr, QStringLiteral("RegionName"), {256, 0.3, 15, 3.5}, Detail7);
    region.wordWrap = true;
    region.stretch = true;
    // Leaves the region blank when it has the same name as the office, which already stands in the
    // group heading.
    region.OnGetText = [this](QString& Text) {
        if (Text == DataInterface().ViewDataset()->FieldByName(QStringLiteral("OfficeName")).AsString())
            Text.clear();
    };
}

// Supplies a factory, not an object: each call creates a new interface, which brings its own data
// module. The ZNF report overrides this to run the same layout on its own query.
TrptBasicDef TrptContractActivationDetails::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoContractActivationDetails>()); }};
}

// The value is kept in the report's data, not in the report, and reaches the query when the
// parameters are filled; set it before loading. A negative value is shown as "n/a" by
// DisconWindowText but is passed on unchanged.
void TrptContractActivationDetails::SetDisconWindow(int Value)
{
    if (Value != Data().DisconWindow)
        Data().DisconWindow = Value;
}

void TrptContractActivationDetails::SetOwnerFilter(TOrvoOwnerFilter Value)
{
    if (Value != Data().OwnerFilter)
        Data().OwnerFilter = Value;
}

// Adapts the fixed layout to the options: first everything is shown again, then a summary hides
// what it doesn't need, and after the base preparation the captions and date ranges are filled in.
// Without the reset, bands hidden by an earlier summary would be missing from a following full
// report.
void TrptContractActivationDetails::PrepareReport()
{
    report::Report& r = Report();
    // Every run starts from the full layout.
    r.Detail().visible = true;
    for (report::Group* g : {grpOffice, grpService, grpOwner, grpType})
        g->Header().visible = true;
    FServiceLine1->visible = FServiceLine2->visible = FOfficeShade->visible = true;
    SetSubTitle(FBaseSubTitle);
    if (IsSummary) {
        r.Detail().visible = false;
        // The chosen level is the innermost header left: slOffice keeps only the office header,
        // slService adds the service, and slOwner adds the owner. Any other level hides just the
        // detail rows and keeps all four headers.
        switch (SummaryLevel) {
        case TOrvoSummaryLevel::slService:
            grpOwner->Header().visible = grpType->Header().visible = false;
            FServiceLine1->visible = FServiceLine2->visible = false;
            break;
        case TOrvoSummaryLevel::slOffice:
            grpOwner->Header().visible = grpType->Header().visible = false;
            FServiceLine1->visible = FServiceLine2->visible = FOfficeShade->visible = false;
            grpService->Header().visible = false;
            break;
        case TOrvoSummaryLevel::slOwner:
            grpType->Header().visible = false;
            break;
        default:
            break;
        }
        // Built from the base text, so repeated runs don't pile up suffixes. A level with the
        // number 0 gives "Contract Activation Details Summary: Service".
        SetSubTitle(FBaseSubTitle + QStringLiteral(" Summary: ") + QString::fromLatin1(SummaryWords[static_cast<int>(SummaryLevel)]));
    }
    TrptOfficeOwnerDateRange::PrepareReport();
    lblDisconWindow->caption = DisconWindowText(GetDisconWindow());
    lblActivationTypes->caption = ActivationTypesText(GetNew(), GetAdditional(), GetOther(), GetRenewals(), GetPurchases());
    const bool activeOnly = GetDateRangeType() == CtrRptDateRangeType::activeDate;
    lblSales->visible = lblSalesRange->visible = !activeOnly;
    // The active range keeps its distance to its label wherever the label goes.
    const double gap = lblActiveRange->left - lblActive->left;
    // With only the active range in use, its label moves to the place of the hidden sales label:
    // the label goes to 0 and the range to 0 + 14. Otherwise they return to 60 and 74. The
    // distance is measured before the move, so it survives switching back and forth.
    lblActive->left = activeOnly ? lblSales->left : 60;
    lblActiveRange->left = lblActive->left + gap;
    // The title repeats the subtitle, so it has to follow the summary text set above.
    SetReportTitle(GetSubTitle());
    // Together with the sales labels this gives three cases: sales only, active only, or both
    // ranges side by side for any other type.
    lblActive->visible = lblActiveRange->visible = GetDateRangeType() != CtrRptDateRangeType::SalesDate;
    lblSalesRange->caption = RangeText(GetStartDate(), GetEndDate());
    lblActiveRange->caption = RangeText(GetActiveStartDate(), GetActiveEndDate());
}

// Exports all rows whatever the summary settings, since those only hide bands. The header text and
// the field list are matched by position, nineteen of each, so a column must be added to both at
// the same place. "Package" is filled from TariffType and "Acc Servicer" from ServicePerson.
void TrptContractActivationDetails::printToTXT()
{
    WriteTextFile(*this,
                  QStringLiteral("Contract ID,Type,New Line Date,Service Name,Office Name,RegionName,Owner Name,Account Name,Trading As,"
                                 "Sales Date,Weight,Signed Date,Disconnection Reason,Contract Life,Disconnection Date,Expiry Date,"
                                 "Sales Points,Package,Acc Servicer"),
                  {{"ContractID", false}, {"Type", true},           {"NewLineDate", false}, {"ServiceName", true},
                   {"OfficeName", true},  {"RegionName", true},     {"OwnerName", true},    {"AccountName", true},
                   {"TradingAs", true},   {"SalesDate", false},     {"Weight", false},      {"SignedDate", false},
                   {"DisconReason", true}, {"ContractLife", false}, {"DisconDate", false},  {"ExpiryDate", false},
                   {"SalesPoints", false}, {"TariffType", false},   {"ServicePerson", false}});
}

// The base constructor has already built the layout and set the activation title. FBaseSubTitle
// has to be replaced as well as the subtitle, because PrepareReport starts from it again.
TrptZNFActivationDetails::TrptZNFActivationDetails(QWidget* AOwner) : TrptContractActivationDetails(AOwner)
{
    setObjectName(QStringLiteral("rptZNFActivationDetails"));
    FBaseSubTitle = QStringLiteral("ZNF Activation Details");
    SetSubTitle(FBaseSubTitle);
}

TrptBasicDef TrptZNFActivationDetails::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TZNFActivationDetails>()); }};
}

// ---- disconnection report

TrptContractDisconnectionDetails::TrptContractDisconnectionDetails(QWidget* AOwner) : TrptOfficeOwnerDateRange(AOwner)
{
    using namespace report;
    setObjectName(QStringLiteral("rptContractDisconnectionDetails"));
    SetReportTitle(QStringLiteral("Contract Disconnection Details"));
    report::Report& r = this->Report();
    Band& title = r.Title();
    title.height = 29.5;
    PlaceLabel(title, QStringLiteral("Discon Window:"), {0, 24.5, 24, 4.2}, Bold8).name = QStringLiteral("lblDisconWindowCaption");
    lblDisconWindow = &PlaceLabel(title, QString(), {24, 24.5, 20, 4.2}, Plain8);
    lblDisconWindow->name = QStringLiteral("lblDisconWindow");
    PlaceLabel(title, QStringLiteral("Owner Type:"), {46, 24.5, 20, 4.2}, Bold8).name = QStringLiteral("lblOwnerTypeCaption");
    lblOwnerType = &PlaceLabel(title, QString(), {66, 24.5, 40, 4.2}, Plain8);
    lblOwnerType->name = QStringLiteral("lblOwnerType");

    // Service is the outer group, then reason, then office. As in the activation report, the rows
    // must arrive already grouped in this order.
    grpService = &r.AddGroup(QStringLiteral("grpService"));
    grpService->breakField = QStringLiteral("ServiceDescription");
    grpReason = &r.AddGroup(QStringLiteral("grpReason"));
    grpReason->breakField = QStringLiteral("SubTypeDescription");
    grpOffice = &r.AddGroup(QStringLiteral("grpOffice"));
    grpOffice->breakField = QStringLiteral("OfficeDescription");
    const QString countFormat = QStringLiteral("(###)");
    const QString volumeFormat = QStringLiteral("###,##0.0");

    Band& service = grpService->Header();
    // Headings of narrow columns take two lines.
    service.height = 13.5;
    auto& shade = service.Add<Shape>(QStringLiteral("shpService"));
    shade.SetBounds(0, 0, 184.6, 5);
    shade.transparent = false;
    shade.backColor = QColor(0xE0, 0xE0, 0xE0);
    shade.penVisible = false;
    // Counts rows by ContractID instead of summing a weight, and starts again with each service.
    Total(service, QStringLiteral("dbcServiceCount"), QStringLiteral("ContractID"), CalcKind::Count, grpService, countFormat, 0, 12, Bold8);
    PlaceField(service, nullptr, QStringLiteral("ServiceDescription"), {14, 0.5, 100, 4}, Bold8);
    const struct {
        const char* Caption;
        double Left, Width;
    } headings[] = {{"Additional Reason", 30, 30}, {"BV", 61, 6},     {"Account Name", 68, 34}, {"Active Date", 103, 16},
                    {"Discon Date", 120, 16},      {"Tariff", 137, 18}, {"Month", 156, 10},      {"Ave. Vol :", 167, 17}};
    int n = 0;
    for (const auto& h : headings) {
        auto& l = PlaceLabel(service, QString::fromLatin1(h.Caption), {h.Left, 5.5, h.Width, 7.6}, Bold8);
        l.name = QStringLiteral("lblHeading%1").arg(++n);
        l.wordWrap = true;
        // The two headings that the summary hides are picked out by their caption. PrepareReport
        // uses both pointers without a check, so changing either text in the table means changing
        // the comparison too.
        if (qstrcmp(h.Caption, "Month") == 0)
            FMonthHeading = &l;
        if (qstrcmp(h.Caption, "Tariff") == 0)
            FTariffHeading = &l;
    }
    Total(service, QStringLiteral("dbcServiceAveVolume"), QStringLiteral("AveVolume"), CalcKind::Average, grpService, volumeFormat, 167, 17,
          Bold8);

    Band& reason = grpReason->Header();
    reason.height = 5;
    // The summary prints these in a regular font.
    FSummaryRegular = {
        &Total(reason, QStringLiteral("dbcReasonCount"), QStringLiteral("ContractID"), CalcKind::Count, grpReason, countFormat, 0, 12, Bold8),
        &PlaceField(reason, nullptr, QStringLiteral("SubTypeDescription"), {14, 0.5, 100, 4}, Bold8),
        &Total(reason, QStringLiteral("dbcReasonAveVolume"), QStringLiteral("AveVolume"), CalcKind::Sum, grpReason, volumeFormat, 167, 17,
               Bold8)};

    Band& office = grpOffice->Header();
    office.height = 5;
    // The office count and name join the list begun with the reason line. The office average is
    // left out because it is already in the regular font.
    FSummaryRegular.push_back(
        &Total(office, QStringLiteral("dbcOfficeCount"), QStringLiteral("ContractID"), CalcKind::Count, grpOffice, countFormat, 4, 12, Bold8));
    FSummaryRegular.push_back(&PlaceField(office, nullptr, QStringLiteral("OfficeDescription"), {18, 0.5, 100, 4}, Bold8));
    Total(office, QStringLiteral("dbcOfficeAveVolume"), QStringLiteral("AveVolume"), CalcKind::Average, grpOffice, volumeFormat, 167, 17);

    Band& detail = r.Detail();
    detail.height = 4.5;
    detail.stretch = true;
    const struct {
        const char* Field;
        double Left, Width;
    } memos[] = {{"Name", 0, 29}, {"AdditionalDisconReason", 30, 30}, {"AcctName", 68, 34}, {"TariffType", 137, 18}};
    // The memos are named after their fields, for example dbmAcctName, and may grow over several
    // lines. All but Name, which starts at 0 without a heading, share the left edge of a heading
    // in the service band.
    for (const auto& m : memos) {
        auto& o = detail.Add<DataMemo>(QStringLiteral("dbm") + QString::fromLatin1(m.Field));
        o.fieldName = QString::fromLatin1(m.Field);
        o.font = Detail7;
        o.stretch = true;
        o.SetBounds(m.Left, 0.3, m.Width, 3.5);
    }
    PlaceField(detail, nullptr, QStringLiteral("BV"), {61, 0.3, 6, 3.5}, Detail7);
    PlaceField(detail, nullptr, QStringLiteral("ActiveDate"), {103, 0.3, 16, 3.5}, Detail7, QStringLiteral("yyyy/mm/dd"));
    PlaceField(detail, nullptr, QStringLiteral("DisconDate"), {120, 0.3, 16, 3.5}, Detail7, QStringLiteral("yyyy/mm/dd"));
    PlaceField(detail, nullptr, QStringLiteral("ContractPeriod"), {156, 0.3, 10, 3.5}, Detail7).alignment = Qt::AlignRight | Qt::AlignTop;
    PlaceField(detail, nullptr, QStringLiteral("AveVolume"), {167, 0.3, 17, 3.5}, Detail7, volumeFormat).alignment =
        Qt::AlignRight | Qt::AlignTop;
}

TrptBasicDef TrptContractDisconnectionDetails::GetDefinition() const
{
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoContractDisconnectionDetails>()); }};
}

// The captions are filled after the base load, from the options of this run. Any owner filter
// other than internal or dealer shows "<All>", matching the -1 that OwnerFilterParam sends for it.
void TrptContractDisconnectionDetails::LoadData()
{
    TrptOfficeOwnerDateRange::LoadData();
    lblDisconWindow->caption = DisconWindowText(GetDisconWindow());
    switch (GetOwnerFilter()) {
    case TOrvoOwnerFilter::ofInternal:
        lblOwnerType->caption = QStringLiteral("Internal Sales Staff");
        break;
    case TOrvoOwnerFilter::ofDealer:
        lblOwnerType->caption = QStringLiteral("Dealers");
        break;
    default:
        lblOwnerType->caption = QStringLiteral("<All>");
    }
}

// Sets the subtitle and the summary look before handing over to the base preparation, so that the
// base call finds the layout of this run.
void TrptContractDisconnectionDetails::PrepareReport()
{
    report::Report& r = Report();
    // Starts again from the plain text, so that repeated summary runs don't add " Summary" twice.
    SetSubTitle(QStringLiteral("Contract Disconnection Details"));
    if (IsSummary) {
        FMonthHeading->visible = FTariffHeading->visible = false;
        for (report::ReportObject* o : FSummaryRegular)
            o->font.bold = false;
        // The reason summary keeps the service and reason headers, the office summary also keeps
        // the office header. Another level hides no bands and changes only the fonts, the two
        // headings and the subtitle.
        if (SummaryLevel == TOrvoSummaryLevel::slReason) {
            r.Detail().visible = false;
            grpOffice->Header().visible = false;
        } else if (SummaryLevel == TOrvoSummaryLevel::slOffice) {
            r.Detail().visible = false;
        }
        SetSubTitle(GetSubTitle() + QStringLiteral(" Summary"));
    }
    TrptOfficeOwnerDateRange::PrepareReport();
}

// Ten headings match ten fields by position. "Months" comes from ContractUsagePeriod, whereas the
// printed Month column shows ContractPeriod, so the two outputs can differ there.
void TrptContractDisconnectionDetails::printToTXT()
{
    // Every row ends with a "," after its last field; the heading line ends
    // at "Months" without one.
    WriteTextFile(*this,
                  QStringLiteral("Contract ID, Service Name, Office, Name, Account Name,  Disconnection Reason, Additional Discon Reason, "
                                 "Activation Date, Disconnection Date, Months"),
                  {{"ContractID", false},
                   {"ServiceDescription", true},
                   {"OfficeDescription", true},
                   {"Name", true},
                   {"AcctName", true},
                   {"SubTypeDescription", true},
                   {"AdditionalDisconReason", true},
                   {"ActiveDate", false},
                   {"DisconDate", false},
                   {"ContractUsagePeriod", true}},
                  QStringLiteral(","));
}
