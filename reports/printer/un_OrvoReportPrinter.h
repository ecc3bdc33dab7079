#pragma once
// The report printer: turns a request for a customer document into a report
// queued on the batcher its report option names (e-mail in a format, print,
// the PDF screen, the preview window). Prepare any number, then run the
// batchers:
//
//   TOrvoReportPrinter printer;
//   TInvoiceRequest r;
//   r.ReportOptionID = 4;              // e-mail as PDF
//   r.InvoiceNo = "INV/10";
//   printer.PrepareInvoice(r);
//   printer.GetEmailBatcher().Execute();
#include "billing_documents/itemised/un_ItemisedBillPropertiesMap.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/frames/un_LocGroupingType.h"
#include <memory>

class TrptInvoice;
class TrptStatement;
class TrptCountryUsage;
class TrptCustomerSavingsAnalysis;
class TrptTopCallsReport;
class TrptCallProfilingCallDurations;
class TrptCustomerDailyUsage;

// The option IDs the printer routes.
namespace ReportOption {
inline constexpr int EmailTXT = 1;
inline constexpr int Fax = 2;
inline constexpr int Printer = 3;
inline constexpr int EmailPDF = 4;
inline constexpr int Screen = 5;
inline constexpr int EmailCSV = 6;
inline constexpr int EmailXLSXReport = 7;
inline constexpr int EmailXLSXData = 8;
inline constexpr int PreviewWindow = -99999;
} // namespace ReportOption

// The requests, one field per argument of their prepare operation.
struct TReportRequestBase {
    int ID = -1;
    int BillID = -1;
    int ReportOptionID = ReportOption::Screen;
};
struct TInvoiceRequest : TReportRequestBase {
    QString InvoiceNo;
    bool BillingRun = false;
    bool PrintIfInterestCharged = true;
    bool IncludeArhcived = false;
};
struct TItemisedBillRequest : TReportRequestBase {
    int CustID = -1, CustGroupID = -1, AcctTypeID = -1, ServiceID = -1;
    QString ServiceDesc;
    int ServiceGroupID = -1;
    TOrvoGenerationOption GenerationOption = TOrvoGenerationOption::goBillingPeriod;
    int AccountCodeID = -1;
    INullDateTimePtr StartDate, EndDate;
    bool PrintCallDestination = false, GroupedByLineNo = true, Extension = false, Comparative = false, Summary = false,
         BillingRun = false, DontSummarizeData = false, ExludeZeroRated = false;
    // The line allocations the bill covers (copied); none: every one.
    std::shared_ptr<const TOrvoLineAllocationList> LineAllocations;
};
struct TRouteUsageSummaryRequest : TReportRequestBase {
    int CustID = -1, CustGroupID = -1, ContactID = -1;
    TOrvoGenerationOption GenerationOption = TOrvoGenerationOption::goBillingPeriod;
    int AccountCodeID = -1;
    INullDateTimePtr StartDate, EndDate;
    bool GroupByFromLoc = false;
    int OUTserviceID = -1;
    QString ServiceDesc;
    int LocGroupingTypeID = -1;
    bool ExludeZeroRated = false;
};
struct TSavingsAnalysisRequest : TReportRequestBase {
    int CustID = -1, CustGroupID = -1, ContactID = -1, OUTserviceID = -1;
    QString ServiceDesc;
    TOrvoIDStringList AccountCodes;
    bool SuppressCumulativeSaving = false;
};
struct TStatementRequest : TReportRequestBase {
    int CustID = -1;
    bool BillingRun = false;
    TOrvoStatementOption Option = TOrvoStatementOption::soPrintCurrent;
    bool PrintIfZeroBalance = true;
    bool DoExcludeBankDepositSlip = false;
    INullDateTimePtr PrintFrom;
};
struct TTopCallsRequest : TReportRequestBase {
    int CustID = -1, CustGroupID = -1, ContactID = -1;
    TOrvoGenerationOption GenerationOption = TOrvoGenerationOption::goBillingPeriod;
    int AccountCodeID = -1;
    INullDateTimePtr StartDate, EndDate;
    int OUTserviceID = -1;
    QString ServiceDesc;
    bool BillingRun = false;
};
struct TCallProfilingRequest : TReportRequestBase {
    int CustID = -1, OUTserviceID = -1;
    QString AccIDs;
    TLocGroupingType LocGroupingType = TLocGroupingType::lgtFrom;
};
struct TCustomerDailyUsageRequest : TReportRequestBase {
    int CustID = -1, ContactID = -1, OUTserviceID = -1, AccID = -1;
    INullDateTimePtr FromDate, ToDate;
    QString ServiceDesc;
};

