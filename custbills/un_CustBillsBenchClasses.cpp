#include "custbills/un_CustBillsInit.h"
#include "custbills/bills/dm_Bills.h"
#include "custbills/invoices/dm_Invoices.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterCustBillsBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmBills>(QStringLiteral("TdmBills"), QStringLiteral("dm_Bills"));
    TTestBenchClasses::RegisterDataModule<TdmInvoices>(QStringLiteral("TdmInvoices"), QStringLiteral("dm_Invoices"));
}
