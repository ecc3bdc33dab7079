/*
 * Fills the developer bench's registry with billing's data modules, forms and frames, and installs
 * one hook on the test window. Data modules are handed over as template types, while forms and
 * frames come with a function that creates them. Each entry carries its class name and the name of
 * the unit it belongs to as plain strings. The single function here is called from
 * RegisterBillingForms, so start-up code that registers the forms gets the bench entries too.
 */
#include "billing/un_BillingInit.h"
#include "billing/accountcodes/fm_AccountCodes.h"
#include "billing/accountcodes/fr_SelectAccountCode.h"
#include "billing/accountcodes/fr_SelectAccountCodesEx.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "billing/addaccounts/fm_AdditionalAccNos.h"
#include "billing/addaccounts/un_AdditionalAccounts.h"
#include "billing/banking/fm_BankAccountTypes.h"
#include "billing/banking/fm_Banks.h"
#include "billing/banking/fr_BankingDetails.h"
#include "billing/banking/fr_SelectBank.h"
#include "billing/banking/fr_SelectBankAccountType.h"
#include "billing/banking/un_Banks.h"
#include "billing/charges/fm_Charge.h"
#include "billing/charges/fm_CustCharge.h"
#include "billing/dealerbilling/fr_DealerCustomisedBilling.h"
#include "billing/paymenttypes/fm_AccountTypes.h"
#include "billing/paymenttypes/un_PaymentTypes.h"
#include "billing/rocloe/dm_LoeAndRoc.h"
#include "billing/rocloe/fr_CustLOE.h"
#include "billing/rocloe/fr_CustROC.h"
#include "core/data/un_OrvoBaseEnumerators.h"
#include "platform/data/DataSet.h"
#include "shell/devbench/fm_TestWindow.h"
#include "shell/devbench/un_TestBenchClasses.h"

