/*
 * Turns request structures into reports waiting on a batcher. The report option selects the
 * batcher, the shared Queue step makes the report in that batcher's list and gives it its file
 * format and IDs, and the Prepare methods then copy over the settings of their own kind of report.
 * Batchers and the itemised bill layout map are made on first use and kept by the printer, so
 * later requests with the same kind of output join the same list. Nothing is run here: the caller
 * executes the batcher once its reports are prepared.
 */
#include "un_OrvoReportPrinter.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_Companies.h"
#include "reports/usage/rpt_CallProfiling.h"
#include "reports/usage/rpt_CountryUsage.h"
#include "reports/usage/rpt_DailyUsage.h"
#include "reports/usage/rpt_SavingsAnalysis.h"
#include "reports/usage/rpt_TopCalls.h"

namespace {

// Writes a flag as -1 or 0 for the error text of PrepareItemisedBill.
QString Flag(bool Value) { return Value ? QStringLiteral("-1") : QStringLiteral("0"); }

// A copy of a nullable date; a missing one stays empty.
void CopyDate(const INullDateTimePtr& From, const std::function<void(const INullDateTimePtr&)>& Set)
{
    // With no date the setter isn't called at all, so the report keeps its own initial value.
    if (From)
        Set(From);
}

} // namespace

// Builds the key that PrepareItemisedBill looks up in the layout map. The account type counts only
// within service group 6: group 6 with type 4 gives ibsPrepaidSMS, while group 8 with type 4 still
// gives ibsKVT. Other groups keep the default style of the properties.
TOrvoItemisedBillProperties ItemisedBillPropertiesOf(const TItemisedBillRequest& Request)
{
    TOrvoItemisedBillProperties p;
    p.IsComparative = Request.Comparative;
    p.IsDetailed = !Request.Summary;
    p.IsGroupedByLineNo = Request.GroupedByLineNo;
    if (Request.ServiceGroupID == 6)
        p.Style = Request.AcctTypeID == 4 ? TOrvoItemisedBillStyle::ibsPrepaidSMS : TOrvoItemisedBillStyle::ibsSMS;
    else if (Request.ServiceGroupID == 8)
        p.Style = TOrvoItemisedBillStyle::ibsKVT;
    return p;
}

bool IsExtensionService(int ServiceID) { return ServiceID == 43 || ServiceID == 52 || ServiceID == 53 || ServiceID == 170; }

bool CompanySuppressesDepositSlip(int CustID)
{
    // -1 stands for no customer, so neither record is loaded.
    if (CustID == -1)
        return false;
    // The setting belongs to the company, which is reached through the customer, hence two loads.
    // PrepareStatement doesn't consult this function; it passes on the flag in its request, so a
    // caller who wants the company's setting has to put it there.
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(CustID);
    auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
    company->Load(customer->GetCompanyID());
    return company->GetBillingSuppressDepositSlip();
}

// The option descriptions are read once here and then serve GetReportTypeDescription for the
// printer's lifetime.
TOrvoReportPrinter::TOrvoReportPrinter() { TOrvoCustomers().GetReportTypes(FReportTypes); }

TOrvoReportPrinter::~TOrvoReportPrinter() = default;

// Makes the batcher on the first call and returns the same one afterwards, so the reference a
// caller executes is the one the Prepare methods queued on. The other three getters work alike.
TOrvoEmailBatcher& TOrvoReportPrinter::GetEmailBatcher()
{
    if (!FEmailBatcher)
        FEmailBatcher = std::make_unique<TOrvoEmailBatcher>();
    return *FEmailBatcher;
}

TOrvoPrintBatcher& TOrvoReportPrinter::GetPrintBatcher()
{
    if (!FPrintBatcher)
        FPrintBatcher = std::make_unique<TOrvoPrintBatcher>();
    return *FPrintBatcher;
}

TOrvoScreenBatcher& TOrvoReportPrinter::GetScreenBatcher()
{
    if (!FScreenBatcher)
        FScreenBatcher = std::make_unique<TOrvoScreenBatcher>(false);
    return *FScreenBatcher;
}

