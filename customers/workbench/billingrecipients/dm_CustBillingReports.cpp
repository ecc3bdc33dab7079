/*
 * Runs the stored procedure that lists a customer's billing report recipients, through one query
 * that the module keeps and reuses.
 */
#include "dm_CustBillingReports.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

TdmCustBillingReports::TdmCustBillingReports()
{
    qryViewBillingReports = AddQuery(QStringLiteral("qryViewBillingReports"),
                                     QStringLiteral("exec dbo.spViewBillingReportsByCustOrContact @custID = :custID"),
                                     {{CustBillingReportsParam::custID, db::FieldType::Integer}});
}

db::Query& TdmCustBillingReports::OpenForCustomer(int CustID)
{
    // Each call works on this same query, so a result returned earlier does not stay independent
    // of a later call.
    db::Query& q = *qryViewBillingReports;
    dbproc::SetDBIntParamValue(q.ParamByName(CustBillingReportsParam::custID), CustID);
    dbproc::RefreshIt(q, false);
    return q;
}
