/*
 * Runs the subsystems' registration routines in one fixed sequence, core first and reporting last.
 */
#include "BackOfficeDatabase.h"
#include "database/procedures/billing/BillingDatabase.h"
#include "database/procedures/catalogue/CatalogueDatabase.h"
#include "database/procedures/contracts/ContractsDatabase.h"
#include "database/procedures/core/CoreDatabase.h"
#include "database/procedures/customers/CustomersDatabase.h"
#include "database/procedures/inventory/InventoryDatabase.h"
#include "database/procedures/monitoring/MonitoringDatabase.h"
#include "database/procedures/parties/PartiesDatabase.h"
#include "database/procedures/reporting/ReportingDatabase.h"
#include "database/procedures/shell/ShellDatabase.h"
#include "database/procedures/tasks/TasksDatabase.h"

void RegisterBackOfficeDatabase()
{
    // RegisterSqlFunctions copies the registry's scalar functions while it sets up a connection,
    // so a function registered after that stays unknown to that connection. This is why these
    // calls come first.
    RegisterCoreDatabase();
    RegisterShellDatabase();
    RegisterPartiesDatabase();
    RegisterCustomersDatabase();
    RegisterCatalogueDatabase();
    RegisterContractsDatabase();
    RegisterInventoryDatabase();
    RegisterBillingDatabase();
    RegisterMonitoringDatabase();
    RegisterTasksDatabase();
    RegisterReportingDatabase();
}