TOrvoRBScreenBatcher& TOrvoReportPrinter::GetRBScreenBatcher()
{
    if (!FRBScreenBatcher)
        FRBScreenBatcher = std::make_unique<TOrvoRBScreenBatcher>();
    return *FRBScreenBatcher;
}

TOrvoItemisedBillPropertiesMap& TOrvoReportPrinter::ItemisedBillMap()
{
    if (!FItemisedBillMap) {
        FItemisedBillMap = std::make_unique<TOrvoItemisedBillPropertiesMap>();
        // Layouts are registered only when the map is made, so repeated calls don't register them
        // twice.
        RegisterItemisedBillLayouts(*FItemisedBillMap);
    }
    return *FItemisedBillMap;
}

// Also creates the chosen batcher if it doesn't exist yet. The five e-mail options share one
// batcher; what tells them apart is the file format that Queue sets on the report. An option that
// can't be routed throws before any batcher is made.
TOrvoCustomBatcher& TOrvoReportPrinter::BatcherOf(int ReportOptionID)
{
    switch (ReportOptionID) {
    case ReportOption::EmailTXT:
    case ReportOption::EmailPDF:
    case ReportOption::EmailCSV:
    case ReportOption::EmailXLSXReport:
    case ReportOption::EmailXLSXData: return GetEmailBatcher();
    case ReportOption::Printer: return GetPrintBatcher();
    case ReportOption::Screen: return GetScreenBatcher();
    case ReportOption::PreviewWindow: return GetRBScreenBatcher();
    case ReportOption::Fax: throw EOrvoException(QStringLiteral("RPT_OPT_FAX is no longer available."));
    default: throw EOrvoException(QStringLiteral("Unknown ReportOptionID: %1").arg(ReportOptionID));
    }
}

QString TOrvoReportPrinter::GetReportTypeDescription(const TrptBasic& Report) const
{
    const int option = Report.GetReportOptionID();
    // An option of -1 is an error, whereas an option that is merely absent from the loaded list
    // gives an empty description.
    if (option == -1)
        throw EOrvoException(QStringLiteral("Unknown Report class: ") + QString::fromLatin1(Report.metaObject()->className()));
    const int index = FReportTypes.GetIndexOfID(option);
    return index < 0 ? QString() : FReportTypes.GetDescriptionValue(index);
}

TrptBasic* TOrvoReportPrinter::Queue(const TReportRequestBase& Request, const std::function<TrptBasic*()>& Make)
{
    // Finding the batcher first means a bad option throws before Make is called, so no report is
    // created for it.
    TOrvoCustomBatcher& batcher = BatcherOf(Request.ReportOptionID);
    TrptBasic* report = batcher.Reports().Add(Make);
    // Only the e-mail options choose a format; for print, screen and preview the report keeps the
    // one it has.
    switch (Request.ReportOptionID) {
    case ReportOption::EmailTXT: report->fileFormat = TOrvoReportFileFormat::ffTXT; break;
    case ReportOption::EmailPDF: report->fileFormat = TOrvoReportFileFormat::ffPDF; break;
    case ReportOption::EmailCSV: report->fileFormat = TOrvoReportFileFormat::ffCSV; break;
    case ReportOption::EmailXLSXReport: report->fileFormat = TOrvoReportFileFormat::ffXSLReport; break;
    case ReportOption::EmailXLSXData: report->fileFormat = TOrvoReportFileFormat::ffXSLData; break;
    default: break;
    }
    report->ID = Request.ID;
    report->BillID = Request.BillID;
    return report;
}

// The invoice is identified by its number alone; unlike the other requests, this one carries no
// customer.
TrptInvoice* TOrvoReportPrinter::PrepareInvoice(const TInvoiceRequest& Request)
{
    auto* r = Queue<TrptInvoice>(Request);
    r->SetInvoiceNumber(Request.InvoiceNo);
    r->IsBillingRun = Request.BillingRun;
    r->SetPrintIfInterestCharged(Request.PrintIfInterestCharged);
    r->SetIncludeArhcived(Request.IncludeArhcived);
    return r;
}

