/*
 * Fetches the data of the renewals document through stored procedures. The constructors register
 * each statement with typed parameters; a load then fills in the customer, service and date range
 * and runs the statements again. The contracts decide whether there is a document at all: without
 * any, the load stops with an exception before contacts, equipment and report options are read.
 * The interface class hands out the module's own datasets, and a separate module lists the
 * customers of an account owner, one document each.
 */
#include "dm_CustContractRenewals.h"
#include "core/data/un_ParamNames.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"

namespace CustContractRenewalsParam {
const QString ServiceID = QStringLiteral("ServiceID");
const QString FromDate = QStringLiteral("FromDate");
const QString ToDate = QStringLiteral("ToDate");
const QString FilterDateRange = QStringLiteral("FilterDateRange");
const QString UseTestDoc = QStringLiteral("UseTestDocIdForContractRenewals");
const QString StockID = QStringLiteral("StockID");
// Carries the @ because it names a parameter of the stored procedure itself; the other names stand
// for the :placeholders in the statements.
const QString FormatCount = QStringLiteral("@FormatCount");
const QString OwnerContactID = QStringLiteral("OwnerContactID");
} // namespace CustContractRenewalsParam

namespace {

namespace P = CustContractRenewalsParam;
// Shared by the five customer queries, so they agree on the name and type of the customer
// parameter.
const db::QueryParam RenewalCustParam{ParamName::CustID, db::FieldType::Integer};

// Works for any query that declares these four parameters under the same names, here the contracts
// query and the owner query. The dates are passed even when FilterDateRange is false; the flag
// goes along with them to the procedure.
void SetRange(db::Query& Query, int ServiceID, rtl::TDateTime FromDate, rtl::TDateTime ToDate, bool FilterDateRange)
{
    Query.ParamByName(P::ServiceID).SetAsInteger(ServiceID);
    Query.ParamByName(P::FromDate).SetAsDateTime(FromDate);
    Query.ParamByName(P::ToDate).SetAsDateTime(ToDate);
    Query.ParamByName(P::FilterDateRange).SetAsBoolean(FilterDateRange);
}

// Closing first drops the previous result, so Open runs the statement with the parameters as they
// stand now.
void Rerun(db::Query& Query)
{
    Query.Close();
    Query.Open();
}

} // namespace

TdmRptCustContractRenewals::TdmRptCustContractRenewals()
{
    qryGetCustDetail = AddQuery(QStringLiteral("qryGetCustDetail"),
                                QStringLiteral("exec dbo.spGetCustomerDetailsForContractRenewalReport @custid = :CustID, "
                                               "@UseTestDocIdForContractRenewals = :UseTestDocIdForContractRenewals"),
                                {RenewalCustParam, {P::UseTestDoc, db::FieldType::Boolean}});
    // DoLoad does not touch this parameter, so it needs a value from the start. It then keeps
    // whatever SetUseTestTermsAndConditions gave it from one load to the next.
    qryGetCustDetail->ParamByName(P::UseTestDoc).SetAsBoolean(false);
    qryViewCustContractRenewals =
        AddQuery(QStringLiteral("qryViewCustContractRenewals"),
                 QStringLiteral("exec dbo.spviewcustcontractrenewals @custid = :CustID, @ServiceID = :ServiceID, @FromDate = :FromDate, "
                                "@ToDate = :ToDate, @FilterDateRange = :FilterDateRange"),
                 {RenewalCustParam, {P::ServiceID, db::FieldType::Integer}, {P::FromDate, db::FieldType::DateTime},
                  {P::ToDate, db::FieldType::DateTime}, {P::FilterDateRange, db::FieldType::Boolean}});
    qryGetCustContacts = AddQuery(QStringLiteral("qryGetCustContacts"),
                                  QStringLiteral("exec dbo.spViewCustContactsForCustContactRenewal @CustID = :CustID"), {RenewalCustParam});
    qryViewQXOwnedEquipmentAtCust =
        AddQuery(QStringLiteral("qryViewQXOwnedEquipmentAtCust"),
                 QStringLiteral("exec dbo.spViewQXOwnedEquipmentAtCust @CustID = :CustID, @StockID = :StockID"),
                 {RenewalCustParam, {P::StockID, db::FieldType::Integer}});
    qryViewCompleteCustReportOptions = AddQuery(QStringLiteral("qryViewCompleteCustReportOptions"),
                                                QStringLiteral("exec dbo.spViewCompleteCustReportOptions @CustID = :CustID"),
                                                {RenewalCustParam});
    spGetReportFormatCount = AddStoredProc(QStringLiteral("spGetReportFormatCount"), QStringLiteral("dbo.spGetReportFormatCount"),
                                           {db::ReturnValue, {P::FormatCount, db::FieldType::Integer, db::ParamDirection::InputOutput}});
}

db::DataSet* TdmRptCustContractRenewals::GetViewDataset() { return qryGetCustDetail; }

