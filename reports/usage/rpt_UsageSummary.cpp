/*
 * Lays out and fills a landscape listing that sets three periods next to each other in repeated
 * column blocks. The report's setters write straight into the data module, and its load binds
 * those values to a single stored procedure call. The constructor only places objects and hooks
 * callbacks; these read the current row or the running totals while the bands print. PrepareReport
 * fills the captions from the same module, including the company name that the load takes from the
 * first row, so the load has to come before it. One growth calculation serves the detail lines and
 * both levels of totals.
 */
#include "rpt_UsageSummary.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "catalogue/services/un_IOrvoService.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"
#include "reports/layout/un_BandLayout.h"
#include <cmath>

namespace UsageSummaryParam {
// These names must match the :placeholders in the EXEC text of TdmUsageSummary, since the values
// are bound by name.
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString UserID = QStringLiteral("UserID");
// Numbered from 1, so AccID(2) gives "AccID2", the placeholder of the second period.
QString AccID(int n) { return QStringLiteral("AccID%1").arg(n); }
QString DTBegin(int n) { return QStringLiteral("DTBegin%1").arg(n); }
QString DTEnd(int n) { return QStringLiteral("DTEnd%1").arg(n); }
} // namespace UsageSummaryParam

namespace {

namespace USP = UsageSummaryParam;
const report::FontSpec Plain8{QStringLiteral("Arial"), 8, false};
const report::FontSpec Bold8{QStringLiteral("Arial"), 8, true};

// Declares 11 parameters: the service and the user, then an account code, a begin and an end for
// each of the three periods. A placeholder added to the EXEC text needs its entry here too.
db::QueryParams UsageSummaryParams()
{
    db::QueryParams params{{USP::OutServiceID, db::FieldType::Integer}, {USP::UserID, db::FieldType::Integer}};
    for (int n = 1; n <= 3; ++n) {
        params.push_back({USP::AccID(n), db::FieldType::Integer});
        params.push_back({USP::DTBegin(n), db::FieldType::DateTime});
        params.push_back({USP::DTEnd(n), db::FieldType::DateTime});
    }
    return params;
}

// Creates the date on first use and returns the slot itself, so later calls share one object. The
// report's setters depend on this: they assign into the object they get back. A period whose dates
// were not set still yields an object, not a null pointer.
INullDateTimePtr& Made(INullDateTimePtr& Slot)
{
    if (!Slot)
        Slot = std::make_shared<TNullDateTime>();
    return Slot;
}

// Each period takes three columns (usage, minutes, calls), with the growth after periods 1 and 2.
// Each period's block: usage, minutes, calls and the growth to the next period, with room for "% Growth".
double PeriodLeft(int Period) { return 24 + (Period - 1) * 66; }

} // namespace

// The change is measured against From: 200 to 250 gives 25, and 200 to 150 gives -25. A zero From
// returns 0, which avoids the division and means that growth from nothing prints as 0%.
int UsageGrowth(double From, double To)
{
    if (From == 0)
        return 0;
    // nearbyint follows the current rounding mode, by default halves to even: 8 to 9 is 12.5 and
    // gives 12, while 8 to 11 is 37.5 and gives 38.
    return int(std::nearbyint((To - From) / From * 100));
}

// The percent sign goes in as an argument because a bare % in the format string would start a
// conversion.
QString UsageGrowthText(double From, double To) { return QString::asprintf("%d%s", UsageGrowth(From, To), "%"); }

// ---- data

TdmUsageSummary::TdmUsageSummary()
{
    qryUsageSummary = AddQuery(QStringLiteral("qryUsageSummary"),
                               QStringLiteral("EXEC dbo.spViewUsageSummary @OutServiceID = :OutServiceID, @ContactID = :UserID, "
                                              "@AccID1 = :AccID1, @DTBegin1 = :DTBegin1, @DTEnd1 = :DTEnd1, @AccID2 = :AccID2, "
                                              "@DTBegin2 = :DTBegin2, @DTEnd2 = :DTEnd2, @AccID3 = :AccID3, @DTBegin3 = :DTBegin3, "
                                              "@DTEnd3 = :DTEnd3"),
                               UsageSummaryParams());
}

