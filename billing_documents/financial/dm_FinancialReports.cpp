/*
 * Runs the stored procedures behind the financial reports, from the financial summary to detailed
 * sales. Each data module adds its query with typed parameters in its constructor and names it as
 * the report's view through GetViewDataset. A module with filters of its own overrides DoLoad,
 * copies its fields into the parameters and calls the inherited DoLoad last. The TOrvo classes are
 * the outer side: each creates its module and hands ownership to its base class.
 */
#include "dm_FinancialReports.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

namespace FinancialParam {
// These names serve both to declare the parameters and to find them again in DoLoad. The SQL texts
// spell the same names out by hand after the colon, so a change here must be made there too.
const QString AccID = QStringLiteral("AccID");
const QString CompanyID = QStringLiteral("CompanyID");
const QString OfficeIDs = QStringLiteral("OfficeIDs");
const QString IncludeStr = QStringLiteral("IncludeStr");
const QString UseAccID = QStringLiteral("UseAccID");
const QString DateTimeFrom = QStringLiteral("DateTimeFrom");
const QString DateTimeTo = QStringLiteral("DateTimeTo");
const QString DateTimeIsEnteredDate = QStringLiteral("DateTimeIsEnteredDate");
const QString AccountTypeID = QStringLiteral("AccountTypeID");
const QString BalOperator = QStringLiteral("BalOperator");
const QString BalAmount = QStringLiteral("BalAmount");
const QString OrderByAgent = QStringLiteral("OrderByAgent");
const QString ContactID = QStringLiteral("ContactID");
const QString DebtCollectorID = QStringLiteral("DebtCollectorID");
const QString ServiceContactId = QStringLiteral("ServiceContactId");
const QString TransactionDate = QStringLiteral("TransactionDate");
const QString CustCategoryStatusIDs = QStringLiteral("CustCategoryStatusIDs");
const QString ServiceID = QStringLiteral("ServiceID");
const QString OwnerID = QStringLiteral("OwnerID");
const QString OfficeID = QStringLiteral("OfficeID");
// Used by detailed sales, where the marker :OUTServiceID feeds the procedure's @ServiceID
// argument. The other reports with a service use ServiceID for both.
const QString OUTServiceID = QStringLiteral("OUTServiceID");
const QString StartDate = QStringLiteral("StartDate");
const QString EndDate = QStringLiteral("EndDate");
} // namespace FinancialParam

using db::FieldType;
namespace P = FinancialParam;

// ---- financial summary

TdmFinancialSummary::TdmFinancialSummary()
{
    // The arguments are passed by name, so their order need not follow the procedure's own. Each
    // marker in the text needs an entry in the list below it, with the type it is sent as.
    qryViewFinancialSummary = AddQuery(
        QStringLiteral("qryViewFinancialSummary"),
        QStringLiteral("exec dbo.spViewFinancialSummaryDetail @AccID = :AccID, @CompanyID = :CompanyID, @OfficeIDs = :OfficeIDs, "
                       "@IncludeStr = :IncludeStr, @UseAccID = :UseAccID, @DateTimeFrom = :DateTimeFrom, @DateTimeTo = :DateTimeTo, "
                       "@DateTimeIsEnteredDate = :DateTimeIsEnteredDate"),
        {{P::AccID, FieldType::Integer},
         {P::CompanyID, FieldType::Integer},
         {P::OfficeIDs, FieldType::WideString},
         {P::IncludeStr, FieldType::WideString, QString()},
         {P::UseAccID, FieldType::Boolean},
         {P::DateTimeFrom, FieldType::DateTime},
         {P::DateTimeTo, FieldType::DateTime},
         {P::DateTimeIsEnteredDate, FieldType::Boolean}});
    // Takes no parameters and is not part of the report's load; LoadFinancialSummaryOptions fills
    // it.
    qryViewFinancialSummaryOptions =
        AddQuery(QStringLiteral("qryViewFinancialSummaryOptions"), QStringLiteral("exec dbo.spViewFinancialSummaryOptions"));
}

// The report's view is the summary itself. The options query is reached through
// DatasetFinancialSummaryOptions instead.
db::DataSet* TdmFinancialSummary::GetViewDataset() { return qryViewFinancialSummary; }

// Copies the chosen filters into the parameters before the inherited load runs. AccID is not set
// here but left to TdmAccountID.
void TdmFinancialSummary::DoLoad()
{
    // The chosen offices travel as one text of IDs, which is why the parameter is a string.
    ViewParam(P::OfficeIDs).SetAsString(Offices.GetIDsAsString());
    ViewParam(P::IncludeStr).SetAsString(TransactionList.IncludeString());
    ViewParam(P::UseAccID).SetAsBoolean(UseAccID);
    ViewParam(P::DateTimeFrom).SetAsDateTime(DateTimeFrom);
    ViewParam(P::DateTimeTo).SetAsDateTime(DateTimeTo);
    ViewParam(P::DateTimeIsEnteredDate).SetAsBoolean(DateTimeIsEnteredDate);
    // -1 (no entry chosen) is no filter; the "<all>" entry's 0 goes as it is.
    dbproc::SetDBIntParamValue(ViewParam(P::CompanyID), CompanyID);
    // Must stay last: a parameter set after the inherited load would not count for this run.
    TdmAccountID::DoLoad();
}

