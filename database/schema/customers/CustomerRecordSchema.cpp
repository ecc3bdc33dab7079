// What the customer record keeps beyond the Customer row's first columns:
//   Customer.ExtensionCount, Customer.EngagementDateApplicable;
//   CustLinkStatus (the statuses a customer holds, since when);
//   CustTaskFilter (task-alert filters per task sub-category);
//   BpAgreement (the business-partner agreement dates, one row per customer);
//   SalesIndicator (the indicators a customer's Customer.SalesIndicatorId names).
#include "database/procedures/customers/CustomerRecordDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCustomerRecordSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("customers"), QStringLiteral("customer_record"), QStringLiteral(R"(
        ALTER TABLE dbo.Customer ADD COLUMN ExtensionCount INT;
        ALTER TABLE dbo.Customer ADD COLUMN EngagementDateApplicable BIT;
        CREATE TABLE CustLinkStatus (CustID INT NOT NULL, StatusCustID INT NOT NULL, Timestamped DATETIME,
            PRIMARY KEY (CustID, StatusCustID));
        CREATE TABLE CustTaskFilter (CustID INT NOT NULL, TaskSubCategoryID INT NOT NULL, Enabled BIT NOT NULL,
            PRIMARY KEY (CustID, TaskSubCategoryID));
        CREATE TABLE BpAgreement (CustID INTEGER PRIMARY KEY, SignedDate DATETIME, TermInMonths INT, RenewalDate DATETIME);
        CREATE TABLE SalesIndicator (id INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL, Colour INT, seq INT);
    )"));
}
