// Table: dbo.BillingReportRecipient, a person receiving one report of the
// reporting service's catalogue (CustReportTypeID, the catalogue's report ID)
// in one format for one customer account and one outbound service (NULL: all
// services); it goes with its customer.
#include "database/procedures/reporting/BillingReportRecipientsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterBillingReportRecipientsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("billing_report_recipients"), QStringLiteral(R"(
        CREATE TABLE BillingReportRecipient (
            BillingReportRecipientID INTEGER PRIMARY KEY,
            ContactID INT NOT NULL,
            CustID INT NOT NULL REFERENCES Customer (CustID) ON DELETE CASCADE,
            OutServiceID INT,
            CustReportTypeID INT NOT NULL,
            ReportFormatID INT NOT NULL);
        CREATE UNIQUE INDEX uxBillingReportRecipient ON dbo.BillingReportRecipient
            (ContactID, CustID, ifnull(OutServiceID, -1), CustReportTypeID, ReportFormatID);
        CREATE INDEX ixBillingReportRecipientCust ON dbo.BillingReportRecipient (CustID);
    )"));
}