// Separate from DoLoad, so the options have to be loaded by this call before their dataset is
// read.
void TdmFinancialSummary::LoadFinancialSummaryOptions() { dbproc::RefreshIt(*qryViewFinancialSummaryOptions, false); }

TOrvoFinancialSummary::TOrvoFinancialSummary() : TOrvoAccountIDInterface(std::make_unique<TdmFinancialSummary>()) {}

// Hands out the module's own query, not a copy, so it must not be used after this report object is
// gone.
db::DataSet* TOrvoFinancialSummary::DatasetFinancialSummaryOptions() const { return M().qryViewFinancialSummaryOptions; }

// ---- outstanding balance

TdmOutstandingBalance::TdmOutstandingBalance()
{
    // AccountTypeID is declared as text despite its singular name, because DoLoad sends a list of
    // IDs in it. Three separate contact parameters exist for the owner, the debt collector and the
    // servicer, and a load fills at most one of them with an ID.
    qryViewOutstandingBalanceDetail = AddQuery(
        QStringLiteral("qryViewOutstandingBalanceDetail"),
        QStringLiteral("exec dbo.spViewOutstandingBalanceDetail @CompanyID = :CompanyID, @OfficeIDs = :OfficeIDs, @AccountTypeID = :AccountTypeID, "
                       "@BalOperator = :BalOperator, @BalAmount = :BalAmount, @OrderByAgent = :OrderByAgent, @ContactID = :ContactID, "
                       "@DebtCollectorID = :DebtCollectorID, @ServiceContactId = :ServiceContactId, @TransactionDate = :TransactionDate, "
                       "@CustCategoryStatusIDs = :CustCategoryStatusIDs"),
        {{P::CompanyID, FieldType::Integer},
         {P::OfficeIDs, FieldType::WideString},
         {P::AccountTypeID, FieldType::WideString},
         {P::BalOperator, FieldType::WideString},
         {P::BalAmount, FieldType::Currency},
         {P::OrderByAgent, FieldType::Boolean},
         {P::ContactID, FieldType::Integer},
         {P::DebtCollectorID, FieldType::Integer},
         {P::ServiceContactId, FieldType::Integer},
         {P::TransactionDate, FieldType::DateTime},
         {P::CustCategoryStatusIDs, FieldType::String}});
}

db::DataSet* TdmOutstandingBalance::GetViewDataset() { return qryViewOutstandingBalanceDetail; }

// Creates the date object on first use, so the result is not null and callers can work on it
// directly. They share the object with the report: a change made through the pointer changes the
// report's date.
INullDateTimePtr TdmOutstandingBalance::GetTransactionDate()
{
    if (!FTransactionDate)
        FTransactionDate = std::make_shared<TNullDateTime>();
    return FTransactionDate;
}

// Assigns into the object already held and keeps the pointer, so one handed out earlier by
// GetTransactionDate still refers to the report's date.
void TdmOutstandingBalance::SetTransactionDate(const INullDateTimePtr& Value) { GetTransactionDate()->Assign(Value); }

void TdmOutstandingBalance::DoLoad()
{
    // Plain integers: -1 is sent as -1, which the server reads as all.
    ViewParam(P::CompanyID).SetAsInteger(CompanyID);
    ViewParam(P::OfficeIDs).SetAsString(Offices.GetIDsAsString());
    ViewParam(P::AccountTypeID).SetAsString(AccountTypeIDs.GetIDsAsString());
    // The comparison goes as text and the amount as a separate parameter, so the procedure needs
    // both to apply the balance filter.
    ViewParam(P::BalOperator).SetAsString(RelOpToStr(BalanceOperator));
    ViewParam(P::BalAmount).SetAsCurrency(BalanceValue);
    ViewParam(P::OrderByAgent).SetAsBoolean(GroupByAgent);
    ViewParam(P::CustCategoryStatusIDs).SetAsString(CustCategoryStatusIDs.GetIDsAsString());
    // All three start as -1, and the switch fills in just the one that Option selects. The fields
    // may still hold IDs from another option: with oboOwner, UserID 7 and DebtCollectorID 3, the
    // procedure gets ContactID 7 and -1 for the other two.
    int contact = -1, collector = -1, servicer = -1;
    switch (Option) {
    case TOrvoOutstandingBalanceOption::oboDebtCollector: collector = DebtCollectorID; break;
    // The owner is held in UserID but sent as ContactID.
    case TOrvoOutstandingBalanceOption::oboOwner: contact = UserID; break;
    case TOrvoOutstandingBalanceOption::oboServicer: servicer = ServicerID; break;
    }
    // All three are written on each load, so an ID from an earlier run with another option is
    // overwritten with -1.
    ViewParam(P::ContactID).SetAsInteger(contact);
    ViewParam(P::DebtCollectorID).SetAsInteger(collector);
    ViewParam(P::ServiceContactId).SetAsInteger(servicer);
    // Goes through the getter because the field itself is null until the date is first asked for.
    dbproc::SetDBParamNullDateTimeValue(ViewParam(P::TransactionDate), GetTransactionDate());
    // Comes after the last parameter is set, since the inherited load works with the values they
    // hold by then.
    TdmReport::DoLoad();
}

