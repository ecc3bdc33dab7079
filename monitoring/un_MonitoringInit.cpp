/*
 * Connects the monitoring classes to the other parts of the program, which reach them through
 * static hooks, factories and class names. Two helpers build the FTP destination hooks that
 * persons and customer groups share, and RegisterMonitoringDomainClasses installs these along with
 * the remaining hooks and form registrations. Most of what it stores is lambdas that run later, so
 * windows and frames are created on demand. It has to run before anyone uses a hook or asks
 * TfmMain for one of these forms.
 */
#include "un_MonitoringInit.h"
#include "monitoring/ftpexport/dm_CdrExportFtpSettings.h"
#include "monitoring/huntgroupcancel/dm_HuntGroupCancel.h"
#include "monitoring/ftpexport/fm_FTPAddress.h"
#include "monitoring/ftpexport/fr_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "monitoring/alerts/fm_AlertsConsole.h"
#include "monitoring/cdrstats/fm_InServiceCDRStats.h"
#include "monitoring/cdrwriteoff/fm_CdrWriteOffConsole.h"
#include "monitoring/latecdr/fm_LateCDRconsole.h"
#include "monitoring/rawcdr/fm_CustomerRawCdr.h"
#include "monitoring/usagesummary/fm_OperationsUsageSummary.h"
#include "monitoring/orphanedcalls/fm_OrphanedCallsConsole.h"
#include "monitoring/orphanedcalls/fm_ViewOrphanedCallsDetail.h"
#include "shell/devbench/fm_TestWindow.h"
#include "monitoring/temptrigger/fr_MtnTempTriggerInfo.h"
#include "monitoring/unallocatedlines/fm_UnallocatedLinesConsole.h"
#include "monitoring/unratedcalls/fm_UnratedCallsConsole.h"
#include "monitoring/usagetracker/fm_UsageTrackerConsole.h"
#include "monitoring/usagetracking/fm_CustUsageTracking.h"
#include "monitoring/usagetracking/fr_CustUsageTracking.h"
#include "monitoring/usagetracking/un_OrvoCustUsageTracking.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "contracts/lineform/un_TempTriggerSeam.h"
#include "contracts/billingframe/un_UsageSummarySeam.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "parties/persons/un_PersonSeams.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "shell/startup/fm_Main.h"

// Named rather than file-local: the library's files are compiled in batches.
namespace MonitoringInit {
// The destinations of a person (ForGroup false) or of a customer group.
TPersonSeams::TCdrFtpHooks CdrFtpHooks(bool ForGroup)
{
    TPersonSeams::TCdrFtpHooks hooks;
    // Creating and copying a list do not depend on the kind of owner. Load and Save do.
    hooks.NewList = &NewCdrExportFtpSettingsList;
    hooks.CopyList = &CopyOrvoCdrExportFtpSettingsList;
    // ForGroup is captured by value because the hook is called long after this function has
    // returned. The owner's ID goes into one of two places and -1 fills the other: owner 7 is
    // passed as (7, -1) for a person and as (-1, 7) for a group.
    hooks.Load = [ForGroup](int OwnerID, IOwnedItemList& List) {
        TdmCdrExportFtpSettings().LoadCdrSettings(ForGroup ? -1 : OwnerID, ForGroup ? OwnerID : -1, List);
    };
    // Must place the ID and the -1 exactly as Load does, or a list would be saved under the other
    // kind of owner than it was read from.
    hooks.Save = [ForGroup](int OwnerID, IOwnedItemList& List) {
        TdmCdrExportFtpSettings().Save(ForGroup ? -1 : OwnerID, ForGroup ? OwnerID : -1, List);
    };
    return hooks;
}

// The destinations' editing frame as an owner form's page.
TPersonSeams::TCdrFtpPageHooks CdrFtpPageHooks()
{
    TPersonSeams::TCdrFtpPageHooks page;
    // Owner forms see the page as a plain QWidget, so they need no monitoring header.
    page.Create = [](QWidget* Parent) -> QWidget* { return TfrBasic::Create<TfrCdrExportFtpSettings>(Parent); };
    // The cast is unchecked, here and in the hooks below. Page must be a widget that Create
    // returned, as any other would be undefined behaviour.
    page.SetContactID = [](QWidget* Page, int ContactID) { static_cast<TfrCdrExportFtpSettings*>(Page)->SetContactID(ContactID); };
    page.GetCustGroupID = [](QWidget* Page) { return static_cast<TfrCdrExportFtpSettings*>(Page)->GetCustGroupID(); };
    page.SetCustGroupID = [](QWidget* Page, int CustGroupID) {
        static_cast<TfrCdrExportFtpSettings*>(Page)->SetCustGroupID(CustGroupID);
    };
    page.SetList = [](QWidget* Page, const IOwnedItemListPtr& List) {
        static_cast<TfrCdrExportFtpSettings*>(Page)->SetCdrFTPAddresses(List);
    };
    page.GetList = [](QWidget* Page) { return static_cast<TfrCdrExportFtpSettings*>(Page)->GetCdrFTPAddresses(); };
    return page;
}
} // namespace MonitoringInit

