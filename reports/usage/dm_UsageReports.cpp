/*
 * Feeds the usage reports from stored procedures. A module's constructor adds a query with typed
 * parameters, DoLoad copies the module's request fields into those parameters, and the base
 * class's DoLoad then carries on. Modules with an account code or a date range mostly end in
 * TdmAccDateRangeService::DoLoad; the others end in TdmReport::DoLoad. The fields must therefore
 * be set before loading. The savings analysis interface also turns the loaded rows into graph
 * points.
 */
#include "dm_UsageReports.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_Companies.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_ColorBox.h"
#include "reporting/bases/un_ReportLook.h"
#include <QStringList>

namespace {

// "exec <proc> @a = :a, @b = :b, ..." with the parameters in the order given.
QString ExecText(const QString& Proc, const db::QueryParams& Params)
{
    // Parameters CustID and AccID give "exec proc @CustID = :CustID, @AccID = :AccID". One arg
    // call fills both %1 marks, so this suits procedures whose argument names equal the parameter
    // names.
    QStringList args;
    for (const db::QueryParam& p : Params)
        args << QStringLiteral("@%1 = :%1").arg(p.Name);
    return QStringLiteral("exec ") + Proc + QLatin1Char(' ') + args.join(QStringLiteral(", "));
}

// Looks the parameter up by its name on each call, so the names in DoLoad must be spelled as in
// the constructor.
db::Param& P(db::Query* Query, const char* Name) { return Query->ParamByName(QString::fromLatin1(Name)); }

void SetInt(db::Query* Query, const char* Name, int Value) { dbproc::SetDBIntParamValue(P(Query, Name), Value); }

using db::FieldType;

} // namespace

// ---- usage summary by location grouping

TdmCountryUsage::TdmCountryUsage()
{
    // These names become the procedure's argument names through ExecText, so a change of spelling
    // here, ExludeZeroRated included, changes the call sent to the server.
    db::QueryParams view{{"CustID", FieldType::Integer},          {"CustGroupID", FieldType::Integer},
                         {"ServiceID", FieldType::Integer},       {"AccID", FieldType::Integer},
                         {"StartDate", FieldType::DateTime},      {"EndDate", FieldType::DateTime},
                         {"LocGroupingTypeID", FieldType::Integer}, {"GroupByFromLoc", FieldType::Boolean},
                         {"IncludeArchived", FieldType::Boolean}, {"ExludeZeroRated", FieldType::Boolean}};
    qryViewCountryUsageSummary = AddQuery(QStringLiteral("qryViewCountryUsageSummary"),
                                          ExecText(QStringLiteral("dbo.spViewLocGroupingUsageSummaryForCustGroup"), view), view);
    db::QueryParams summary = view;
    // Index 8, counted from 0, is IncludeArchived, which the summary procedure's call leaves out.
    // A parameter added before it would shift the index and drop the wrong one.
    summary.erase(summary.begin() + 8);
    qryViewLocGroupingUsageSummaryForCustGroup =
        AddQuery(QStringLiteral("qryViewLocGroupingUsageSummaryForCustGroup"),
                 ExecText(QStringLiteral("dbo.spViewLocGroupDestUsageSummaryForCustGroup"), summary), summary);
}

db::DataSet* TdmCountryUsage::GetViewDataset() { return qryViewCountryUsageSummary; }

