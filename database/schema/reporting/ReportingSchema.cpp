// Tables: CustReportType (the customer report types) and CustReportService
// (the outbound services whose customers get a report type).
#include "database/procedures/reporting/ReportingDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterReportingSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("report_services"), QStringLiteral(R"(
        CREATE TABLE CustReportType (CustReportTypeID INTEGER PRIMARY KEY, Description NVARCHAR(100) NOT NULL);
        CREATE TABLE CustReportService (CustReportTypeID INT NOT NULL, OUTServiceID INT NOT NULL,
            PRIMARY KEY (CustReportTypeID, OUTServiceID));
    )"));
}