TrptItemisedBill* TOrvoReportPrinter::PrepareItemisedBill(const TItemisedBillRequest& Request)
{
    // Called only for its exception: a bad option is reported ahead of a missing layout. Option 2
    // with properties that match no layout therefore gives the fax message.
    BatcherOf(Request.ReportOptionID);
    const TOrvoItemisedBillClass* layout = ItemisedBillMap().GetItemisedBillClass(ItemisedBillPropertiesOf(Request));
    // Thrown before Queue, so a combination without a layout leaves nothing in the batcher. The
    // message lists the request fields that led to the lookup.
    if (!layout)
        throw EOrvoException(QStringLiteral("Invalid Itemised Bill Properties: CustID=%1,ServiceID=%2,ServiceGroupID=%3,Comparative=%4,"
                                            "GroupedByLineNo=%5,Summary=%6,AcctTypeID=%7")
                                 .arg(Request.CustID)
                                 .arg(Request.ServiceID)
                                 .arg(Request.ServiceGroupID)
                                 .arg(Flag(Request.Comparative), Flag(Request.GroupedByLineNo), Flag(Request.Summary))
                                 .arg(Request.AcctTypeID));
    // The class is known only at run time, from the layout, so the templated Queue can't be used.
    // The cast relies on each registered layout creating a TrptItemisedBill.
    auto* r = static_cast<TrptItemisedBill*>(Queue(Request, [layout] { return static_cast<TrptBasic*>(layout->Create()); }));
    r->SetPrintDestination(Request.PrintCallDestination);
    r->SetOption(Request.GenerationOption);
    r->SetAccountCodeID(Request.AccountCodeID);
    CopyDate(Request.StartDate, [r](const INullDateTimePtr& d) { r->SetFromDate(d); });
    CopyDate(Request.EndDate, [r](const INullDateTimePtr& d) { r->SetToDate(d); });
    r->SetCustomerID(Request.CustID);
    r->SetCustGroupID(Request.CustGroupID);
    // The service can switch this on but never off: service 43 gives an extension bill even when
    // the request's flag is false.
    r->SetIsExtension(Request.Extension || IsExtensionService(Request.ServiceID));
    r->IsBillingRun = Request.BillingRun;
    r->SetDontSummarizeData(Request.DontSummarizeData);
    r->SetExludeZeroRated(Request.ExludeZeroRated);
    r->SetServiceID(Request.ServiceID);
    r->ServiceName = Request.ServiceDesc;
    // Without a list the report's own allocations are left untouched.
    if (Request.LineAllocations)
        r->GetLineAllocations().Assign(*Request.LineAllocations);
    return r;
}

TrptCountryUsage* TOrvoReportPrinter::PrepareRouteUsageSummary(const TRouteUsageSummaryRequest& Request)
{
    auto* r = Queue<TrptCountryUsage>(Request);
    r->SetCustomerID(Request.CustID);
    r->SetCustGroupID(Request.CustGroupID);
    r->ContactID = Request.ContactID;
    r->SetOption(Request.GenerationOption);
    r->SetAccountID(Request.AccountCodeID);
    CopyDate(Request.StartDate, [r](const INullDateTimePtr& d) { r->SetFromDate(d); });
    CopyDate(Request.EndDate, [r](const INullDateTimePtr& d) { r->SetToDate(d); });
    r->SetGroupByFromLoc(Request.GroupByFromLoc);
    r->SetServiceID(Request.OUTserviceID);
    r->ServiceName = Request.ServiceDesc;
    r->SetLocGroupingTypeID(Request.LocGroupingTypeID);
    // Fixed for this report; the request has no field for it.
    r->SetLocGroupSummaryOption(TSummaryOption::NoSummary);
    r->SetExludeZeroRated(Request.ExludeZeroRated);
    return r;
}

// Shared by the savings and billing analyses, which differ only in the graph type they pass. A
// setting added here reaches both.
TrptCustomerSavingsAnalysis* TOrvoReportPrinter::PrepareAnalysis(const TSavingsAnalysisRequest& Request, TOrvoSavingsAnalysisFormat Graph)
{
    auto* r = Queue<TrptCustomerSavingsAnalysis>(Request);
    r->SetCustomerID(Request.CustID);
    r->SetCustGroupID(Request.CustGroupID);
    r->ContactID = Request.ContactID;
    r->SetServiceID(Request.OUTserviceID);
    r->ServiceName = Request.ServiceDesc;
    r->SetAccountCodes(Request.AccountCodes);
    r->GraphType = Graph;
    r->SuppressCumulativeSaving = Request.SuppressCumulativeSaving;
    return r;
}