db::DataSet* TdmUsageSummary::GetViewDataset() { return qryUsageSummary; }
// Periods count from 1. at() throws std::out_of_range for 0 or 4 instead of reaching outside the
// array.
INullDateTimePtr TdmUsageSummary::DTBegin(int Period) { return Made(FBegin.at(Period - 1)); }
INullDateTimePtr TdmUsageSummary::DTEnd(int Period) { return Made(FEnd.at(Period - 1)); }

// Binds every parameter before the base class loads, then reads the company name from the result.
void TdmUsageSummary::DoLoad()
{
    db::Query& q = *qryUsageSummary;
    // Plain integers: -1 reaches the procedure as -1.
    q.ParamByName(USP::OutServiceID).SetAsInteger(ServiceID);
    q.ParamByName(USP::UserID).SetAsInteger(UserID);
    for (int n = 1; n <= 3; ++n) {
        // A negative account code is sent as null, unlike the service and user above, and leaves
        // the period to its dates. Code 0 counts as a real code, the same boundary that
        // PeriodCaption uses.
        if (AccountCode(n) < 0)
            q.ParamByName(USP::AccID(n)).Clear();
        else
            q.ParamByName(USP::AccID(n)).SetAsInteger(AccountCode(n));
        // The dates are bound even when the period has an account code; the procedure receives
        // both.
        dbproc::SetDBParamNullDateTimeValue(q.ParamByName(USP::DTBegin(n)), DTBegin(n));
        dbproc::SetDBParamNullDateTimeValue(q.ParamByName(USP::DTEnd(n)), DTEnd(n));
    }
    TdmReport::DoLoad();
    q.First();
    CompanyName = q.FieldByName(QStringLiteral("companyName")).AsString();
}

// The base class takes ownership of the module; M() reaches it again under its own type.
TOrvoUsageSummary::TOrvoUsageSummary() : TOrvoReportInterface(std::make_unique<TdmUsageSummary>()) {}

// ---- report

