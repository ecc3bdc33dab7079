#include "billing/un_BillingInit.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "billing/addaccounts/un_AdditionalAccounts.h"
#include "billing/banking/un_Banks.h"
#include "billing/paymenttypes/un_PaymentTypes.h"
#include "billing/rocloe/dm_LoeAndRoc.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterBillingBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmAccountCodes>(QStringLiteral("TdmAccountCodes"), QStringLiteral("un_AccountCodes"));
    TTestBenchClasses::RegisterDataModule<TdmAccountCodeGroups>(QStringLiteral("TdmAccountCodeGroups"), QStringLiteral("un_AccountCodes"));
    TTestBenchClasses::RegisterDataModule<TdmAdditionalAccounts>(QStringLiteral("TdmAdditionalAccounts"), QStringLiteral("un_AdditionalAccounts"));
    TTestBenchClasses::RegisterDataModule<TdmBanks>(QStringLiteral("TdmBanks"), QStringLiteral("un_Banks"));
    TTestBenchClasses::RegisterDataModule<TdmBankAccountTypes>(QStringLiteral("TdmBankAccountTypes"), QStringLiteral("un_Banks"));
    TTestBenchClasses::RegisterDataModule<TdmAccountTypes>(QStringLiteral("TdmAccountTypes"), QStringLiteral("un_PaymentTypes"));
    TTestBenchClasses::RegisterDataModule<TdmChargeInterestTypes>(QStringLiteral("TdmChargeInterestTypes"), QStringLiteral("un_PaymentTypes"));
    TTestBenchClasses::RegisterDataModule<TdmLoeAndRoc>(QStringLiteral("TdmLoeAndRoc"), QStringLiteral("dm_LoeAndRoc"));
}
