// Seed of a fresh installation's billing reference rows that no window
// creates: the charge interest type a new customer starts with (ID 2) and the
// bank account type the customer's debit-order check tells the user to choose;
// the attachment type ROC and LOE quotes are filed under (19).
#include "database/procedures/billing/BillingDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterBillingSeed()
{
    dbengine::RegisterSeedScript(QStringLiteral("billing"), QStringLiteral("reference"), QStringLiteral(R"(
        INSERT INTO dbo.ChargeInterestType (ID, Description) VALUES (2, N'Standard interest');
        INSERT INTO dbo.BankAccountType (id, description) VALUES (1, N'Current (cheque)');
        INSERT INTO dbo.AttachmentType (id, Description) VALUES (19, N'Quote');
    )"));
}
