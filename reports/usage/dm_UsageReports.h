/*
 * Pairs a data module, which holds a report's parameters and queries, with an interface object
 * that client code uses. Each interface builds its own module, hands it to the base class as a
 * unique_ptr and reaches it again through Dm(). The setters only store values in the module's
 * public fields, unchecked, so parameters have to be in place before the load reads them. Base
 * classes decide which parameters are inherited: modules of the AccDateRange families take their
 * period from there, while those on plain TdmReport declare what they need themselves.
 */
#pragma once
// The usage documents' data: one module and its report data interface per
// document, each over one procedure of the calls data. IDs that are -1 for
// none go through dbproc.SetDBIntParamValue (NULL on the server); the period
// and service are written by the family's modules (reporting/data/dm_Report).
//
//   TOrvoTopCallsReport top;
//   top.SetCustomerID(34);
//   top.SetServiceID(5100);
//   top.SetAccountID(7);
//   top.Load();                 // EEmptyReport when the period has no calls
#include "reporting/data/dm_Report.h"
#include "reports/requests/un_CustReportParameter.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"
#include <QColor>
#include <memory>
#include <optional>
#include <vector>

namespace db {
// A forward declaration is enough because only pointers to db::Query are held and returned here;
// code that calls into a query, or converts one to db::DataSet, needs the full definition.
class Query;
}

// ---- usage summary by location grouping