void TdmCountryUsage::DoLoad()
{
    db::Query* q = qryViewCountryUsageSummary;
    // The values up to the branch are needed on both paths: the base load runs with them, and the
    // summary query copies from them.
    SetInt(q, "CustID", CustomerID);
    SetInt(q, "CustGroupID", CustGroupID);
    SetInt(q, "LocGroupingTypeID", LocGroupingTypeID);
    P(q, "GroupByFromLoc").SetAsBoolean(GroupByFromLoc);
    P(q, "ExludeZeroRated").SetAsBoolean(ExludeZeroRated);
    // The archived calls are read only when the request asked for them.
    P(q, "IncludeArchived").SetAsBoolean(IncludeArchived);
    if (LocGroupSummaryOption != TSummaryOption::SummaryOnly) {
        TdmAccDateRangeService::DoLoad();
        return;
    }
    // Only the destination summary: the period goes to the view query's
    // parameters, from which the summary query takes its own.
    P(q, "ServiceID").SetAsInteger(ServiceID);
    // A date range sends -1 as the account code, so the dates alone set the period. The base load
    // is skipped on this path, which is why service, account code and dates are written here.
    P(q, "AccID").SetAsInteger(Option == TOrvoGenerationOption::goDateRange ? -1 : AccountID);
    SetDateParams(P(q, "StartDate"), P(q, "EndDate"));
    // The view query is not run in this mode. Closing it drops the rows of an earlier load, while
    // its parameters can still be read below.
    q->Close();
    db::Query* s = qryViewLocGroupingUsageSummaryForCustGroup;
    for (const char* name : {"CustID", "CustGroupID", "LocGroupingTypeID", "ServiceID", "AccID", "StartDate", "EndDate", "ExludeZeroRated"})
        P(s, name).SetValue(P(q, name).Value());
    // The direction of the grouping doesn't apply to the destination summary, so it goes as null
    // and not as the view's value.
    P(s, "GroupByFromLoc").Clear();
    dbproc::RefreshIt(*s, false);
    // Set by hand, because the base load that this path leaves out is not there to do it.
    ViewDatasetLoaded = true;
    // No rows means no report: the exception carries the report's name for the message.
    if (!s->Active() || s->IsEmpty())
        throw EReportDatasetEmpty(GetReportName());
}

// ---- top numbers dialled

TdmTopCallsReport::TdmTopCallsReport()
{
    const db::QueryParams p{{"CustomerID", FieldType::Integer}, {"CustGroupID", FieldType::Integer}, {"AccID", FieldType::Integer},
                            {"ServiceID", FieldType::Integer},  {"StartDate", FieldType::DateTime},  {"EndDate", FieldType::DateTime},
                            {"topN", FieldType::Integer}};
    // The text is written out because the argument @custID takes the parameter CustomerID, and
    // ExecText can only pair equal names.
    qryTopCallsReport = AddQuery(QStringLiteral("qryTopCallsReport"),
                                 QStringLiteral("exec dbo.spViewTopNumbersDialled @custID = :CustomerID, @custGroupId = :CustGroupID, "
                                                "@accID = :AccID, @serviceID = :ServiceID, @startDate = :StartDate, @endDate = :EndDate, "
                                                "@topN = :topN"),
                                 p);
}

db::DataSet* TdmTopCallsReport::GetViewDataset() { return qryTopCallsReport; }

void TdmTopCallsReport::DoLoad()
{
    // Just the customer, the group and the number of rows are set here; period and service are
    // left to the base load, which has to come last.
    SetInt(qryTopCallsReport, "CustomerID", CustomerID);
    SetInt(qryTopCallsReport, "CustGroupID", CustGroupID);
    SetInt(qryTopCallsReport, "topN", TopN);
    TdmAccDateRangeService::DoLoad();
}

// ---- savings analysis

TdmCustomerSavingsAnalysis::TdmCustomerSavingsAnalysis()
{
    // The account codes travel as one text parameter, hence the Memo type, so a single call can
    // cover several runs.
    qryViewCustomerSavingsAnalysis =
        AddQuery(QStringLiteral("qryViewCustomerSavingsAnalysis"),
                 QStringLiteral("exec dbo.spViewCustomerSavingsAnalysis @custId = :CustID, @custGroupId = :CustGroupID, "
                                "@OUTserviceId = :OUTServiceID, @accIds = :AccIDs"),
                 {{"CustID", FieldType::Integer}, {"CustGroupID", FieldType::Integer}, {"OUTServiceID", FieldType::Integer},
                  {"AccIDs", FieldType::Memo}});
}

