/*
 * Enters the monitoring data modules, forms and frames in the TTestBenchClasses registry under
 * their class and unit names. Data modules are passed as a template argument, while forms and
 * frames come with a lambda that builds one through TfmBasic::Create or TfrBasic::Create. The
 * single function here is the first step of RegisterMonitoringDomainClasses in
 * un_MonitoringInit.cpp, which then connects the same classes to the main program by other routes.
 */
#include "monitoring/un_MonitoringInit.h"
#include "monitoring/alerts/dm_AlertsConsole.h"
#include "monitoring/alerts/fm_AlertsConsole.h"
#include "monitoring/alerts/fr_AlertsConsole.h"
#include "monitoring/cdrstats/dm_InServiceCDRStats.h"
#include "monitoring/cdrstats/fm_EditInServiceCDRImportSettings.h"
#include "monitoring/cdrstats/fm_InBoundCDRStatItem.h"
#include "monitoring/cdrstats/fm_InServiceCDRStats.h"
#include "monitoring/cdrstats/fm_SelectInboundService.h"
#include "monitoring/cdrwriteoff/dm_CdrWriteOffConsole.h"
#include "monitoring/cdrwriteoff/fm_CdrWriteOffConsole.h"
#include "monitoring/cdrwriteoff/fr_CdrWriteOffConsole.h"
#include "monitoring/ftpexport/dm_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/fm_FTPAddress.h"
#include "monitoring/ftpexport/fr_CdrExportFtpSettings.h"
#include "monitoring/huntgroupcancel/dm_HuntGroupCancel.h"
#include "monitoring/latecdr/dm_LateCDRconsole.h"
#include "monitoring/latecdr/fm_LateCDRconsole.h"
#include "monitoring/latecdr/fr_LateCDRconsole.h"
#include "monitoring/orphanedcalls/dm_OrphanedCallsConsole.h"
#include "monitoring/orphanedcalls/fm_OrphanedCallsConsole.h"
#include "monitoring/orphanedcalls/fr_OrphanedCallsConsole.h"
#include "monitoring/rawcdr/dm_CustomerRawCdr.h"
#include "monitoring/rawcdr/fm_CustomerRawCdr.h"
#include "monitoring/temptrigger/fr_MtnTempTriggerInfo.h"
#include "monitoring/unallocatedlines/dm_UnallocatedLinesConsole.h"
#include "monitoring/unallocatedlines/fm_UnallocatedLinesConsole.h"
#include "monitoring/unallocatedlines/fr_UnallocatedLinesConsole.h"
#include "monitoring/unratedcalls/dm_UnratedCallsConsole.h"
#include "monitoring/unratedcalls/fm_UnratedCallsConsole.h"
#include "monitoring/unratedcalls/fr_UnratedCallsConsole.h"
#include "monitoring/usagesummary/dm_OperationsUsageSummary.h"
#include "monitoring/usagesummary/fm_OperationsUsageSummary.h"
#include "monitoring/usagetracker/dm_UsageTrackerConsole.h"
#include "monitoring/usagetracker/fm_UsageTrackerConsole.h"
#include "monitoring/usagetracker/fr_UsageTrackerConsole.h"
#include "monitoring/usagetracking/dm_CustUsageTracking.h"
#include "monitoring/usagetracking/fm_CustUsageTracking.h"
#include "monitoring/usagetracking/fr_CustUsageTracking.h"
#include "shell/devbench/un_TestBenchClasses.h"