// The query parameter is the only place this choice is stored, so there is no second copy to keep
// in step.
bool TdmRptCustContractRenewals::GetUseTestTermsAndConditions() const
{
    return qryGetCustDetail->ParamByName(P::UseTestDoc).AsBoolean();
}

void TdmRptCustContractRenewals::SetUseTestTermsAndConditions(bool Value)
{
    qryGetCustDetail->ParamByName(P::UseTestDoc).SetAsBoolean(Value);
}

// The customer, service and range fields must be set before the load, as they are copied into the
// parameters here. The inherited load comes last, when all the queries it may rely on are open,
// and is not reached when there are no renewals.
void TdmRptCustContractRenewals::DoLoad()
{
    qryGetCustDetail->ParamByName(ParamName::CustID).SetAsInteger(CustID);
    Rerun(*qryGetCustDetail);
    db::Query& renewals = *qryViewCustContractRenewals;
    renewals.ParamByName(ParamName::CustID).SetAsInteger(CustID);
    SetRange(renewals, OutServiceID, DateRangeStart, DateRangeEnd, FilterDateRange);
    Rerun(renewals);
    // In a batch (silent) the customer is skipped as a report without data.
    if (renewals.IsEmpty()) {
        if (SilentExceptions)
            throw EEmptyReport(CustContractRenewalsText::NoRenewals);
        throw EOrvoException(CustContractRenewalsText::NoRenewals);
    }
    // These run only after the contracts check, so a customer without renewals does not cost three
    // more queries.
    for (db::Query* q : {qryGetCustContacts, qryViewQXOwnedEquipmentAtCust, qryViewCompleteCustReportOptions}) {
        q->ParamByName(ParamName::CustID).SetAsInteger(CustID);
        Rerun(*q);
    }
    TdmReport::DoLoad();
}

int TdmRptCustContractRenewals::GetReportFormatCount()
{
    db::Param& count = spGetReportFormatCount->ParamByName(P::FormatCount);
    // The parameter goes in as well as out, so it gets a defined value before the call. Should the
    // procedure leave it null, the count is reported as 0.
    count.SetAsInteger(0);
    spGetReportFormatCount->ExecProc();
    return count.IsNull() ? 0 : count.AsInteger();
}

// The accessors return the module's live queries, not copies: they hold rows only after a load,
// and moving the cursor in one place moves it for every other user of that dataset.
db::DataSet& TOrvoRptCustContractRenewals::Renewals() const { return *M().qryViewCustContractRenewals; }
db::DataSet& TOrvoRptCustContractRenewals::Contacts() const { return *M().qryGetCustContacts; }
db::DataSet& TOrvoRptCustContractRenewals::ReportOptions() const { return *M().qryViewCompleteCustReportOptions; }
db::DataSet& TOrvoRptCustContractRenewals::CustomerDetail() const { return *M().qryGetCustDetail; }
db::DataSet& TOrvoRptCustContractRenewals::Equipment() const { return *M().qryViewQXOwnedEquipmentAtCust; }

TdmrptCustContractRenewalReportForReport::TdmrptCustContractRenewalReportForReport()
{
    qryGetCustomersForOwner =
        AddQuery(QStringLiteral("qryGetCustomersForOwner"),
                 QStringLiteral("exec dbo.spViewCustomersForCustContractRenewal @ServiceID = :ServiceID, @FromDate = :FromDate, "
                                "@ToDate = :ToDate, @FilterDateRange = :FilterDateRange, @OwnerContactID = :OwnerContactID"),
                 {{P::ServiceID, db::FieldType::Integer}, {P::FromDate, db::FieldType::DateTime}, {P::ToDate, db::FieldType::DateTime},
                  {P::FilterDateRange, db::FieldType::Boolean}, {P::OwnerContactID, db::FieldType::Integer}});
    // A starting value only; GetCustomersForOwner sets all five parameters on each call.
    qryGetCustomersForOwner->ParamByName(P::FilterDateRange).SetAsBoolean(false);
}

void TdmrptCustContractRenewalReportForReport::GetCustomersForOwner(rtl::TStringList& List, int ServiceID, rtl::TDateTime FromDate,
                                                                   rtl::TDateTime ToDate, bool FilterDateRange, int OwnerContactID)
{
    db::Query& q = *qryGetCustomersForOwner;
    SetRange(q, ServiceID, FromDate, ToDate, FilterDateRange);
    q.ParamByName(P::OwnerContactID).SetAsInteger(OwnerContactID);
    Rerun(q);
    // Cleared only after the query has run, so an exception from the query leaves the caller's
    // list as it was.
    List.Clear();
    // Customers 34 and 51 become the lines "34" and "51", in the order the procedure returns them.
    // The renewals form turns each line back into a number.
    for (q.First(); !q.Eof(); q.Next())
        List.Add(q.FieldByName(ParamName::CustID).AsString());
    q.Close();
}
