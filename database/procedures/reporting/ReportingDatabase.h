#pragma once
// The report framework's part of the back-office database: so far the
// customer report types and which outbound services' customers get each,
// the fax printer reports fax through, and the letterhead of customer documents.
// Call before the first connection opens; calling it again is harmless.
void RegisterReportingDatabase();

// Parts of it, called by RegisterReportingDatabase.
void RegisterReportingSchema();
void RegisterReportingProcedures();
void RegisterCustomerReportProcedures();
// The itemised bill's summary and its three calls stores.
void RegisterItemisedBillProcedures();
// The stock reports' and the renewal and activation lists' procedures.
void RegisterStockReportProcedures();
