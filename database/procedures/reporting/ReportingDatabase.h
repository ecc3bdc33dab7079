#pragma once
#include <QString>
// The report framework's part of the back-office database: the customer
// report types and which outbound services' customers get each,
// the fax printer reports fax through, and the letterhead of customer documents.
// Call before the first connection opens; calling it again is harmless.
void RegisterReportingDatabase();

// Parts of it, called by RegisterReportingDatabase.
void RegisterReportingSchema();
void RegisterReportingProcedures();
void RegisterCustomerReportProcedures();
// A billing month's contract usage, generated from the rated calls.
void RegisterContractUsageProcedures();
// The statement of account: its transactions and the ageing of the balance.
void RegisterStatementProcedures();
// The itemised bill's summary and its three calls stores.
void RegisterItemisedBillProcedures();
// The in-house reports: find calls, call reconciliation, call statistics, the
// inbound CDR reconciliation and the partner royalty and sales lists.
void RegisterInhouseReportProcedures();
// The usage documents: usage by location group, top numbers, savings, call profiling, daily usage.
void RegisterUsageReportProcedures();
// The job sheet of a task and the tasks report.
void RegisterJobSheetProcedures();
void RegisterTaskReportProcedures();
// The stock reports' and the renewal and activation lists' procedures.
void RegisterStockReportProcedures();
// The financial reports: financial summary, outstanding balance, billing for a
// user, commissions, the agent commission summary and detailed sales.
void RegisterFinancialReportProcedures();
// The contract activation and disconnection details, and the usage summary
// over three periods with the billing runs that follow one.
void RegisterContractReportProcedures();
void RegisterThreePeriodUsageProcedures();
// The customer report options and the report types of a customer or a group.
void RegisterCustReportListsProcedures();
// The contract renewals document: its customer details and terms document,
// renewals, contacts, billing presentation choices and the customers of a run.
void RegisterContractRenewalDocumentProcedures();
// The reporting web service's catalogue, the billing-report console's lists
// of a customer, its base URL and the service's access check.
void RegisterReportConsoleProcedures();
// The base URL dbo.fnGetReportingMainURL() answers while set (the program's
// own service on an embedded installation); empty: the setting "ReportingMainURL".
void SetEmbeddedReportingMainURL(const QString& AURL);
