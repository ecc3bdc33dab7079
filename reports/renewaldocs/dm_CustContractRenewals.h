#pragma once
// The data of a customer's contract renewals document: the customer's details
// with the terms document (the view dataset), the contracts of one outbound
// service that expire in the range, the contact persons, the house's
// equipment at the customer and the billing presentation choices; and the
// customers a renewal run for an owner goes to.
//
//   TOrvoRptCustContractRenewals data;
//   data.SetCustID(34); data.SetOutServiceID(7);
//   data.SetDateRangeStart(from); data.SetDateRangeEnd(to); data.SetFilterDateRange(true);
//   data.Load();   // no contracts: EOrvoException "No renewals"
#include "reporting/data/dm_Report.h"
#include "core/data/dm_Basic.h"
#include "platform/rtl/DateTime.h"

namespace db {
class Query;
class StoredProc;
} // namespace db
namespace rtl {
class TStringList;
}

namespace CustContractRenewalsText {
inline const QString NoRenewals = QStringLiteral("No renewals");
}

class TdmRptCustContractRenewals : public TdmReport {
public:
    TdmRptCustContractRenewals();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Customer Contract Renewal(s)"); }
    void DoLoad() override;
    // The number of report formats (@FormatCount).
    int GetReportFormatCount();

    int CustID = -1;
    int OutServiceID = -1;
    rtl::TDateTime DateRangeStart = 0;
    rtl::TDateTime DateRangeEnd = 0;
    bool FilterDateRange = false;
    bool GetUseTestTermsAndConditions() const;
    void SetUseTestTermsAndConditions(bool Value);

    db::Query* qryGetCustDetail = nullptr;
    db::Query* qryViewCustContractRenewals = nullptr;
    db::Query* qryGetCustContacts = nullptr;
    db::Query* qryViewQXOwnedEquipmentAtCust = nullptr;
    db::Query* qryViewCompleteCustReportOptions = nullptr;
    db::StoredProc* spGetReportFormatCount = nullptr;
};

class TOrvoRptCustContractRenewals : public TOrvoReportInterface {
public:
    TOrvoRptCustContractRenewals() : TOrvoReportInterface(std::make_unique<TdmRptCustContractRenewals>()) {}
    int GetCustID() const { return M().CustID; }
    void SetCustID(int Value) { M().CustID = Value; }
    int GetOutServiceID() const { return M().OutServiceID; }
    void SetOutServiceID(int Value) { M().OutServiceID = Value; }
    rtl::TDateTime GetDateRangeStart() const { return M().DateRangeStart; }
    void SetDateRangeStart(rtl::TDateTime Value) { M().DateRangeStart = Value; }
    rtl::TDateTime GetDateRangeEnd() const { return M().DateRangeEnd; }
    void SetDateRangeEnd(rtl::TDateTime Value) { M().DateRangeEnd = Value; }
    bool GetFilterDateRange() const { return M().FilterDateRange; }
    void SetFilterDateRange(bool Value) { M().FilterDateRange = Value; }
    bool GetUseTestTermsAndConditions() const { return M().GetUseTestTermsAndConditions(); }
    void SetUseTestTermsAndConditions(bool Value) { M().SetUseTestTermsAndConditions(Value); }
    int GetReportFormatCount() const { return M().GetReportFormatCount(); }
    db::DataSet& Renewals() const;
    db::DataSet& Contacts() const;
    db::DataSet& ReportOptions() const;
    db::DataSet& CustomerDetail() const;
    db::DataSet& Equipment() const;
    TdmRptCustContractRenewals& M() const { return Module<TdmRptCustContractRenewals>(); }
};

class TdmrptCustContractRenewalReportForReport : public TdmBasic {
public:
    TdmrptCustContractRenewalReportForReport();
    // Clears List, then one line per customer with the customer ID as text.
    void GetCustomersForOwner(rtl::TStringList& List, int ServiceID, rtl::TDateTime FromDate, rtl::TDateTime ToDate,
                              bool FilterDateRange, int OwnerContactID);
    db::Query* qryGetCustomersForOwner = nullptr;
};