// Later assignments to a hook replace earlier ones, so each hook has one provider at a time.
void RegisterMonitoringDomainClasses()
{
    RegisterMonitoringBenchClasses();
    // A person and a customer group carry their CDR-export FTP destinations,
    // loaded and saved with them.
    TPersonSeams::CdrFtp = MonitoringInit::CdrFtpHooks(false);
    TCustGroupSeams::CdrFtp = MonitoringInit::CdrFtpHooks(true);
    // The "CDR Export" page of the person form and the group form, and the
    // "FTP Details" dialog its Add and Edit open.
    TPersonSeams::CdrFtpPage = MonitoringInit::CdrFtpPageHooks();
    // Person and group forms get the same set of page hooks. The owner is told to the page
    // afterwards, through SetContactID or SetCustGroupID.
    TCustGroupSeams::CdrFtpPage = MonitoringInit::CdrFtpPageHooks();
    RegisterFtpDetailsDialog();
    // The line form's "MTN Temp Trigger" tab.
    TTempTriggerSeam::CreateFrame = [](QWidget* Owner) -> QWidget* {
        auto* frame = TfrBasic::Create<TfrMtnTempTriggerInfo>(Owner);
        // The view permission is checked before the line form receives the frame, so the form need
        // not do it.
        frame->CheckViewPerm();
        return frame;
    };
    TTempTriggerSeam::Load = [](QWidget* Frame, int LineID) { static_cast<TfrMtnTempTriggerInfo*>(Frame)->Load(LineID); };
    // Takes no line ID and answers from the information the frame holds, which belongs to the line
    // given to Load.
    TTempTriggerSeam::Applicable = [](QWidget* Frame) {
        return static_cast<TfrMtnTempTriggerInfo*>(Frame)->TempTriggerInfo().Applicable;
    };
    TTempTriggerSeam::TrySubmitPort = [](QWidget* Frame) { static_cast<TfrMtnTempTriggerInfo*>(Frame)->TrySubmitPort(); };
    // Usage tracking: the record, the workbench's "Services" tab and its window.
    TOrvoDomainObjectFactory::RegisterClass<IOrvoCustUsageTracking, TOrvoCustUsageTracking>();
    TCustWorkbenchFrames::Register(CustTabNames::UsageTracking, [](QWidget* Parent) { return TfrBasic::Create<TfrCustUsageTracking>(Parent); });
    TfmMain::RegisterFormClass(CustTabNames::UsageTrackingForm, [] { return TfmBasic::Create<TfmCustUsageTracking>(); });
    // The billing presentation's services are usage-tracking records.
    TBillingPresentationSeams::EditUsageTracking = [](int CustID, int UsageTrackingID) {
        // The form lives until the lambda returns, so it is destroyed once ShowInMode has
        // delivered its result.
        std::unique_ptr<TfmCustUsageTracking> form(TfmBasic::Create<TfmCustUsageTracking>());
        // An ID of -1 means a new record and opens in insert mode, while 42, say, opens for
        // modification. The callback sets the customer and holds form by reference, so it must not
        // be kept beyond this call.
        return form->ShowInMode(UsageTrackingID == -1 ? TUpdateKind::ukInsert : TUpdateKind::ukModify, UsageTrackingID,
                                [&form, CustID] { form->SetCustomerID(CustID); });
    };
    TBillingPresentationSeams::CancelHuntGroup = &THuntGroupCancel::DoProcessHuntGroupCancellation;
    // A service detail's usage summary, and the workbench's raw CDR viewer.
    TUsageSummarySeam::ShowUsageSummary = [](const TOrvoLineAllocationList& LineAllocations) {
        std::unique_ptr<TfmOperationsUsageSummary> form(TfmBasic::Create<TfmOperationsUsageSummary>());
        // The allocations are loaded before the modal call, which does not return until the window
        // is closed.
        form->Load(LineAllocations);
        form->ShowModal();
    };
    // The key comes from the constant of the workbench form, so both sides use the same text.
    TfmMain::RegisterFormClass(TfmCustomerServices::RawCdrClass, [] { return TfmBasic::Create<TfmCustomerRawCdr>(); });
    // The "Statistics" menu's consoles.
    TfmMain::RegisterFormClass(QStringLiteral("TfmOrphanedCallsConsole"), [] { return TfmBasic::Create<TfmOrphanedCallsConsole>(); });
    TfmTestWindow::Hooks.ShowOrphanedCallsDetail = [](const QString& LineNo) { ShowOrphanedCallsDetailOfLine(LineNo); };
    // The "Statistics" menu's CDR import console.
    TfmMain::RegisterFormClass(QStringLiteral("TfmInServiceCDRStats"), [] { return TfmBasic::Create<TfmInServiceCDRStats>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmUnratedCallsConsole"), [] { return TfmBasic::Create<TfmUnratedCallsConsole>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmLateCDRconsole"), [] { return TfmBasic::Create<TfmLateCDRconsole>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmCdrWriteOffConsole"), [] { return TfmBasic::Create<TfmCdrWriteOffConsole>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmUnallocatedLinesConsole"), [] { return TfmBasic::Create<TfmUnallocatedLinesConsole>(); });
    // The name must match the text passed to CreateRegisteredForm letter for letter; the usage
    // tracker test opens the console by this string.
    TfmMain::RegisterFormClass(QStringLiteral("TfmUsageTrackerConsole"), [] { return TfmBasic::Create<TfmUsageTrackerConsole>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmAlertsConsole"), [] { return TfmBasic::Create<TfmAlertsConsole>(); });
}
