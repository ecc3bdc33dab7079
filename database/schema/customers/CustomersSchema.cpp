// Tables of the customers subsystem read by the lookup registry and the session:
//   Customer (the customer record; the house customer of a fresh installation
//   lives here), CustStrategyType.
// Later parts of the subsystem add their columns with ALTER TABLE.
#include "database/procedures/customers/CustomersDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;

// Hands over a single script that creates the base customer table, its search indexes and the
// strategy type list. The module's other scripts build on it: one adds columns such as
// ExtensionCount to Customer, others point foreign keys at CustID. It therefore has to run before
// the script that alters the table, since ALTER TABLE fails on a table that does not exist.
void RegisterCustomersSchema()
{
    // The scripts that extend Customer spell out this same module name themselves, so a change
    // here has to be made there too.
    const QString module = QStringLiteral("customers");
    // In Customer only CustID is constrained; the other columns accept null, so readers must
    // expect gaps. The indexes on AcctNo and RegNo are not unique: two customers with the same
    // account number are both stored. The ID columns declare no foreign keys, so the table accepts
    // an SVAStatusID of 9 even when SVAStatus has no such row.
    RegisterSchemaScript(module, QStringLiteral("customer"), QStringLiteral(R"(
        CREATE TABLE Customer (CustID INTEGER PRIMARY KEY, AcctName NVARCHAR(100), AcctNo NVARCHAR(20),
            AccountTypeID INT, ChargeInterestID INT, CompanyID INT, OfficeID INT, CountryID INT, MasterStatusID INT,
            Address1 NVARCHAR(100), Address2 NVARCHAR(100), Address3 NVARCHAR(100), City NVARCHAR(50), Zip NVARCHAR(10),
            StreetAddress1 NVARCHAR(100), StreetAddress2 NVARCHAR(100), StreetAddress3 NVARCHAR(100),
            StreetCity NVARCHAR(50), StreetZip NVARCHAR(10), StreetCountryID INT, TradingAs NVARCHAR(100),
            RegNo NVARCHAR(50), VATRegNo NVARCHAR(50), Reference NVARCHAR(50), URL NVARCHAR(255), Note NVARCHAR(MAX),
            FreqCSCalls INT, FreqCSCallsOverride BIT, VatExempt BIT, ProfileBusinessID INT, ProfileVolumeID INT,
            ProfileStrategyID INT, CustOriginID INT, UDebtCollectorID INT, UOwnerID INT, UServiceID INT, UTechID INT,
            MasterTelNo NVARCHAR(50), DebitOrderSettlementDiscount MONEY, DebitOrderDayOfMonth INT,
            SVAStatusID INT, CPAConsumerTypeID INT, BRMcontactID INT, SalesAdminContactID INT, CompanyTypeId INT,
            BankId INT, BankBranchNo NVARCHAR(20), BankAccountType INT, BankAccountNo NVARCHAR(20),
            NotifyNonBrmChanges BIT, EngagementDate DATETIME, BpManualVetting BIT, SalesIndicatorId INT,
            SubIndustryId INT, PrimSegInternat BIT, PropTypeId INT, YearsAtProp FLOAT, SofsQuotationRefNo NVARCHAR(50),
            CreatedDT DATETIME);
        CREATE INDEX ixCustomerAcctNo ON dbo.Customer (AcctNo);
        CREATE INDEX ixCustomerRegNo ON dbo.Customer (RegNo);
        CREATE INDEX ixCustomerOwner ON dbo.Customer (UOwnerID);
        CREATE INDEX ixCustomerService ON dbo.Customer (UServiceID);
        CREATE INDEX ixCustomerTech ON dbo.Customer (UTechID);
        CREATE INDEX ixCustomerDebtCollector ON dbo.Customer (UDebtCollectorID);
        CREATE TABLE CustStrategyType (custStrategyTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
    )"));
}