// The itemised bill's properties of a request: the style from the service
// group (6 SMS, prepaid SMS for account type 4; 8 the KVT style).
TOrvoItemisedBillProperties ItemisedBillPropertiesOf(const TItemisedBillRequest& Request);
// Services whose itemised bills are always by extension.
bool IsExtensionService(int ServiceID);
// The customer's company leaves the bank deposit slip out of its statements
// (the statement's default); false without a customer.
bool CompanySuppressesDepositSlip(int CustID);

class TOrvoReportPrinter {
public:
    TOrvoReportPrinter();
    ~TOrvoReportPrinter();
    TOrvoReportPrinter(const TOrvoReportPrinter&) = delete;
    TOrvoReportPrinter& operator=(const TOrvoReportPrinter&) = delete;

    TOrvoEmailBatcher& GetEmailBatcher();
    TOrvoPrintBatcher& GetPrintBatcher();
    TOrvoScreenBatcher& GetScreenBatcher();
    TOrvoRBScreenBatcher& GetRBScreenBatcher();
    // The batcher an option queues on; "RPT_OPT_FAX is no longer available." for 2,
    // "Unknown ReportOptionID: " + ID for any other unknown one.
    TOrvoCustomBatcher& BatcherOf(int ReportOptionID);
    // The description of the report's option; "Unknown Report class: " + class name without one.
    QString GetReportTypeDescription(const TrptBasic& Report) const;
    TOrvoItemisedBillPropertiesMap& ItemisedBillMap();

    TrptInvoice* PrepareInvoice(const TInvoiceRequest& Request);
    TrptItemisedBill* PrepareItemisedBill(const TItemisedBillRequest& Request);
    TrptCountryUsage* PrepareRouteUsageSummary(const TRouteUsageSummaryRequest& Request);
    TrptCustomerSavingsAnalysis* PrepareSavingsAnalysis(const TSavingsAnalysisRequest& Request);
    TrptCustomerSavingsAnalysis* PrepareBillingAnalysis(const TSavingsAnalysisRequest& Request);
    TrptStatement* PrepareStatement(const TStatementRequest& Request);
    TrptTopCallsReport* PrepareTopCalls(const TTopCallsRequest& Request);
    TrptCallProfilingCallDurations* PrepareCallProfilingCallDurations(const TCallProfilingRequest& Request);
    TrptCustomerDailyUsage* PrepareCustomerDailyUsage(const TCustomerDailyUsageRequest& Request);

private:
    // Checks the option before the report is made, queues it, sets its format, ID and bill.
    TrptBasic* Queue(const TReportRequestBase& Request, const std::function<TrptBasic*()>& Make);
    template <class T> T* Queue(const TReportRequestBase& Request)
    {
        return static_cast<T*>(Queue(Request, [] { return static_cast<TrptBasic*>(TfmBasic::Create<T>()); }));
    }
    TrptCustomerSavingsAnalysis* PrepareAnalysis(const TSavingsAnalysisRequest& Request, TOrvoSavingsAnalysisFormat Graph);

    std::unique_ptr<TOrvoEmailBatcher> FEmailBatcher;
    std::unique_ptr<TOrvoPrintBatcher> FPrintBatcher;
    std::unique_ptr<TOrvoScreenBatcher> FScreenBatcher;
    std::unique_ptr<TOrvoRBScreenBatcher> FRBScreenBatcher;
    TOrvoIDStringList FReportTypes;
    std::unique_ptr<TOrvoItemisedBillPropertiesMap> FItemisedBillMap;
};