db::DataSet* TdmCustomerSavingsAnalysis::GetViewDataset() { return qryViewCustomerSavingsAnalysis; }

TOrvoIDStringList& TdmCustomerSavingsAnalysis::GetAccountCodes()
{
    // The list is made at the first request and kept by the module. DoLoad can thus ask for it
    // even when no caller has added a code.
    if (!FAccountCodes)
        FAccountCodes = std::make_unique<TOrvoIDStringList>();
    return *FAccountCodes;
}

void TdmCustomerSavingsAnalysis::DoLoad()
{
    db::Query* q = qryViewCustomerSavingsAnalysis;
    SetInt(q, "CustID", CustID);
    SetInt(q, "CustGroupID", CustGroupID);
    SetInt(q, "OUTServiceID", OUTServiceID);
    P(q, "AccIDs").SetAsString(GetAccountCodes().GetIDsAsString());
    TdmReport::DoLoad();
}

void TOrvoCustomerSavingsAnalysisInterface::GetGraphPoints(TGraphPoints& Points)
{
    // The colour is worked out at the first call and kept, so drawing the graph again doesn't load
    // the customer and company again.
    if (!FCompanyColour) {
        QColor colour = QColor(0, 128, 128);
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(GetCustID());
        // A customer without a company has no positive id here, and the default colour stays.
        if (customer->GetCompanyID() > 0) {
            auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
            company->Load(customer->GetCompanyID());
            // A company colour that would not show on the white page (one never set) leaves the teal.
            if (const QColor own = ui::ToQColor(company->GetCompanyColour()); rptlook::Contrast(own, Qt::white) >= 3.0)
                colour = own;
        }
        FCompanyColour = colour;
    }
    // Old points are dropped first, so calling this twice doesn't double the graph. One point is
    // then made for a row of the view.
    Points.clear();
    db::DataSet* ds = ViewDataset();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        tGraphPopulate p;
        p.BillingDate = ds->FieldByName(QStringLiteral("AccDate")).AsDateTime();
        p.PTTRate = ds->FieldByName(QStringLiteral("CallCost_Cmp")).AsCurrency();
        p.ActualRate = ds->FieldByName(QStringLiteral("CallCost_Cust")).AsCurrency();
        p.Savings = ds->FieldByName(QStringLiteral("Savings")).AsCurrency();
        p.CustID = GetCustID();
        p.ActualRateColor = *FCompanyColour;
        Points.push_back(p);
    }
    // Puts the cursor back on the first row, since the loop leaves it at the end and the report
    // reads the same dataset.
    ds->First();
}

// ---- call profiling durations

TdmRptCallProfilingCallDurations::TdmRptCallProfilingCallDurations()
{
    qryViewCallProfilingCallDurations =
        AddQuery(QStringLiteral("qryViewCallProfilingCallDurations"),
                 QStringLiteral("exec dbo.spViewLocUsageSummaryForCust @CustID = :custId, @OutServiceID = :OutServiceID, "
                                "@AccIDs = :accIds, @LocGroupingType = :LocGroupingType"),
                 {{"custId", FieldType::Integer}, {"OutServiceID", FieldType::Integer}, {"accIds", FieldType::Memo},
                  {"LocGroupingType", FieldType::Integer}});
}

db::DataSet* TdmRptCallProfilingCallDurations::GetViewDataset() { return qryViewCallProfilingCallDurations; }

void TdmRptCallProfilingCallDurations::DoLoad()
{
    db::Query* q = qryViewCallProfilingCallDurations;
    SetInt(q, "custId", CustomerID);
    SetInt(q, "OutServiceID", OutServiceID);
    // The codes arrive here as ready text, unlike the savings analysis, which builds the text from
    // its list.
    P(q, "accIds").SetAsString(AccIDs);
    // The enum goes to the server as its number, so reordering its values would change which
    // grouping the procedure returns.
    P(q, "LocGroupingType").SetAsInteger(int(LocGroupingType));
    TdmReport::DoLoad();
}

