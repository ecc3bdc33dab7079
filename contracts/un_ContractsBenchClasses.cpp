#include "contracts/un_ContractsInit.h"
#include "contracts/billingview/dm_BillingPresentation.h"
#include "contracts/bulksim/dm_LineAllocationsToContract.h"
#include "contracts/contract/dm_Contracts.h"
#include "contracts/cug/dm_CustCug.h"
#include "contracts/exclusions/dm_LineAllocationExclusion.h"
#include "contracts/futurestatuses/dm_LineStatus.h"
#include "contracts/futurestatuses/un_LineFutureStatus.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "contracts/lines/dm_LineTariffTypes.h"
#include "contracts/lines/dm_Lines.h"
#include "contracts/renewals/dm_ContractRenewalSearch.h"
#include "contracts/renewals/dm_ContractRenewals.h"
#include "contracts/updatetypes/dm_ContractUpdateTypes.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterContractsBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmBillingPresentation>(QStringLiteral("TdmBillingPresentation"), QStringLiteral("dm_BillingPresentation"));
    TTestBenchClasses::RegisterDataModule<TdmLineAllocationsToContract>(QStringLiteral("TdmLineAllocationsToContract"), QStringLiteral("dm_LineAllocationsToContract"));
    TTestBenchClasses::RegisterDataModule<TdmContracts>(QStringLiteral("TdmContracts"), QStringLiteral("dm_Contracts"));
    TTestBenchClasses::RegisterDataModule<TdmCustCug>(QStringLiteral("TdmCustCug"), QStringLiteral("dm_CustCug"));
    TTestBenchClasses::RegisterDataModule<TdmLineAllocationExclusion>(QStringLiteral("TdmLineAllocationExclusion"), QStringLiteral("dm_LineAllocationExclusion"));
    TTestBenchClasses::RegisterDataModule<TdmLineStatus>(QStringLiteral("TdmLineStatus"), QStringLiteral("dm_LineStatus"));
    TTestBenchClasses::RegisterDataModule<TdmLineFutureStatuses>(QStringLiteral("TdmLineFutureStatuses"), QStringLiteral("un_LineFutureStatus"));
    TTestBenchClasses::RegisterDataModule<TdmContractLeases>(QStringLiteral("TdmContractLeases"), QStringLiteral("dm_ContractLeases"));
    TTestBenchClasses::RegisterDataModule<TdmLineTariffTypes>(QStringLiteral("TdmLineTariffTypes"), QStringLiteral("dm_LineTariffTypes"));
    TTestBenchClasses::RegisterDataModule<TdmLines>(QStringLiteral("TdmLines"), QStringLiteral("dm_Lines"));
    TTestBenchClasses::RegisterDataModule<TdmContractRenewalSearch>(QStringLiteral("TdmContractRenewalSearch"), QStringLiteral("dm_ContractRenewalSearch"));
    TTestBenchClasses::RegisterDataModule<TdmContractRenewals>(QStringLiteral("TdmContractRenewals"), QStringLiteral("dm_ContractRenewals"));
    TTestBenchClasses::RegisterDataModule<TdmContractUpdateTypes>(QStringLiteral("TdmContractUpdateTypes"), QStringLiteral("dm_ContractUpdateTypes"));
}
