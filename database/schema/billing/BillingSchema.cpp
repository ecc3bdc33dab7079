// Tables of the billing subsystem read by the lookup registry and the settings:
//   AccountCodeGroup, AccountCode (billing months; ClosedOff marks a closed
//   month), AccountType (payment types), ChargeInterestType, Bank,
//   BankAccountType.
// Later parts of the subsystem add their tables and columns beside these.
#include "database/procedures/billing/BillingDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;

void RegisterBillingSchema()
{
    const QString module = QStringLiteral("billing");
    RegisterSchemaScript(module, QStringLiteral("account_codes"), QStringLiteral(R"(
        CREATE TABLE AccountCodeGroup (groupID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE AccountCode (accID INTEGER PRIMARY KEY, groupId INT, description NVARCHAR(50) NOT NULL,
            shortDesc NVARCHAR(30), billingDate DATETIME, isCurrent BIT NOT NULL DEFAULT 0,
            closedOff BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixAccountCodeGroup ON dbo.AccountCode (groupId);
    )"));
    RegisterSchemaScript(module, QStringLiteral("payment_types"), QStringLiteral(R"(
        CREATE TABLE AccountType (accountTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE ChargeInterestType (ID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL);
        CREATE TABLE Bank (id INTEGER PRIMARY KEY, description NVARCHAR(50), UniversalBranchCode NVARCHAR(20));
        CREATE TABLE BankAccountType (id INTEGER PRIMARY KEY, description NVARCHAR(50));
    )"));
}