// ---- daily usage

TdmRptCustomerDailyUsage::TdmRptCustomerDailyUsage()
{
    qryViewCustomerDailyUsage =
        AddQuery(QStringLiteral("qryViewCustomerDailyUsage"),
                 QStringLiteral("exec [dbo].[spViewCustDailyUsage] @StartDate = :StartDate, @EndDate = :EndDate, @AccID = :AccID, "
                                "@ServiceID = :ServiceID, @custID = :custID"),
                 {{"StartDate", FieldType::DateTime}, {"EndDate", FieldType::DateTime}, {"AccID", FieldType::Integer},
                  {"ServiceID", FieldType::Integer}, {"custID", FieldType::Integer}});
}

db::DataSet* TdmRptCustomerDailyUsage::GetViewDataset() { return qryViewCustomerDailyUsage; }

void TdmRptCustomerDailyUsage::DoLoad()
{
    db::Query* q = qryViewCustomerDailyUsage;
    SetInt(q, "custID", CustID);
    SetInt(q, "ServiceID", ServiceID);
    // The same rule as in the country usage: -1 for a date range, otherwise the chosen account
    // code. It is applied here because this module goes straight to TdmReport::DoLoad.
    const int acc = Option == TOrvoGenerationOption::goDateRange ? -1 : AccountID;
    SetDateParams(P(q, "StartDate"), P(q, "EndDate"));
    SetInt(q, "AccID", acc);
    TdmReport::DoLoad();
}

TdmDailyUsage::TdmDailyUsage()
{
    // The parameter UserID feeds the argument @ContactID, so this text too is written out by hand.
    qryDailyUsage = AddQuery(QStringLiteral("qryDailyUsage"),
                             QStringLiteral("EXEC dbo.spViewDailyUsage @StartDate = :StartDate, @EndDate = :EndDate, @AccID = :AccID, "
                                            "@ServiceID = :ServiceID, @ContactID = :UserID, @CompanyID = :CompanyID, "
                                            "@OfficeID = :OfficeID, @custID = :CustID"),
                             {{"StartDate", FieldType::DateTime}, {"EndDate", FieldType::DateTime}, {"AccID", FieldType::Integer},
                              {"ServiceID", FieldType::Integer}, {"UserID", FieldType::Integer}, {"CompanyID", FieldType::Integer},
                              {"OfficeID", FieldType::Integer}, {"CustID", FieldType::Integer}});
}

db::DataSet* TdmDailyUsage::GetViewDataset() { return qryDailyUsage; }

void TdmDailyUsage::DoLoad()
{
    db::Query* q = qryDailyUsage;
    // Office and customer are sent whichever view is chosen; the switch below sets just what
    // depends on the view.
    P(q, "OfficeID").SetAsInteger(OfficeID);
    SetInt(q, "CustID", CustID);
    switch (ViewFor) {
    case TOrvoDailyUsageOption::duoCompany:
        P(q, "CompanyID").SetAsInteger(CompanyID);
        // The company view is not narrowed to a user, so -1 replaces one left from an earlier
        // load.
        P(q, "UserID").SetAsInteger(-1);
        break;
    case TOrvoDailyUsageOption::duoService:
        P(q, "ServiceID").SetAsInteger(ServiceID);
        P(q, "UserID").SetAsInteger(UserID);
        break;
    case TOrvoDailyUsageOption::duoUser:
        // The chosen user reaches the server (the company stays open).
        P(q, "UserID").SetAsInteger(UserID);
        P(q, "CompanyID").Clear();
        break;
    }
    // Runs after the switch, so the parameters of the chosen view are in place when the base load
    // starts.
    TdmAccDateRangeService::DoLoad();
}
