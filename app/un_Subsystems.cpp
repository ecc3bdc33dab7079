/*
 * Puts the program's units, each a name with a start action and sometimes a finish action, into
 * the TUnitLifecycle the caller owns. The drivers and database go in first, the shell adds its own
 * units next, and the subsystems and the purge list follow. The subsystem unit delegates to one
 * function that calls each area's registrars directly, so it can also run without the unit list.
 */
#include "un_Subsystems.h"
#include "core/functions/un_functions.h"
#include "database/BackOfficeDatabase.h"
#include "dbengine/EmbeddedDriver.h"
#include "platform/odbc/OdbcDriver.h"
#include "services/un_LoginStandIn.h"
#include "shell/startup/un_Startup.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "billing/un_BillingInit.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "commsconsole/un_CommsConsoleInit.h"
#include "contracts/un_ContractsInit.h"
#include "custbills/un_CustBillsInit.h"
#include "customers/un_CustomersInit.h"
#include "inventory/un_InventoryInit.h"
#include "monitoring/un_MonitoringInit.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/un_PartiesInit.h"
#include "reporting/un_ReportingInit.h"
#include "reports/un_ReportsInit.h"
#include "senddialogs/un_SendDialogsInit.h"
#include "tasks_comms/un_TasksCommsInit.h"

void AddProgramUnits(TUnitLifecycle& AUnits)
{
    AUnits.Add(QStringLiteral("drivers and database"), [] {
        db::odbc::RegisterOdbcDriver();
        dbengine::RegisterEmbeddedDriver();
        RegisterLoginStandInSchema();
        RegisterBackOfficeDatabase();
    });
    // The shell calls back with the list to add to, so the select-entity unit lands at the point
    // the shell chooses, not after its last unit.
    AddShellUnits(AUnits, [](TUnitLifecycle& AShellUnits) {
        AShellUnits.Add(QStringLiteral("fr_SelectEntity"), [] { InitializeSelectEntityUnit(); },
                        [] { FinalizeSelectEntityUnit(); });
    });
    // The later subsystems' classes and windows, once the shell's are in.
    AUnits.Add(QStringLiteral("subsystem classes"), [] { RegisterSubsystemClasses(); }, [] { FinalizeReportingHooks(); });
    // Files earlier runs left for deletion at the next start.
    AUnits.Add(QStringLiteral("purge list"), [] { fn::RunPurgeList(); });
}

void RegisterSubsystemClasses()
{
    // Where an area registers both here, its domain classes go in before its forms; keep that
    // order when adding one.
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
    // The unit's finish action, FinalizeReportingHooks, is not run from here, so a direct caller
    // of this function has to see to it.
    RegisterReportingHooks();
    RegisterBillingDocumentsForms();
    RegisterBillingDocumentsReports();
    RegisterReportsHooks();
    RegisterCommsConsoleForms();
    RegisterSendDialogsBenchClasses();
}
