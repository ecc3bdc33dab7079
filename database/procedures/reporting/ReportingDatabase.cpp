/*
 * Assembles the reporting module: one guarded function calls the module's registration parts in a
 * fixed order, then adds a seed script for the fax printer's search string. The seed inserts its
 * row into dbo.Defaults only where no row has that description, so an existing setting keeps its
 * value.
 */
#include "ReportingDatabase.h"
#include "BillingReportRecipientsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterReportingDatabase()
{
    // A false answer returns before any part below is reached, so a later call does not register
    // the scripts and procedures again.
    if (!dbengine::BeginModule(QStringLiteral("reporting")))
        return;
    RegisterReportingSchema();
    RegisterReportingProcedures();
    RegisterCustomerReportProcedures();
    RegisterItemisedBillProcedures();
    RegisterInhouseReportProcedures();
    RegisterContractUsageProcedures();
    RegisterStatementProcedures();
    RegisterUsageReportProcedures();
    RegisterJobSheetProcedures();
    RegisterTaskReportProcedures();
    RegisterStockReportProcedures();
    RegisterFinancialReportProcedures();
    RegisterContractReportProcedures();
    RegisterThreePeriodUsageProcedures();
    RegisterCustReportListsProcedures();
    RegisterContractRenewalDocumentProcedures();
    RegisterBillingReportRecipientsDatabasePart();
    RegisterReportConsoleProcedures();
    // Reports fax through the fax server's capture printer, "Orvo Fax".
    dbengine::RegisterSeedScript(QStringLiteral("reporting"), QStringLiteral("fax"),
                                 QStringLiteral("INSERT INTO dbo.Defaults (description, Value) SELECT N'Fax Printer Search string', N'Orvo Fax' "
                                                "WHERE NOT EXISTS (SELECT 1 FROM dbo.Defaults WHERE description = N'Fax Printer Search string');"));
}
