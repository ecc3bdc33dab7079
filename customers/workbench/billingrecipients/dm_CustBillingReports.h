#pragma once
// The billing reports the persons receive for one customer account, from
// dbo.spViewBillingReportsByCustOrContact, by person then report.
//
//   TdmCustBillingReports dm;
//   db::Query& rows = dm.OpenForCustomer(custID);   // FullName, ReportDescription, ...
#include "core/data/dm_Basic.h"

namespace CustBillingReportsParam {
inline const QString custID = QStringLiteral("custID");
} // namespace CustBillingReportsParam

class TdmCustBillingReports : public TdmBasic {
public:
    TdmCustBillingReports();

    // The recipients' rows of the customer, opened; the caller closes it.
    db::Query& OpenForCustomer(int CustID);

    db::Query* qryViewBillingReports = nullptr;
};