class TdmCountryUsage : public TdmAccDateRangeService {
public:
    TdmCountryUsage();
    QString GetReportName() const override { return QStringLiteral("Country Usage Summary"); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;

    int CustomerID = -1;
    int CustGroupID = -1;
    // Unlike the IDs above, this one does not start at -1, so a fresh report already has a
    // grouping type selected.
    int LocGroupingTypeID = 1;
    bool GroupByFromLoc = true;
    // The spelling is shared by the field and by the accessors in TOrvoCountryUsage, so a rename
    // has to cover both together.
    bool ExludeZeroRated = false;
    bool IncludeArchived = false;
    TSummaryOption LocGroupSummaryOption = TSummaryOption::NoSummary;

    // Plain pointers that start at null and free nothing: this class declares no destructor to
    // delete them, so the lifetime of the queries has to be held elsewhere.
    db::Query* qryViewCountryUsageSummary = nullptr;
    db::Query* qryViewLocGroupingUsageSummaryForCustGroup = nullptr;
};

class TOrvoCountryUsage : public TOrvoAccDateRangeServiceInterface {
public:
    // Ownership of the new module moves to the base class here. The type built must match the one
    // named in Dm() below, because Module is asked for exactly that type.
    TOrvoCountryUsage() : TOrvoAccDateRangeServiceInterface(std::make_unique<TdmCountryUsage>()) {}
    // Const, yet it returns a mutable module: constness of the interface does not extend to the
    // parameters, and the const getters depend on being able to call this.
    TdmCountryUsage& Dm() const { return Module<TdmCountryUsage>(); }
    int GetCustomerID() const { return Dm().CustomerID; }
    void SetCustomerID(int Value) { Dm().CustomerID = Value; }
    int GetCustGroupID() const { return Dm().CustGroupID; }
    void SetCustGroupID(int Value) { Dm().CustGroupID = Value; }
    int GetLocGroupingTypeID() const { return Dm().LocGroupingTypeID; }
    void SetLocGroupingTypeID(int Value) { Dm().LocGroupingTypeID = Value; }
    bool GetGroupByFromLoc() const { return Dm().GroupByFromLoc; }
    void SetGroupByFromLoc(bool Value) { Dm().GroupByFromLoc = Value; }
    bool GetExludeZeroRated() const { return Dm().ExludeZeroRated; }
    void SetExludeZeroRated(bool Value) { Dm().ExludeZeroRated = Value; }
    bool GetIncludeArchived() const { return Dm().IncludeArchived; }
    void SetIncludeArchived(bool Value) { Dm().IncludeArchived = Value; }
    TSummaryOption GetLocGroupSummaryOption() const { return Dm().LocGroupSummaryOption; }
    void SetLocGroupSummaryOption(TSummaryOption Value) { Dm().LocGroupSummaryOption = Value; }
    // Gives access to the customer group summary, a second result beside the one from
    // GetViewDataset. The pointer is passed on as held, with no load and no null check.
    db::Query* SummaryDataset() const { return Dm().qryViewLocGroupingUsageSummaryForCustGroup; }
};

// ---- top numbers dialled

class TdmTopCallsReport : public TdmAccDateRangeService {
public:
    TdmTopCallsReport();
    QString GetReportName() const override { return QStringLiteral("Top Calls Report"); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;

    int CustomerID = -1;
    int CustGroupID = -1;
    // A count rather than an ID, but it also starts at -1, so a caller who wants a definite number
    // of rows sets it before loading.
    int TopN = -1;
    db::Query* qryTopCallsReport = nullptr;
};

class TOrvoTopCallsReport : public TOrvoAccDateRangeServiceInterface {
public:
    TOrvoTopCallsReport() : TOrvoAccDateRangeServiceInterface(std::make_unique<TdmTopCallsReport>()) {}
    TdmTopCallsReport& Dm() const { return Module<TdmTopCallsReport>(); }
    int GetCustomerID() const { return Dm().CustomerID; }
    void SetCustomerID(int Value) { Dm().CustomerID = Value; }
    int GetCustGroupID() const { return Dm().CustGroupID; }
    void SetCustGroupID(int Value) { Dm().CustGroupID = Value; }
    int GetTopN() const { return Dm().TopN; }
    void SetTopN(int Value) { Dm().TopN = Value; }
};

// ---- savings analysis

class TdmCustomerSavingsAnalysis : public TdmReport {
public:
    TdmCustomerSavingsAnalysis();
    QString GetReportName() const override { return QStringLiteral("Customer Savings Analysis."); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;
    // Returns the module's own list by reference, so changes a caller makes take effect in the
    // module without a setter.
    TOrvoIDStringList& GetAccountCodes();

    int CustID = -1;
    int CustGroupID = -1;
    // The base here is TdmReport, not the service family, so the service needs a field of its own.
    int OUTServiceID = -1;
    db::Query* qryViewCustomerSavingsAnalysis = nullptr;

private:
    // References given out by GetAccountCodes point into this object; replacing the pointer,
    // rather than changing the list's contents, would leave them dangling.
    std::unique_ptr<TOrvoIDStringList> FAccountCodes;
};

// One billing period of the chart.
struct tGraphPopulate {
    rtl::TDateTime BillingDate;
    rtl::Currency PTTRate, ActualRate, Savings;
    int CustID = -1;
    // The colours sit in each point rather than in the chart, so a point built with defaults
    // already has a full set and single points can differ.
    QColor PTTRateColor = Qt::white;
    QColor ActualRateColor = QColor(0, 128, 128);      // teal
    QColor SavingsColor = QColor(192, 192, 192);       // silver
    QColor MonthlySavingsColor = QColor(192, 192, 192);
};
using TGraphPoints = std::vector<tGraphPopulate>;

class TOrvoCustomerSavingsAnalysisInterface : public TOrvoReportInterface {
public:
    TOrvoCustomerSavingsAnalysisInterface() : TOrvoReportInterface(std::make_unique<TdmCustomerSavingsAnalysis>()) {}
    TdmCustomerSavingsAnalysis& Dm() const { return Module<TdmCustomerSavingsAnalysis>(); }
    int GetCustID() const { return Dm().CustID; }
    void SetCustID(int Value) { Dm().CustID = Value; }
    int GetCustGroupID() const { return Dm().CustGroupID; }
    void SetCustGroupID(int Value) { Dm().CustGroupID = Value; }
    int GetOUTServiceID() const { return Dm().OUTServiceID; }
    void SetOUTServiceID(int Value) { Dm().OUTServiceID = Value; }
    TOrvoIDStringList& GetAccountCodes() { return Dm().GetAccountCodes(); }
    // Copies into the existing list through Assign instead of swapping the object, so references
    // obtained earlier from GetAccountCodes stay valid. The caller keeps Value.
    void SetAccountCodes(const TOrvoIDStringList& Value) { Dm().GetAccountCodes().Assign(Value); }
    // One point per row of the loaded view, the actual charge in the colour
    // of the customer's company (read once).
    void GetGraphPoints(TGraphPoints& Points);

private:
    // Empty means the colour has not been read yet, a state that no QColor value has to be
    // reserved for.
    std::optional<QColor> FCompanyColour;
};

// ---- call profiling durations

class TdmRptCallProfilingCallDurations : public TdmReport {
public:
    TdmRptCallProfilingCallDurations();
    QString GetReportName() const override { return QStringLiteral("Call Profiling - Call Durations"); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;

    int CustomerID = -1;
    int OutServiceID = -1;
    // Several accounts travel as one piece of text, unlike the savings analysis, which keeps a
    // TOrvoIDStringList.
    QString AccIDs;
    TLocGroupingType LocGroupingType = TLocGroupingType::lgtFrom;
    db::Query* qryViewCallProfilingCallDurations = nullptr;
};

class TOrvoRptCallProfilingCallDurations : public TOrvoReportInterface {
public:
    TOrvoRptCallProfilingCallDurations() : TOrvoReportInterface(std::make_unique<TdmRptCallProfilingCallDurations>()) {}
    // No parameter setters are forwarded by this interface; callers write the module's fields
    // directly, for example Dm().CustomerID = 34.
    TdmRptCallProfilingCallDurations& Dm() const { return Module<TdmRptCallProfilingCallDurations>(); }
};

// ---- daily usage

class TdmRptCustomerDailyUsage : public TdmAccDateRange {
public:
    TdmRptCustomerDailyUsage();
    QString GetReportName() const override { return QStringLiteral("Daily Usage"); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;

    int CustID = -1;
    // The base family covers the period but not the service, hence a separate field.
    int ServiceID = -1;
    db::Query* qryViewCustomerDailyUsage = nullptr;
};

class TOrvoRptCustomerDailyUsage : public TOrvoAccDateRangeInterface {
public:
    TOrvoRptCustomerDailyUsage() : TOrvoAccDateRangeInterface(std::make_unique<TdmRptCustomerDailyUsage>()) {}
    TdmRptCustomerDailyUsage& Dm() const { return Module<TdmRptCustomerDailyUsage>(); }
};

class TdmDailyUsage : public TdmAccDateRangeService {
public:
    TdmDailyUsage();
    // The same title as TdmRptCustomerDailyUsage returns, so the report name cannot be used to
    // tell the two apart.
    QString GetReportName() const override { return QStringLiteral("Daily Usage"); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;

    // All four start at -1, for none, and ViewFor starts at company, the same starting view as the
    // parameter form TfmRPTDailyUsage.
    int CompanyID = -1, OfficeID = -1, UserID = -1, CustID = -1;
    TOrvoDailyUsageOption ViewFor = TOrvoDailyUsageOption::duoCompany;
    db::Query* qryDailyUsage = nullptr;
};

class TOrvoDailyUsage : public TOrvoAccDateRangeServiceInterface {
public:
    TOrvoDailyUsage() : TOrvoAccDateRangeServiceInterface(std::make_unique<TdmDailyUsage>()) {}
    TdmDailyUsage& Dm() const { return Module<TdmDailyUsage>(); }
};
