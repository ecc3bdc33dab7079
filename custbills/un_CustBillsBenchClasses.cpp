/*
 * Makes the data modules, forms and frame of the customer bills known to the developer bench under
 * their class and unit names. Data modules are passed as template arguments, while forms and
 * frames come with a function that creates them.
 */
#include "custbills/un_CustBillsInit.h"
#include "custbills/billforms/fm_CustAdjustment.h"
#include "custbills/billforms/fm_CustPayment.h"
#include "custbills/billpicker/fm_ViewBillTransactionTypes.h"
#include "custbills/bills/dm_Bills.h"
#include "custbills/billstab/fr_CustBills.h"
#include "custbills/invoices/dm_Invoices.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterCustBillsBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmBills>(QStringLiteral("TdmBills"), QStringLiteral("dm_Bills"));
    TTestBenchClasses::RegisterDataModule<TdmInvoices>(QStringLiteral("TdmInvoices"), QStringLiteral("dm_Invoices"));

    // The lambda only describes how to build the form; naming the class here opens no window. The
    // class name is plain text and must be kept in step with the type by hand.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustAdjustment"), QStringLiteral("fm_CustAdjustment"), [] { return TfmBasic::Create<TfmCustAdjustment>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustPayment"), QStringLiteral("fm_CustPayment"), [] { return TfmBasic::Create<TfmCustPayment>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewBillTransactionTypes"), QStringLiteral("fm_ViewBillTransactionTypes"), [] { return TfmBasic::Create<TfmViewBillTransactionTypes>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustBills"), QStringLiteral("fr_CustBills"), [] { return TfrBasic::Create<TfrCustBills>(); });
    // TfmCustBill: an abstract base.
}
