#pragma once
// The customer report types: the number the back office stores for each
// (CustReportType, CustReportService, the recipients' subscriptions), its
// name there, and what makes it. The customer report console, the report
// printer's documents, the reporting service's renderer and the queued
// documents' file names read this table, not numbers of their own.
//
//   switch (CustReportTypeOf(p.GetReportTypeID())) { case TCustReportType::Invoice: ... }
//   const TCustReportTypeRow* row = FindCustReportType(13);   // "Customer Daily Usage"
#include <iterator>

enum class TCustReportType {
    None = 0,   // no type: a number the table does not hold
    Invoice = 1,
    ItemisedBill = 2,
    Statement = 3,
    RouteUsageSummary = 5,
    SavingsAnalysis = 8,
    BillingAnalysis = 9,
    TopCalls = 10,
    CallProfilingDurations = 11,
    CustomerDailyUsage = 13,
};

struct TCustReportTypeRow {
    TCustReportType Type;
    const char* Name;           // as the back office's CustReportType lists it
    const char* MadeBy;         // the report that makes it
    const char* FileNamePart;   // in a queued document's file name; empty for none
    const char* ServiceName;    // as the reporting service names it; null: the service does not make it
    bool ServiceWritesText;     // its layout writes its own text file for the service
};

inline constexpr TCustReportTypeRow CustReportTypes[] = {
    {TCustReportType::Invoice, "Invoice", "TrptInvoice", "_invoice", "invoice", true},
    // The itemised bill's file name part tells its layout (TCustReportParameter::FileNamePart).
    {TCustReportType::ItemisedBill, "Itemised Bill", "TrptItemisedBill (the layout its options choose)", "ITEMISED_BILL", "itemised bill", true},
    {TCustReportType::Statement, "Statement", "TrptStatement", "_statement", "statement", true},
    {TCustReportType::RouteUsageSummary, "Route Usage Summary", "TrptCountryUsage", "_route_usage_summary", "route usage summary", false},
    {TCustReportType::SavingsAnalysis, "Savings Analysis", "TrptCustomerSavingsAnalysis (savings graph)", "_savings_billing_analysis", nullptr,
     false},
    {TCustReportType::BillingAnalysis, "Billing Analysis", "TrptCustomerSavingsAnalysis (billing graph)", "_savings_billing_analysis",
     "billing analysis", true},
    {TCustReportType::TopCalls, "Top Calls", "TrptTopCallsReport", "_top_calls", "top numbers report", true},
    {TCustReportType::CallProfilingDurations, "Call Profiling Durations", "TrptCallProfilingCallDurations", "_call_profiling_duration", nullptr,
     false},
    {TCustReportType::CustomerDailyUsage, "Customer Daily Usage", "TrptCustomerDailyUsage", "", nullptr, false},
};

// The row of a stored number, or null.
inline const TCustReportTypeRow* FindCustReportType(int Number)
{
    for (const TCustReportTypeRow& row : CustReportTypes)
        if (int(row.Type) == Number)
            return &row;
    return nullptr;
}

// The type of a stored number; None for a number the table does not hold.
inline TCustReportType CustReportTypeOf(int Number)
{
    const TCustReportTypeRow* row = FindCustReportType(Number);
    return row ? row->Type : TCustReportType::None;
}

inline constexpr int CustReportNumber(TCustReportType Type) { return int(Type); }
