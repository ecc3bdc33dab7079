#include "customers/un_CustomersInit.h"
#include "customers/attachments/dm_CustAttachments.h"
#include "customers/movestaff/dm_MoveCustContactCustomers.h"
#include "customers/record/dm_Customers.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterCustomersBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmCustAttachments>(QStringLiteral("TdmCustAttachments"), QStringLiteral("dm_CustAttachments"));
    TTestBenchClasses::RegisterDataModule<TdmMoveCustContactCustomers>(QStringLiteral("TdmMoveCustContactCustomers"), QStringLiteral("dm_MoveCustContactCustomers"));
    TTestBenchClasses::RegisterDataModule<TdmCustomers>(QStringLiteral("TdmCustomers"), QStringLiteral("dm_Customers"));
}