TrptUsageSummary::TrptUsageSummary(QWidget* AOwner) : TrptInternal(AOwner)
{
    using namespace report;
    setObjectName(QStringLiteral("rptUsageSummary"));
    SetReportTitle(QStringLiteral("Usage Summary"));
    SetSubTitle(QStringLiteral("Usage Summary Report"));
    report::Report& r = this->Report();
    r.page.orientation = Orientation::Landscape;
    Band& title = r.Title();
    title.height = 24;
    // Created without text and kept by pointer, because the name is known only after the load;
    // PrepareReport fills it in.
    lblCompanyName = &PlaceLabel(title, QString(), {0, 14.5, 120, 4.2}, Bold8);
    lblCompanyName->name = QStringLiteral("lblCompanyName");
    PlaceLabel(title, QStringLiteral("Service:"), {0, 19, 16, 4.2}, Bold8);
    lblService = &PlaceLabel(title, QString(), {17, 19, 100, 4.2}, Plain8);
    lblService->name = QStringLiteral("lblService");

    Band& header = r.PageHeader();
    header.height = 9;
    PlaceLabel(header, QStringLiteral("Line No"), {0, 4.5, 23, 4}, Bold8);
    for (int n = 1; n <= 3; ++n) {
        // The blocks start at 24, 90 and 156. Header, detail and footers all take their left edge
        // from PeriodLeft, so the columns stay aligned when the spacing changes.
        const double left = PeriodLeft(n);
        // The caption is 64 wide, the sum of the four columns below it (18 + 16 + 12 + 18), which
        // leaves a gap of 2 before the next block.
        lblPeriod[n - 1] = &PlaceLabel(header, QString(), {left, 0.3, 64, 4}, Bold8);
        lblPeriod[n - 1]->name = QStringLiteral("lblPeriod%1").arg(n);
        PlaceLabel(header, QStringLiteral("Usage"), {left, 4.5, 18, 4}, Bold8).alignment = Qt::AlignRight | Qt::AlignTop;
        PlaceLabel(header, QStringLiteral("Minutes"), {left + 18, 4.5, 16, 4}, Bold8).alignment = Qt::AlignRight | Qt::AlignTop;
        PlaceLabel(header, QStringLiteral("#Calls"), {left + 34, 4.5, 12, 4}, Bold8).alignment = Qt::AlignRight | Qt::AlignTop;
        // Growth compares a period with the one after it, so the third block has no such column.
        if (n < 3)
            PlaceLabel(header, QStringLiteral("% Growth"), {left + 46, 4.5, 18, 4}, Bold8).alignment = Qt::AlignRight | Qt::AlignTop;
    }

    Group& owner = r.AddGroup(QStringLiteral("grpOwner"));
    owner.breakField = QStringLiteral("U_OwnerName");
    PlaceLabel(owner.Header(), QStringLiteral("Owner:"), {0, 0.5, 14, 4}, Bold8);
    PlaceField(owner.Header(), nullptr, QStringLiteral("U_OwnerName"), {15, 0.5, 100, 4}, Bold8);
    owner.Header().height = 5;
    Group& account = r.AddGroup(QStringLiteral("grpAccount"));
    // Breaks on name and number together, so that two accounts sharing a name keep separate
    // totals. The dataset is looked up at each call, not held from construction.
    account.OnGetBreakValue = [this](Group&, QString& Value) {
        db::DataSet& ds = *DataInterface().ViewDataset();
        Value = ds.FieldByName(QStringLiteral("AcctName")).AsString() + QStringLiteral(" (") +
                ds.FieldByName(QStringLiteral("AcctNo")).AsString() + QLatin1Char(')');
    };
    account.keepTogether = true;
    account.Header().height = 5;
    auto& acct = PlaceField(account.Header(), nullptr, QStringLiteral("AcctName"), {4, 0.5, 120, 4}, Bold8);
    // Text arrives holding the account name; the number is appended, giving the same form as the
    // break value.
    acct.OnGetText = [this](QString& Text) {
        Text += QStringLiteral(" (") + DataInterface().ViewDataset()->FieldByName(QStringLiteral("AcctNo")).AsString() + QLatin1Char(')');
    };

    Band& detail = r.Detail();
    detail.height = 4.5;
    PlaceField(detail, nullptr, QStringLiteral("LineNo"), {0, 0.3, 23, 4}, Plain8);
    for (int n = 1; n <= 3; ++n) {
        const double left = PeriodLeft(n);
        auto right = [](TextObject& o) { o.alignment = Qt::AlignRight | Qt::AlignTop; };
        right(PlaceField(detail, nullptr, QStringLiteral("SumMoney%1").arg(n), {left, 0.3, 18, 4}, Plain8, QStringLiteral("#,0.00;-#,0.00")));
        auto& minutes = PlaceField(detail, nullptr, QStringLiteral("sumSeconds%1").arg(n), {left + 18, 0.3, 16, 4}, Plain8);
        right(minutes);
        // Prints seconds as decimal minutes: 90 becomes 1.50. The capture refers to the field
        // object in the band, not to a loop variable, so it outlives the loop.
        minutes.OnGetText = [&minutes](QString& Text) {
            Text = QString::number(minutes.Number() / 60, 'f', 2);
        };
        right(PlaceField(detail, nullptr, QStringLiteral("CallCount%1").arg(n), {left + 34, 0.3, 12, 4}, Plain8, QStringLiteral("#,0")));
        if (n < 3) {
            auto& growth = PlaceLabel(detail, QString(), {left + 46, 0.3, 18, 4}, Plain8);
            growth.name = QStringLiteral("lblGrowth%1").arg(n);
            right(growth);
            // n is captured by value, since the loop has ended by the time the text is asked for.
            growth.OnGetText = [this, n](QString& Text) {
                try {
                    db::DataSet& ds = *DataInterface().ViewDataset();
                    Text = UsageGrowthText(ds.FieldByName(QStringLiteral("SumMoney%1").arg(n)).AsFloat(),
                                           ds.FieldByName(QStringLiteral("SumMoney%1").arg(n + 1)).AsFloat());
                } catch (const std::exception&) {
                    // A row whose amounts can't be read prints asterisks in this column, and the
                    // rest of the report goes on.
                    Text = QStringLiteral("***");
                }
            };
        }
    }

    // Builds the same footer for either group. Prefix keeps the object names apart
    // (dbcAccountSumMoney1, dbcOwnerSumMoney1), and Reset makes each sum start again with its own
    // group.
    const auto totals = [](Band& Footer, Group& Reset, const QString& Caption, const QString& Prefix) {
        Footer.height = 5;
        PlaceLabel(Footer, Caption, {0, 0.5, 23, 4}, Bold8);
        // Keeps the three money sums so that growth comes from the totals and not from the rows'
        // percentages: rows of 100 to 200 and 300 to 300 total 400 to 500, which prints 25%.
        std::array<Calc*, 3> money{};
        for (int n = 1; n <= 3; ++n) {
            const double left = PeriodLeft(n);
            const auto add = [&](const QString& Field, double Left, double Width, const QString& Format) -> Calc& {
                auto& c = Footer.Add<Calc>(Prefix + Field);
                c.fieldName = Field;
                c.resetGroup = &Reset;
                c.font = Bold8;
                c.displayFormat = Format;
                c.alignment = Qt::AlignRight | Qt::AlignTop;
                c.SetBounds(Left, 0.5, Width, 4);
                return c;
            };
            money[n - 1] = &add(QStringLiteral("SumMoney%1").arg(n), left, 18, QStringLiteral("#,0.00;-#,0.00"));
            auto& minutes = add(QStringLiteral("SumHMS%1").arg(n), left + 18, 16, QString());
            // Cuts to whole minutes before formatting, so a sum of 150 prints 2.00, where a detail
            // line would print 2.50.
            minutes.OnGetText = [&minutes](QString& Text) {
                Text = QString::number(std::trunc(minutes.Number() / 60), 'f', 2);
            };
            add(QStringLiteral("CallCount%1").arg(n), left + 34, 12, QStringLiteral("#,0"));
        }
        for (int n = 1; n < 3; ++n) {
            auto& growth = PlaceLabel(Footer, QString(), {PeriodLeft(n) + 46, 0.5, 18, 4}, Bold8);
            growth.name = Prefix + QStringLiteral("Growth%1").arg(n);
            growth.alignment = Qt::AlignRight | Qt::AlignTop;
            Calc* from = money[n - 1];
            Calc* to = money[n];
            // The pointers are copied into the callback because from and to end with the loop; the
            // sums they point to belong to the footer.
            growth.OnGetText = [from, to](QString& Text) { Text = UsageGrowthText(from->Number(), to->Number()); };
        }
    };
    totals(account.Footer(), account, QStringLiteral("A/c Totals:"), QStringLiteral("dbcAccount"));
    totals(owner.Footer(), owner, QStringLiteral("User Totals:"), QStringLiteral("dbcOwner"));
}

