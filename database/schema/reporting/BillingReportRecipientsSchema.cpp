// Table: dbo.BillingReportRecipient, a person receiving one report type for
// one customer account; it goes with its customer.
#include "database/procedures/reporting/BillingReportRecipientsDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterBillingReportRecipientsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("reporting"), QStringLiteral("billing_report_recipients"), QStringLiteral(R"(
        CREATE TABLE BillingReportRecipient (
            BillingReportRecipientID INTEGER PRIMARY KEY,
            ContactID INT NOT NULL,
            CustID INT NOT NULL REFERENCES Customer (CustID) ON DELETE CASCADE,
            CustReportTypeID INT NOT NULL REFERENCES CustReportType (CustReportTypeID),
            UNIQUE (ContactID, CustID, CustReportTypeID));
        CREATE INDEX ixBillingReportRecipientCust ON dbo.BillingReportRecipient (CustID);
    )"));
}