TrptCustomerSavingsAnalysis* TOrvoReportPrinter::PrepareSavingsAnalysis(const TSavingsAnalysisRequest& Request)
{
    return PrepareAnalysis(Request, TOrvoSavingsAnalysisFormat::safPerContractSavings);
}

TrptCustomerSavingsAnalysis* TOrvoReportPrinter::PrepareBillingAnalysis(const TSavingsAnalysisRequest& Request)
{
    return PrepareAnalysis(Request, TOrvoSavingsAnalysisFormat::safPerContractBilling);
}

TrptStatement* TOrvoReportPrinter::PrepareStatement(const TStatementRequest& Request)
{
    auto* r = Queue<TrptStatement>(Request);
    r->SetCustomerID(Request.CustID);
    r->IsBillingRun = Request.BillingRun;
    r->SetPrintIfZeroBalance(Request.PrintIfZeroBalance);
    // The request's choices reach the statement; without them it printed its own defaults.
    r->SetOption(Request.Option);
    // Set only when given, so a request without it leaves the statement's own starting date in
    // place.
    if (Request.PrintFrom)
        r->SetPrintFrom(Request.PrintFrom);
    r->SetExcludeBankDepositSlip(Request.DoExcludeBankDepositSlip);
    return r;
}

TrptTopCallsReport* TOrvoReportPrinter::PrepareTopCalls(const TTopCallsRequest& Request)
{
    auto* r = Queue<TrptTopCallsReport>(Request);
    r->SetCustomerID(Request.CustID);
    r->SetCustGroupID(Request.CustGroupID);
    r->ContactID = Request.ContactID;
    r->SetOption(Request.GenerationOption);
    r->SetAccountID(Request.AccountCodeID);
    // This report names its period start and end, where the itemised bill and route usage reports
    // use from and to; a missing date is skipped in the same way.
    CopyDate(Request.StartDate, [r](const INullDateTimePtr& d) { r->SetStartDate(d); });
    CopyDate(Request.EndDate, [r](const INullDateTimePtr& d) { r->SetEndDate(d); });
    r->SetServiceID(Request.OUTserviceID);
    r->ServiceName = Request.ServiceDesc;
    r->IsBillingRun = Request.BillingRun;
    return r;
}

TrptCallProfilingCallDurations* TOrvoReportPrinter::PrepareCallProfilingCallDurations(const TCallProfilingRequest& Request)
{
    // Queue copies the bill ID to the report, so a changed copy of the request is queued: a
    // request with BillID 120 still yields a report with -1. The remaining settings can come from
    // the original, as only the bill ID differs.
    TCallProfilingRequest request = Request;
    request.BillID = -1;
    auto* r = Queue<TrptCallProfilingCallDurations>(request);
    r->SetCustomerID(Request.CustID);
    r->SetServiceID(Request.OUTserviceID);
    r->AccIDs = Request.AccIDs;
    r->LocGroupingType = Request.LocGroupingType;
    return r;
}

TrptCustomerDailyUsage* TOrvoReportPrinter::PrepareCustomerDailyUsage(const TCustomerDailyUsageRequest& Request)
{
    // The bill ID is cleared on a copy, as for call profiling, so the period comes from the dates
    // below and not from a bill passed in by the caller.
    TCustomerDailyUsageRequest request = Request;
    request.BillID = -1;
    auto* r = Queue<TrptCustomerDailyUsage>(request);
    r->SetCustomerID(Request.CustID);
    r->SetAccID(Request.AccID);
    CopyDate(Request.FromDate, [r](const INullDateTimePtr& d) { r->SetStartDate(d); });
    CopyDate(Request.ToDate, [r](const INullDateTimePtr& d) { r->SetEndDate(d); });
    r->ContactID = Request.ContactID;
    r->SetServiceID(Request.OUTserviceID);
    r->ServiceName = Request.ServiceDesc;
    return r;
}
