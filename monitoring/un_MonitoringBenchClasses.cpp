#include "monitoring/un_MonitoringInit.h"
#include "monitoring/alerts/dm_AlertsConsole.h"
#include "monitoring/cdrstats/dm_InServiceCDRStats.h"
#include "monitoring/cdrwriteoff/dm_CdrWriteOffConsole.h"
#include "monitoring/ftpexport/dm_CdrExportFtpSettings.h"
#include "monitoring/huntgroupcancel/dm_HuntGroupCancel.h"
#include "monitoring/latecdr/dm_LateCDRconsole.h"
#include "monitoring/orphanedcalls/dm_OrphanedCallsConsole.h"
#include "monitoring/rawcdr/dm_CustomerRawCdr.h"
#include "monitoring/unallocatedlines/dm_UnallocatedLinesConsole.h"
#include "monitoring/unratedcalls/dm_UnratedCallsConsole.h"
#include "monitoring/usagesummary/dm_OperationsUsageSummary.h"
#include "monitoring/usagetracker/dm_UsageTrackerConsole.h"
#include "monitoring/usagetracking/dm_CustUsageTracking.h"
#include "shell/devbench/un_TestBenchClasses.h"

void RegisterMonitoringBenchClasses()
{
    TTestBenchClasses::RegisterDataModule<TdmAlertsConsole>(QStringLiteral("TdmAlertsConsole"), QStringLiteral("dm_AlertsConsole"));
    TTestBenchClasses::RegisterDataModule<TdmInServiceCDRStats>(QStringLiteral("TdmInServiceCDRStats"), QStringLiteral("dm_InServiceCDRStats"));
    TTestBenchClasses::RegisterDataModule<TdmCdrWriteOffConsole>(QStringLiteral("TdmCdrWriteOffConsole"), QStringLiteral("dm_CdrWriteOffConsole"));
    TTestBenchClasses::RegisterDataModule<TdmCdrExportFtpSettings>(QStringLiteral("TdmCdrExportFtpSettings"), QStringLiteral("dm_CdrExportFtpSettings"));
    TTestBenchClasses::RegisterDataModule<TdmHuntGroupCancel>(QStringLiteral("TdmHuntGroupCancel"), QStringLiteral("dm_HuntGroupCancel"));
    TTestBenchClasses::RegisterDataModule<TdmLateCDRconsole>(QStringLiteral("TdmLateCDRconsole"), QStringLiteral("dm_LateCDRconsole"));
    TTestBenchClasses::RegisterDataModule<TdmCallTypeGroups>(QStringLiteral("TdmCallTypeGroups"), QStringLiteral("dm_LateCDRconsole"));
    TTestBenchClasses::RegisterDataModule<TdmOrphanedCallsConsole>(QStringLiteral("TdmOrphanedCallsConsole"), QStringLiteral("dm_OrphanedCallsConsole"));
    TTestBenchClasses::RegisterDataModule<TdmOrphanedCallsDetails>(QStringLiteral("TdmOrphanedCallsDetails"), QStringLiteral("dm_OrphanedCallsConsole"));
    TTestBenchClasses::RegisterDataModule<TdmCustomerRawCdr>(QStringLiteral("TdmCustomerRawCdr"), QStringLiteral("dm_CustomerRawCdr"));
    TTestBenchClasses::RegisterDataModule<TdmUnallocatedLinesConsole>(QStringLiteral("TdmUnallocatedLinesConsole"), QStringLiteral("dm_UnallocatedLinesConsole"));
    TTestBenchClasses::RegisterDataModule<TdmUnratedCallsConsole>(QStringLiteral("TdmUnratedCallsConsole"), QStringLiteral("dm_UnratedCallsConsole"));
    TTestBenchClasses::RegisterDataModule<TdmOperationsUsageSummary>(QStringLiteral("TdmOperationsUsageSummary"), QStringLiteral("dm_OperationsUsageSummary"));
    TTestBenchClasses::RegisterDataModule<TdmUsageTrackerConsole>(QStringLiteral("TdmUsageTrackerConsole"), QStringLiteral("dm_UsageTrackerConsole"));
    TTestBenchClasses::RegisterDataModule<TdmCustUsageTracking>(QStringLiteral("TdmCustUsageTracking"), QStringLiteral("dm_CustUsageTracking"));
}
