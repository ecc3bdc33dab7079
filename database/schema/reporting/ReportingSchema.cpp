// Tables: CustReportType (the customer report types, seeded), CustReportService
// (the outbound services whose customers get a report type) and ContractUsage
// (a billing month's usage per customer and contract, which the usage reports
// compare).
#include "database/procedures/reporting/ReportingDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterReportingSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("report_services"), QStringLiteral(R"(
        CREATE TABLE CustReportType (CustReportTypeID INTEGER PRIMARY KEY, Description NVARCHAR(100) NOT NULL);
        CREATE TABLE CustReportService (CustReportTypeID INT NOT NULL, OUTServiceID INT NOT NULL,
            PRIMARY KEY (CustReportTypeID, OUTServiceID));
    )"));
    // The customer report types the report printer makes; a type without
    // linked services is offered to every customer.
    dbengine::RegisterSeedScript(QStringLiteral("reporting"), QStringLiteral("report_types"), QStringLiteral(R"(
        INSERT OR IGNORE INTO dbo.CustReportType (CustReportTypeID, Description) VALUES
            (1, N'Invoice'), (2, N'Itemised Bill'), (3, N'Statement'), (5, N'Route Usage Summary'),
            (8, N'Savings Analysis'), (9, N'Billing Analysis'), (10, N'Top Calls'), (11, N'Call Profiling Durations'),
            (13, N'Customer Daily Usage');
    )"));
    dbengine::RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("contract_usage"), QStringLiteral(R"(
        CREATE TABLE ContractUsage (ID INTEGER PRIMARY KEY, AccID INT NOT NULL, CustID INT NOT NULL, OutServiceID INT NOT NULL,
            ContractID INT, TotalCalls INT NOT NULL, Duration INT NOT NULL, CustomerCost MONEY NOT NULL,
            ComparisonCost MONEY NOT NULL, GeneratedDT DATETIME NOT NULL);
        CREATE INDEX ixContractUsageCust ON dbo.ContractUsage (CustID, AccID, OutServiceID);
    )"));
}
