// Tables of the parties subsystem read by the lookup registry and the session:
//   company, office, CompanyOffice (company-office links), custContactLoginStatus,
//   CustType, CustCategoryStatus, StatusCust.
// The telephone types live in TelephonesSchema, the customer classification
// lookups (origins, profiles, precedences, CPA consumer and company types) in
// ClassificationsSchema.
// The persons table dbo.CustContact lives in PersonsSchema; departments and
// their members (dbo.Department, dbo.DeptContact) in the shell schema. Later parts of the
// subsystem add their columns with ALTER TABLE instead of redefining a table.
#include "database/procedures/parties/PartiesDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;

void RegisterPartiesSchema()
{
    const QString module = QStringLiteral("parties");
    // The second column of company and office is the name: the registry reads
    // them with "order by 2". A company's BillRemindPassword holds the sealed
    // text, wider than the clear password.
    RegisterSchemaScript(module, QStringLiteral("company_office"), QStringLiteral(R"(
        CREATE TABLE company (companyID INTEGER PRIMARY KEY, CompanyName NVARCHAR(50), DisplayAs NVARCHAR(50),
            BankAccName NVARCHAR(50), BankAccNo NVARCHAR(20), BankAcctType NVARCHAR(20), BankBranchName NVARCHAR(50),
            BankBranchNo NVARCHAR(20), BankName NVARCHAR(50), StatementMsg NVARCHAR(MAX), VatRegNo NVARCHAR(50),
            CountryID INT, PostalAddress NVARCHAR(200), LogoName NVARCHAR(50), FooterLogoName NVARCHAR(50),
            BankLogoName NVARCHAR(20), BankDespositSlipInfo NVARCHAR(200), BillingReturnEmailAddr NVARCHAR(100),
            EnquiriesEmailAddr NVARCHAR(100), TelephoneNumber NVARCHAR(50), PhysicalAddress NVARCHAR(400),
            FromEmailAddr NVARCHAR(100), BillRemindMinBalance MONEY, BillRemindDontSendCurrent BIT,
            BillRemindDontSend30Days BIT, BillRemindLineID INT, BillRemindPassword NVARCHAR(400),
            CompanyRegNo NVARCHAR(50), InvoiceMSG NVARCHAR(1000), ShortDesc NVARCHAR(20),
            BillingSuppressDepositSlip BIT, HideBillingFooterOfficeDetail BIT, HideOfficeStatementMessage BIT,
            WebsiteURL NVARCHAR(1000), BillingDarkColour INT, BillingLightColour INT, ShowPoweredByLable BIT,
            enabled BIT NOT NULL DEFAULT 1, AllowCreditCardBilling BIT, AllowPrepaymentBilling BIT, LowerFooterLogo BIT,
            BillingFontColour INT, CompanyColour INT, TitleFontColour INT, invoiceId INT, emailAddress NVARCHAR(100));
        CREATE TABLE office (officeID INTEGER PRIMARY KEY, description NVARCHAR(50), statementMessage NVARCHAR(1000),
            bankAcctName NVARCHAR(50), bankName NVARCHAR(50), bankAcctNo NVARCHAR(20), bankAcctType NVARCHAR(20),
            bankBranchName NVARCHAR(50), bankBranchNo NVARCHAR(20), emailAddr NVARCHAR(100), faxNo NVARCHAR(50),
            telNo NVARCHAR(50), PostalAddress NVARCHAR(200), opsAdminEmailAddr NVARCHAR(100), updateUrl NVARCHAR(255),
            smtpUrl NVARCHAR(255), blueChipThreshold MONEY, RegionalStockAccountCustID INT);
        CREATE TABLE CompanyOffice (companyID INT NOT NULL, officeID INT NOT NULL, PRIMARY KEY (companyID, officeID));
    )"));
    RegisterSchemaScript(module, QStringLiteral("classification"), QStringLiteral(R"(
        CREATE TABLE custContactLoginStatus (custContactLoginStatusID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE CustType (custTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL, AcctOwnerFlag BIT);
        CREATE TABLE CustCategoryStatus (custCategoryStatusID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL,
            colour NVARCHAR(20), CheckCustData BIT, Groups NVARCHAR(255), Stage INT, AllowForActiveContracts BIT);
        CREATE TABLE StatusCust (statusCustID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL,
            PopupMessage NVARCHAR(1000));
    )"));
}
