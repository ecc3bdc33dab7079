#pragma once
// The report subscriptions of persons: who receives which report of the
// reporting service's catalogue, in which format, for which customer account
// and outbound service (-1: all). Read by customer (the workbench's
// recipients tab) or by person (the person form's Reporting tab), written one
// subscription at a time.
//
//   TdmCustBillingReports dm;
//   dm.UpdateContactReport(contactID, custID, -1, reportID, formatID, true);   // all services
//   dm.LoadAllForCust(custID, *list);    // one item per subscription, see LoadAllForCust
#include "core/data/dm_Basic.h"
#include "core/lists/un_OrvoLists.h"

#include <functional>

namespace db {
class DataSet;
}

namespace CustBillingReportsParam {
inline const QString outServiceId = QStringLiteral("outServiceId");
inline const QString reportTypeId = QStringLiteral("reportTypeId");
inline const QString reportFormatId = QStringLiteral("reportFormatId");
inline const QString selected = QStringLiteral("selected");
} // namespace CustBillingReportsParam

// The sub-items of a customer's subscription item, in their order.
namespace CustBillingReportsSubItem {
enum { Service, Type, Option, Person, Email, PersonActive, PersonAt, Count };
}

class TdmCustBillingReports : public TdmBasic {
public:
    TdmCustBillingReports();
    QString ClassName() const override { return QStringLiteral("TdmCustBillingReports"); }

    // Empties AList, then one ID string with sub-items per subscription of the
    // customer: ID and AcctName, then (outServiceId, OutService),
    // (ReportTypeID, ReportType), (reportFormatId, Format), (PersonID,
    // FullName), EmailAddr, "Inactive" or "Active", PersonIsAt.
    void LoadAllForCust(int CustID, IOwnedItemList& AList);
    // Runs ARow once per subscription of the person (none for -1).
    void ForEachReportOfContact(int ContactID, const std::function<void(db::DataSet&)>& ARow);
    // IDs of -1 are sent as NULL.
    void UpdateContactReport(int contactId, int custId, int outServiceId, int reportTypeId, int reportFormatId, bool selected);
    void DeleteContactReport(int ID);

    db::Query* qryLoadAllReportsForCust = nullptr;
    db::Query* qryLoadAllReportsForContact = nullptr;
    db::StoredProc* spUpdateContactReport = nullptr;
    db::StoredProc* spDeleteContactReport = nullptr;
};