// Three groups follow each other: data modules, forms, then frames, each with its own register
// call. A new billing class needs its header included above and one line in the matching group.
void RegisterBillingBenchClasses()
{
    // The type and its name are given separately, and the compiler does not compare them, so a
    // renamed class needs both changed. The second string is the header's name without folder and
    // extension; classes declared in the same header, such as the two account code modules, share
    // it.
    TTestBenchClasses::RegisterDataModule<TdmAccountCodes>(QStringLiteral("TdmAccountCodes"), QStringLiteral("un_AccountCodes"));
    TTestBenchClasses::RegisterDataModule<TdmAccountCodeGroups>(QStringLiteral("TdmAccountCodeGroups"), QStringLiteral("un_AccountCodes"));
    TTestBenchClasses::RegisterDataModule<TdmAdditionalAccounts>(QStringLiteral("TdmAdditionalAccounts"), QStringLiteral("un_AdditionalAccounts"));
    TTestBenchClasses::RegisterDataModule<TdmBanks>(QStringLiteral("TdmBanks"), QStringLiteral("un_Banks"));
    TTestBenchClasses::RegisterDataModule<TdmBankAccountTypes>(QStringLiteral("TdmBankAccountTypes"), QStringLiteral("un_Banks"));
    TTestBenchClasses::RegisterDataModule<TdmAccountTypes>(QStringLiteral("TdmAccountTypes"), QStringLiteral("un_PaymentTypes"));
    TTestBenchClasses::RegisterDataModule<TdmChargeInterestTypes>(QStringLiteral("TdmChargeInterestTypes"), QStringLiteral("un_PaymentTypes"));
    TTestBenchClasses::RegisterDataModule<TdmLoeAndRoc>(QStringLiteral("TdmLoeAndRoc"), QStringLiteral("dm_LoeAndRoc"));

    // The function builds a new form without a parent on each call. The class named in the string
    // and the one created inside the function must be kept the same by hand.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmAccountCode"), QStringLiteral("fm_AccountCodes"), [] { return TfmBasic::Create<TfmAccountCode>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmAccountCodeGroup"), QStringLiteral("fm_AccountCodes"), [] { return TfmBasic::Create<TfmAccountCodeGroup>(); });
    // The five TfmView forms in this group are registered again in RegisterBillingForms, for the
    // main window. The two registrations have separate strings and functions, so a rename has to
    // be made in both places.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewAccountCodeGroups"), QStringLiteral("fm_AccountCodes"), [] { return TfmBasic::Create<TfmViewAccountCodeGroups>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewAccountCodes"), QStringLiteral("fm_AccountCodes"), [] { return TfmBasic::Create<TfmViewAccountCodes>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmAdditionalAccNos"), QStringLiteral("fm_AdditionalAccNos"), [] { return TfmBasic::Create<TfmAdditionalAccNos>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmBankAccountType"), QStringLiteral("fm_BankAccountTypes"), [] { return TfmBasic::Create<TfmBankAccountType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewBankAccountTypes"), QStringLiteral("fm_BankAccountTypes"), [] { return TfmBasic::Create<TfmViewBankAccountTypes>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmBank"), QStringLiteral("fm_Banks"), [] { return TfmBasic::Create<TfmBank>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewBanks"), QStringLiteral("fm_Banks"), [] { return TfmBasic::Create<TfmViewBanks>(); });
    // Unlike the lookup windows around them, the two charge forms are registered here and not with
    // the main window.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCharge"), QStringLiteral("fm_Charge"), [] { return TfmBasic::Create<TfmCharge>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustCharge"), QStringLiteral("fm_CustCharge"), [] { return TfmBasic::Create<TfmCustCharge>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmAccountType"), QStringLiteral("fm_AccountTypes"), [] { return TfmBasic::Create<TfmAccountType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewAccountTypes"), QStringLiteral("fm_AccountTypes"), [] { return TfmBasic::Create<TfmViewAccountTypes>(); });
    // Frames are created through TfrBasic and registered with RegisterFrame, where the forms above
    // use TfmBasic and RegisterForm.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectAccountCode"), QStringLiteral("fr_SelectAccountCode"), [] { return TfrBasic::Create<TfrSelectAccountCode>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectAccountCodesEx"), QStringLiteral("fr_SelectAccountCodesEx"), [] { return TfrBasic::Create<TfrSelectAccountCodesEx>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrBankingDetails"), QStringLiteral("fr_BankingDetails"), [] { return TfrBasic::Create<TfrBankingDetails>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectBank"), QStringLiteral("fr_SelectBank"), [] { return TfrBasic::Create<TfrSelectBank>(); });
    // Created here without a parent. The office form gets the same frame class through its own
    // function in RegisterBillingForms, which passes a parent widget.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectBankAccountType"), QStringLiteral("fr_SelectBankAccountType"), [] { return TfrBasic::Create<TfrSelectBankAccountType>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrDealerCustomisedBilling"), QStringLiteral("fr_DealerCustomisedBilling"), [] { return TfrBasic::Create<TfrDealerCustomisedBilling>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustLOE"), QStringLiteral("fr_CustLOE"), [] { return TfrBasic::Create<TfrCustLOE>(); });
    // This is the frame whose rows and totals are worked out from a customer's contracts; it shows
    // nothing useful until LoadData has been called with a customer.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustROC"), QStringLiteral("fr_CustROC"), [] { return TfrBasic::Create<TfrCustROC>(); });
    // "TDataSetEnumerator": the group's codes walked through the group view.
    TfmTestWindow::Hooks.AccountCodeDescriptions = [](int GroupID) {
        // The account codes object lives only for this call. The loop therefore copies the
        // descriptions into a string list, and nothing that refers to the dataset leaves the
        // function.
        TOrvoAccountCodes codes;
        // The load has to come before the loop, because the loop walks the dataset that belongs to
        // the group loaded here.
        codes.LoadAccountCodesForGroup(GroupID);
        // Stays empty when the group has no codes, so the caller gets an empty list and needs no
        // special case.
        QStringList descriptions;
        for (db::DataSet& row : TDataSetEnumerator(*codes.AccountCodesForGroup()))
            descriptions << row.FieldByName(QStringLiteral("Description")).AsString();
        // Descriptions come back in the order of the dataset's rows. The hook is set by plain
        // assignment, so running the registration again replaces it and does not add a second one.
        return descriptions;
    };
}