// Works through data modules, then forms, then frames. The compiler checks the type in a line but
// not the two strings next to it, so renaming a class or its header means changing the text by
// hand as well. A new class needs its header included above and a line in the block of its kind.
void RegisterMonitoringBenchClasses()
{
    // The first string is the class name, the second the header's name without folder and
    // extension: monitoring/alerts/dm_AlertsConsole.h becomes dm_AlertsConsole. No factory is
    // passed, so the type itself is what the registry has to work with.
    TTestBenchClasses::RegisterDataModule<TdmAlertsConsole>(QStringLiteral("TdmAlertsConsole"), QStringLiteral("dm_AlertsConsole"));
    TTestBenchClasses::RegisterDataModule<TdmInServiceCDRStats>(QStringLiteral("TdmInServiceCDRStats"), QStringLiteral("dm_InServiceCDRStats"));
    TTestBenchClasses::RegisterDataModule<TdmCdrWriteOffConsole>(QStringLiteral("TdmCdrWriteOffConsole"), QStringLiteral("dm_CdrWriteOffConsole"));
    TTestBenchClasses::RegisterDataModule<TdmCdrExportFtpSettings>(QStringLiteral("TdmCdrExportFtpSettings"), QStringLiteral("dm_CdrExportFtpSettings"));
    // A data module with no form or frame beside it in these lists. Its work is reached through
    // THuntGroupCancel, which un_MonitoringInit.cpp hands to the billing presentation.
    TTestBenchClasses::RegisterDataModule<TdmHuntGroupCancel>(QStringLiteral("TdmHuntGroupCancel"), QStringLiteral("dm_HuntGroupCancel"));
    TTestBenchClasses::RegisterDataModule<TdmLateCDRconsole>(QStringLiteral("TdmLateCDRconsole"), QStringLiteral("dm_LateCDRconsole"));
    // Shares its unit name with TdmLateCDRconsole because one header provides both. A unit name is
    // therefore not unique in this list, and the class name has to tell the entries apart.
    TTestBenchClasses::RegisterDataModule<TdmCallTypeGroups>(QStringLiteral("TdmCallTypeGroups"), QStringLiteral("dm_LateCDRconsole"));
    TTestBenchClasses::RegisterDataModule<TdmOrphanedCallsConsole>(QStringLiteral("TdmOrphanedCallsConsole"), QStringLiteral("dm_OrphanedCallsConsole"));
    // The second class taken from dm_OrphanedCallsConsole, so it repeats that unit name and not
    // one built from its own class name.
    TTestBenchClasses::RegisterDataModule<TdmOrphanedCallsDetails>(QStringLiteral("TdmOrphanedCallsDetails"), QStringLiteral("dm_OrphanedCallsConsole"));
    TTestBenchClasses::RegisterDataModule<TdmCustomerRawCdr>(QStringLiteral("TdmCustomerRawCdr"), QStringLiteral("dm_CustomerRawCdr"));
    TTestBenchClasses::RegisterDataModule<TdmUnallocatedLinesConsole>(QStringLiteral("TdmUnallocatedLinesConsole"), QStringLiteral("dm_UnallocatedLinesConsole"));
    TTestBenchClasses::RegisterDataModule<TdmUnratedCallsConsole>(QStringLiteral("TdmUnratedCallsConsole"), QStringLiteral("dm_UnratedCallsConsole"));
    TTestBenchClasses::RegisterDataModule<TdmOperationsUsageSummary>(QStringLiteral("TdmOperationsUsageSummary"), QStringLiteral("dm_OperationsUsageSummary"));
    TTestBenchClasses::RegisterDataModule<TdmUsageTrackerConsole>(QStringLiteral("TdmUsageTrackerConsole"), QStringLiteral("dm_UsageTrackerConsole"));
    // Usage tracking is one of the features with an entry in each of the three blocks: data
    // module, form and frame.
    TTestBenchClasses::RegisterDataModule<TdmCustUsageTracking>(QStringLiteral("TdmCustUsageTracking"), QStringLiteral("dm_CustUsageTracking"));

    // The lambda captures nothing and does not run here, so registering opens no window and costs
    // little. A form listed this way must be creatable without arguments, since the lambda has
    // none to give.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmAlertsConsole"), QStringLiteral("fm_AlertsConsole"), [] { return TfmBasic::Create<TfmAlertsConsole>(); });
    // An editing dialog is entered like the consoles. Whatever a caller would normally set on it
    // before showing it is not supplied by this factory.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmEditInServiceCDRImportSettings"), QStringLiteral("fm_EditInServiceCDRImportSettings"), [] { return TfmBasic::Create<TfmEditInServiceCDRImportSettings>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInBoundCDRStatItem"), QStringLiteral("fm_InBoundCDRStatItem"), [] { return TfmBasic::Create<TfmInBoundCDRStatItem>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInServiceCDRStats"), QStringLiteral("fm_InServiceCDRStats"), [] { return TfmBasic::Create<TfmInServiceCDRStats>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmSelectInboundService"), QStringLiteral("fm_SelectInboundService"), [] { return TfmBasic::Create<TfmSelectInboundService>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCdrWriteOffConsole"), QStringLiteral("fm_CdrWriteOffConsole"), [] { return TfmBasic::Create<TfmCdrWriteOffConsole>(); });
    // This dialog has no data module of the same stem. The FTP settings are split between it,
    // TdmCdrExportFtpSettings and TfrCdrExportFtpSettings, so the three blocks do not match up one
    // to one.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmFTPAddress"), QStringLiteral("fm_FTPAddress"), [] { return TfmBasic::Create<TfmFTPAddress>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLateCDRconsole"), QStringLiteral("fm_LateCDRconsole"), [] { return TfmBasic::Create<TfmLateCDRconsole>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmOrphanedCallsConsole"), QStringLiteral("fm_OrphanedCallsConsole"), [] { return TfmBasic::Create<TfmOrphanedCallsConsole>(); });
    // Has a form and a data module but no frame in the last block, as do the in-service CDR
    // statistics and the operations usage summary.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustomerRawCdr"), QStringLiteral("fm_CustomerRawCdr"), [] { return TfmBasic::Create<TfmCustomerRawCdr>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmUnallocatedLinesConsole"), QStringLiteral("fm_UnallocatedLinesConsole"), [] { return TfmBasic::Create<TfmUnallocatedLinesConsole>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmUnratedCallsConsole"), QStringLiteral("fm_UnratedCallsConsole"), [] { return TfmBasic::Create<TfmUnratedCallsConsole>(); });
    // Made empty here. In un_MonitoringInit.cpp the same form gets its line allocations through
    // Load before it is shown.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmOperationsUsageSummary"), QStringLiteral("fm_OperationsUsageSummary"), [] { return TfmBasic::Create<TfmOperationsUsageSummary>(); });
    // The same class name is also registered with TfmMain in un_MonitoringInit.cpp. The two
    // registrations are separate calls, so adding or renaming the form in one place leaves the
    // other as it was.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmUsageTrackerConsole"), QStringLiteral("fm_UsageTrackerConsole"), [] { return TfmBasic::Create<TfmUsageTrackerConsole>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCustUsageTracking"), QStringLiteral("fm_CustUsageTracking"), [] { return TfmBasic::Create<TfmCustUsageTracking>(); });
    // Frames are built through TfrBasic and, in this block, without a parent widget. Where the
    // program places a frame in a page, un_MonitoringInit.cpp passes the parent to Create instead.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrAlertsConsole"), QStringLiteral("fr_AlertsConsole"), [] { return TfrBasic::Create<TfrAlertsConsole>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCdrWriteOffConsole"), QStringLiteral("fr_CdrWriteOffConsole"), [] { return TfrBasic::Create<TfrCdrWriteOffConsole>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCdrExportFtpSettings"), QStringLiteral("fr_CdrExportFtpSettings"), [] { return TfrBasic::Create<TfrCdrExportFtpSettings>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrLateCDRconsole"), QStringLiteral("fr_LateCDRconsole"), [] { return TfrBasic::Create<TfrLateCDRconsole>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrOrphanedCallsConsole"), QStringLiteral("fr_OrphanedCallsConsole"), [] { return TfrBasic::Create<TfrOrphanedCallsConsole>(); });
    // Stands alone in these lists, with no data module or form of its own. The line form takes it
    // in through TTempTriggerSeam.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrMtnTempTriggerInfo"), QStringLiteral("fr_MtnTempTriggerInfo"), [] { return TfrBasic::Create<TfrMtnTempTriggerInfo>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrUnallocatedLinesConsole"), QStringLiteral("fr_UnallocatedLinesConsole"), [] { return TfrBasic::Create<TfrUnallocatedLinesConsole>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrUnratedCallsConsole"), QStringLiteral("fr_UnratedCallsConsole"), [] { return TfrBasic::Create<TfrUnratedCallsConsole>(); });
    // The console's window holds this frame as a member, but the entry here builds it by itself,
    // as the usage tracker tests do.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrUsageTrackerConsole"), QStringLiteral("fr_UsageTrackerConsole"), [] { return TfrBasic::Create<TfrUsageTrackerConsole>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustUsageTracking"), QStringLiteral("fr_CustUsageTracking"), [] { return TfrBasic::Create<TfrCustUsageTracking>(); });
    // TfmViewOrphanedCallsDetail: made only with its arguments.
}
