/*
 * Loads the data of a customer's statement of account through two stored procedures, one for the
 * transactions and one for the balances. DoLoad fills the parameters from the module's public
 * fields, so customer, option and date must be set before it runs. It then refuses a statement
 * whose total is not positive, unless such statements are allowed. TOrvoStatement passes the
 * module's settings and datasets on to its users.
 */
#include "dm_Statement.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"

namespace StatementParam {
const QString CustID = QStringLiteral("custID");
const QString PrintFromDate = QStringLiteral("PrintFromDate");
const QString StatementOption = QStringLiteral("StatementOption");
} // namespace StatementParam

// Both queries run on the session connection.
TdmStatement::TdmStatement()
{
    using db::FieldType;
    qryStatementDetail = AddQuery(QStringLiteral("qryStatementDetail"),
                                  QStringLiteral("exec dbo.spViewAccknowledgeStatementDetail @custID = :custID, "
                                                 "@PrintFromDate = :PrintFromDate, @StatementOption = :StatementOption"),
                                  {{StatementParam::CustID, FieldType::Integer}, {StatementParam::PrintFromDate, FieldType::DateTime}, {StatementParam::StatementOption, FieldType::Integer}});
    qryViewBalances = AddQuery(QStringLiteral("qryViewBalances"), QStringLiteral("exec dbo.spViewCustAccknowledgeBalance @custID = :custID"),
                               {{StatementParam::CustID, FieldType::Integer}});
}

TdmStatement::~TdmStatement() = default;

db::DataSet* TdmStatement::GetViewDataset() { return qryStatementDetail; }

// The adapter is made on first use and starts as null, so a statement without a chosen date passes
// a null date. Later calls return the same object, which keeps a date set earlier.
INullDateTimePtr TdmStatement::GetPrintFrom()
{
    if (!FPrintFrom) {
        FPrintFrom = std::make_shared<TDBParamNullDateTime>(&qryStatementDetail->ParamByName(StatementParam::PrintFromDate));
        FPrintFrom->SetIsNull(true);
    }
    return FPrintFrom;
}

void TdmStatement::DoLoad()
{
    qryViewBalances->ParamByName(StatementParam::CustID).SetAsInteger(CustomerID);
    dbproc::RefreshIt(*qryViewBalances, false);
    qryStatementDetail->ParamByName(StatementParam::CustID).SetAsInteger(CustomerID);
    // The option and the date reach the server; a date matters only for soPrintFrom.
    GetPrintFrom();
    qryStatementDetail->ParamByName(StatementParam::StatementOption).SetAsInteger(int(Option));
    // The inherited load needs the parameters in place, so it comes after them; the rows it
    // provides are summed below.
    TdmReport::DoLoad();
    if (PrintIfZeroBalance)
        return;
    rtl::Currency total;
    db::Field& due = qryStatementDetail->FieldByName(QStringLiteral("TotalDue"));
    // Credits count against debts: dues of 100.00 and -100.00 add up to 0 and raise the exception,
    // while a total of 0.01 passes.
    for (qryStatementDetail->First(); !qryStatementDetail->Eof(); qryStatementDetail->Next())
        total += due.AsCurrency();
    // The summing loop leaves the dataset at its end, so it is moved back for whoever reads the
    // rows next.
    qryStatementDetail->First();
    if (total <= rtl::Currency())
        throw EReportDatasetEmpty(QStringLiteral("Zero balance Statement not printed."));
}

db::DataSet* TOrvoStatement::BalanceDataset() const { return M().qryViewBalances; }
db::DataSet* TOrvoStatement::StatementQuery() const { return M().qryStatementDetail; }