TOrvoOutstandingBalance::TOrvoOutstandingBalance() : TOrvoReportInterface(std::make_unique<TdmOutstandingBalance>()) {}

// ---- billing for a user, commissions, agent commission summary

TdmBillingForUser::TdmBillingForUser()
{
    // The query takes the contact, the account and the service. DoLoad below sets the contact; the
    // other two are left to TdmAccService.
    qryView = AddQuery(QStringLiteral("qryViewBillingForContact"),
                       QStringLiteral("exec dbo.spViewBillingForContact @ContactID = :contactID, @AccID = :AccID, @ServiceID = :ServiceID"),
                       {{P::ContactID, FieldType::Integer}, {P::AccID, FieldType::Integer}, {P::ServiceID, FieldType::Integer}});
}

db::DataSet* TdmBillingForUser::GetViewDataset() { return qryView; }

void TdmBillingForUser::DoLoad()
{
    // The user's ID is sent as the contact, and this has to happen before the inherited load on
    // the next line.
    ViewParam(P::ContactID).SetAsInteger(UserID);
    TdmAccService::DoLoad();
}

TOrvoBillingForUser::TOrvoBillingForUser() : TOrvoAccServiceInterface(std::make_unique<TdmBillingForUser>()) {}

TdmCommissions::TdmCommissions()
{
    // The account is the only filter, so this module has no DoLoad of its own and relies on the
    // one it inherits.
    qryView = AddQuery(QStringLiteral("qryViewCommissions"), QStringLiteral("exec dbo.spViewCommissions @AccID = :AccID"),
                       {{P::AccID, FieldType::Integer}});
}

db::DataSet* TdmCommissions::GetViewDataset() { return qryView; }

TOrvoCommissions::TOrvoCommissions() : TOrvoAccountIDInterface(std::make_unique<TdmCommissions>()) {}

TdmAgentCommissionSummary::TdmAgentCommissionSummary()
{
    // Also without its own DoLoad: both the account and the service are left to the inherited one.
    qryView = AddQuery(QStringLiteral("qryViewAgentCommissionSummary"),
                       QStringLiteral("exec dbo.spViewAgentCommissionSummary @AccID = :AccID, @ServiceID = :ServiceID"),
                       {{P::AccID, FieldType::Integer}, {P::ServiceID, FieldType::Integer}});
}

db::DataSet* TdmAgentCommissionSummary::GetViewDataset() { return qryView; }

// The module and the outer class have to match in kind. This report filters by account and
// service, so it uses TOrvoAccServiceInterface, where commissions, with the account alone, use
// TOrvoAccountIDInterface.
TOrvoAgentCommissionSummary::TOrvoAgentCommissionSummary() : TOrvoAccServiceInterface(std::make_unique<TdmAgentCommissionSummary>()) {}

// ---- detailed sales

TdmDetailedSales::TdmDetailedSales()
{
    // The owner, office, service and date range are all left to the inherited load. The parameter
    // names declared here must therefore stay the ones that load expects.
    qryView = AddQuery(QStringLiteral("qryViewDetailedSales"),
                       QStringLiteral("exec dbo.spViewDetailedSalesReport @OwnerID = :OwnerID, @OfficeID = :OfficeID, @ServiceID = :OUTServiceID, "
                                      "@StartDate = :StartDate, @EndDate = :EndDate"),
                       {{P::OwnerID, FieldType::Integer},
                        {P::OfficeID, FieldType::Integer},
                        {P::OUTServiceID, FieldType::Integer},
                        {P::StartDate, FieldType::DateTime},
                        {P::EndDate, FieldType::DateTime}});
}

db::DataSet* TdmDetailedSales::GetViewDataset() { return qryView; }

// The base class takes over the module through the unique_ptr, so the module lives as long as this
// report object does.
TOrvoDetailedSales::TOrvoDetailedSales() : TOrvoOfficeOwnerDateRangeInterface(std::make_unique<TdmDetailedSales>()) {}
