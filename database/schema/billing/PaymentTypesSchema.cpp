// Table: dbo.CompanyBankAccountType, the bank account types a company offers.
#include "database/procedures/billing/PaymentTypesDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterPaymentTypesSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("billing"), QStringLiteral("company_bank_account_types"), QStringLiteral(R"(
        CREATE TABLE CompanyBankAccountType (CompanyID INT NOT NULL, BankAccountTypeID INT NOT NULL,
            PRIMARY KEY (CompanyID, BankAccountTypeID));
    )"));
}
