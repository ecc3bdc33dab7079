// Fixed rows of billing that no window creates: the charge interest type a
// new customer starts with (ID 2) and the bank account type the customer's
// debit-order check tells the user to choose; the attachment type ROC and LOE
// quotes are filed under (19); the master status a remainder-of-contract run
// gives an account once nothing of it is left running ("Disconnected", found
// by its name; ID 900 unless a status of the users' has it, so that the users'
// own statuses keep the low IDs).
#include "database/procedures/billing/BillingDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterBillingSeed()
{
    dbengine::RegisterFixedRowsScript(QStringLiteral("billing"), QStringLiteral("reference"), QStringLiteral(R"(
        INSERT OR IGNORE INTO dbo.ChargeInterestType (ID, Description) VALUES (2, N'Standard interest');
        INSERT OR IGNORE INTO dbo.BankAccountType (id, description) VALUES (1, N'Current (cheque)');
        INSERT OR IGNORE INTO dbo.AttachmentType (id, Description) VALUES (19, N'Quote');
        INSERT INTO dbo.CustCategoryStatus (custCategoryStatusID, description)
            SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.CustCategoryStatus WHERE custCategoryStatusID = 900) THEN NULL ELSE 900 END,
                N'Disconnected'
            WHERE NOT EXISTS (SELECT 1 FROM dbo.CustCategoryStatus WHERE description = N'Disconnected');
    )"));
}
