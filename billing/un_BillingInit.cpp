/*
 * Connects billing to the rest of the program at start-up. One function ties the billing
 * interfaces to their classes in the domain object factory; the other registers windows by name
 * and fills a hook that the office form uses. The two are independent calls, and neither runs the
 * other.
 */
#include "un_BillingInit.h"
#include "billing/accountcodes/fm_AccountCodes.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "billing/addaccounts/un_AdditionalAccounts.h"
#include "billing/banking/fm_BankAccountTypes.h"
#include "billing/banking/fm_Banks.h"
#include "billing/banking/fr_SelectBankAccountType.h"
#include "billing/banking/un_Banks.h"
#include "billing/paymenttypes/fm_AccountTypes.h"
#include "billing/paymenttypes/un_PaymentTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "parties/officeform/un_OfficeFormSeams.h"
#include "shell/startup/fm_Main.h"

void RegisterBillingDomainClasses()
{
    // The interface comes first and the class that implements it second. Code asks the factory for
    // the interface alone, so this must run before the first Create of a billing record.
    TOrvoDomainObjectFactory::RegisterClass<IOrvoAdditionalAccount, TOrvoAdditionalAccount>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoAccountType, TOrvoAccountType>();
    TOrvoDomainObjectFactory::RegisterTypedClass<IOrvoChargeInterestType, TOrvoChargeInterestType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoBank, TOrvoBank>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoBankAccountType, TOrvoBankAccountType>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoAccountCode, TOrvoAccountCode>();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoAccountCodeGroup, TOrvoAccountCodeGroup>();
}

void RegisterBillingForms()
{
    // Included here, so a caller of this function needs no separate call for the bench.
    RegisterBillingBenchClasses();
    // The string is the key by which the window is opened, so it must match the name the menu
    // uses.
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewAccountTypes"), [] { return TfmBasic::Create<TfmViewAccountTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewBanks"), [] { return TfmBasic::Create<TfmViewBanks>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewBankAccountTypes"), [] { return TfmBasic::Create<TfmViewBankAccountTypes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewAccountCodes"), [] { return TfmBasic::Create<TfmViewAccountCodes>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewAccountCodeGroups"), [] { return TfmBasic::Create<TfmViewAccountCodeGroups>(); });
    // Lets the office form obtain a billing frame as its base type, TfrSelectFromComboBox, without
    // naming the billing class.
    TOfficeFormSeams::BankAccountTypeFrame = [](QWidget* Parent) -> TfrSelectFromComboBox* {
        return TfrBasic::Create<TfrSelectBankAccountType>(Parent);
    };
}