TrptBasicDef TrptUsageSummary::GetDefinition() const
{
    // Data() casts the interface to TOrvoUsageSummary by reference, so creating another type here
    // would make each property call throw std::bad_cast.
    return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoUsageSummary>()); }};
}

// An account code takes precedence over dates: with a code of 0 or more the dates are not looked
// at.
QString TrptUsageSummary::PeriodCaption(int Period)
{
    const int acc = GetAccountCodeID(Period);
    if (acc >= 0) {
        auto code = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAccountCode>();
        code->Load(acc);
        return QStringLiteral("A/c period: ") + code->GetDescription();
    }
    const QString format = QStringLiteral("yyyy/mm/dd");
    return QStringLiteral("Date range: ") + GetDTBegin(Period)->GetAsFmtOrvoDateTimeString(format) + QStringLiteral(" - ") +
           GetDTEnd(Period)->GetAsFmtOrvoDateTimeString(format);
}

void TrptUsageSummary::PrepareReport()
{
    auto service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    // With service -1 nothing is loaded and the label keeps the caption it had.
    if (GetServiceID() != -1) {
        service->Load(GetServiceID());
        lblService->caption = service->GetDescription();
    }
    for (int n = 1; n <= 3; ++n)
        lblPeriod[n - 1]->caption = PeriodCaption(n);
    lblCompanyName->caption = Data().CompanyName;
    TrptInternal::PrepareReport();
}
