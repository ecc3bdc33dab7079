/*
 * Carries the calls of the IOrvoSubsystems interface to the units that do the work: class
 * registration, client hooks, report rendering and the workbench's visibility. The object keeps no
 * state; the SMS and attachment hooks land in static members of their client classes, so the whole
 * process shares them. LinkedSubsystems hands out one static instance, which AddProgramUnits
 * passes as a source to its three-argument overload.
 */
#include "un_SubsystemClasses.h"
#include "app/un_OrvoProgram.h"
#include "billing/un_BillingInit.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "commsconsole/un_CommsConsoleInit.h"
#include "contracts/un_ContractsInit.h"
#include "core/session/un_DbSrv.h"
#include "custbills/un_CustBillsInit.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "customers/un_CustomersInit.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "inventory/un_InventoryInit.h"
#include "monitoring/un_MonitoringInit.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/un_PartiesInit.h"
#include "reporting/un_ReportingInit.h"
#include "reports/printer/un_ReportRenderer.h"
#include "reports/un_ReportsInit.h"
#include "senddialogs/un_SendDialogsInit.h"
#include "services/un_ReportingStandIn.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "tasks_comms/un_TasksCommsInit.h"

void TSubsystemClasses::InitializeSelectEntity() { InitializeSelectEntityUnit(); }

void TSubsystemClasses::FinalizeSelectEntity() { FinalizeSelectEntityUnit(); }

void TSubsystemClasses::RegisterClasses() { RegisterSubsystemClasses(); }

void TSubsystemClasses::FinalizeClasses() { FinalizeReportingHooks(); }

void TSubsystemClasses::SetSmsServiceBaseURL(std::function<QString()> AURL)
{
    TZavSmsHelper::ServiceBaseURL = std::move(AURL);
}

void TSubsystemClasses::SetAttachmentServerProfile(std::function<TDbSrv()> AProfile)
{
    TAttachmentREST::ServerProfile = std::move(AProfile);
}

TReportingStandInDocument TSubsystemClasses::RenderReport(const TReportingStandInRequest& ARequest)
{
    // Filled by position, so a field moved in either struct must be matched here.
    const TReportRenderRequest request{ARequest.ReportTypeID, ARequest.CustID, ARequest.Query, ARequest.FormatCode};
    const TReportRenderResult d = TOrvoReportRenderer::Render(request);
    return {d.Status, d.Body, d.FileName, d.ContentType, d.Error};
}

bool TSubsystemClasses::WorkbenchShown()
{
    // Instance() may be null, which counts as not shown.
    return TfmCustomerServices::Instance() && TfmCustomerServices::Instance()->isVisible();
}

IOrvoSubsystems* LinkedSubsystems(QString*)
{
    // Built at the first call and kept until the process ends; callers share it and must not
    // delete it.
    static TSubsystemClasses subsystems;
    return &subsystems;
}

void AddProgramUnits(TUnitLifecycle& AUnits)
{
    AddProgramUnits(AUnits, &LinkedSubsystems, TSubsystemsStart::AtInitialize);
}

// Where a subsystem registers both, its domain classes come before its forms.
void RegisterSubsystemClasses()
{
    RegisterPartiesDomainClasses();
    RegisterPartiesForms();
    RegisterCatalogueDomainClasses();
    RegisterCatalogueForms();
    RegisterTasksCommsDomainClasses();
    RegisterTasksCommsForms();
    RegisterBillingDomainClasses();
    RegisterBillingForms();
    RegisterInventoryDomainClasses();
    RegisterInventoryForms();
    RegisterCustomersDomainClasses();
    RegisterCustBillsDomainClasses();
    RegisterCustBillsForms();
    RegisterContractsDomainClasses();
    RegisterContractsForms();
    RegisterMonitoringDomainClasses();
    RegisterReportingHooks();
    RegisterBillingDocumentsForms();
    RegisterBillingDocumentsReports();
    RegisterReportsHooks();
    RegisterCommsConsoleForms();
    RegisterSendDialogsBenchClasses();
}
